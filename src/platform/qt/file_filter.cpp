/*
 * Turns a filter string of description and pattern pairs, split at "|", into one Qt name filter
 * for each pair.
 */
#include "platform/qt/file_filter.h"

#include <QRegularExpression>

#include "platform/qt/windows1252.h"

namespace tk::qt {

namespace {

QStringList Patterns(const QString& text) {
    QStringList out;
    // A run of separators counts as one, so "*.a; *.b" gives two patterns and blank text gives an
    // empty list.
    for (QString p : text.split(QRegularExpression("[;, ]+"), Qt::SkipEmptyParts)) {
        if (p == "*.*")
            p = "*";
        out << p;
    }
    return out;
}

} // namespace

QStringList NameFilters(const std::string& filter) {
    QStringList parts = FromWindows1252(filter).split('|');
    QStringList out;
    // A last piece without a partner is dropped, so "Text|*.txt|" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns = Patterns(parts[i + 1]);
        if (patterns.isEmpty())
            patterns << "*";
        // Qt reads the patterns from the last parentheses, so a description
        // that already ends in the same list keeps only one copy.
        static const QRegularExpression trailing(R"(\s*\(([^()]*)\)\s*$)");
        QRegularExpressionMatch m = trailing.match(description);
        if (m.hasMatch()) {
            QStringList shown = Patterns(m.captured(1));
            auto lower = [](QStringList l) {
                for (QString& s : l)
                    s = s.toLower();
                return l;
            };
            // Case is ignored here: "Text (*.TXT)" with the pattern "*.txt" comes out as "Text
            // (*.txt)". A list that differs stays in the description.
            if (lower(shown) == lower(patterns))
                description = description.left(m.capturedStart()).trimmed();
        }
        if (description.isEmpty())
            description = patterns.join(' ');
        out << description + " (" + patterns.join(' ') + ")";
    }
    return out;
}

} // namespace tk::qt
