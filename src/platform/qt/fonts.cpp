/*
 * Builds a QFont from a font choice: certain old font names are replaced by the system's fixed or
 * general font, other names go to Qt as they are, and size and style are set afterwards on
 * whichever was picked.
 */
#include "platform/qt/fonts.h"

#include <QFontDatabase>

#include "platform/qt/windows1252.h"
#include "text/strings.h"

namespace tk::qt {

QFont ToQFont(const FontChoice& choice) {
    QFont f;
    const std::string& name = choice.name;
    if (EqualsNoCase(name, "Courier New") || EqualsNoCase(name, "Courier") ||
        EqualsNoCase(name, "Fixedsys") || EqualsNoCase(name, "Terminal")) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (EqualsNoCase(name, "MS Sans Serif") || EqualsNoCase(name, "Helv") ||
               EqualsNoCase(name, "System") || EqualsNoCase(name, "Arial") ||
               EqualsNoCase(name, "Small Fonts") || name.empty()) {
        f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    } else {
        f = QFont(FromWindows1252(name));
    }
    // Qt accepts only point sizes above zero, so zero or less becomes 8.25.
    f.setPointSizeF(choice.size > 0 ? choice.size : 8.25);
    f.setBold(choice.bold);
    f.setItalic(choice.italic);
    f.setUnderline(choice.underline);
    f.setStrikeOut(choice.strikethru);
    return f;
}

QFont MonospaceFont(double pointSize) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(pointSize);
    return f;
}

} // namespace tk::qt
