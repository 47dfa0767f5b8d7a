/*
 * Looks up or replaces one value in INI text held whole in memory. Both public calls rely on Find,
 * which walks the text line by line, has Classify label each one, and hands back byte offsets. The
 * reader slices the value out at those offsets; the writer copies the text around them and commits
 * the result through a ReplaceSession. Names and offsets refer to the very string that was
 * searched, so it must stay alive and unchanged until they have been used.
 */
#include "files/profile.h"

#include <optional>

#include "files/basic_files.h"
#include "files/replace_session.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankChar(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlankChar(s.back()))
        s.remove_suffix(1);
    return s;
}

// One line of the file as the profile calls see it.
struct IniLine {
    LineSpan span;
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;   // section or key name, trimmed
    std::size_t valueAt = 0; // Key: where the value begins (after "=" and blanks)
    bool blank = true;
};

// Offsets are absolute: for "  Key = 5" beginning at 100, "=" is at 6 in the line and the value at
// 8, so valueAt is 108. With nothing after "=", valueAt equals span.end and the value is empty.
IniLine Classify(std::string_view text, LineSpan span) {
    IniLine line;
    line.span = span;
    std::string_view body = text.substr(span.begin, span.end - span.begin);
    std::string_view trimmed = TrimBlanks(body);
    line.blank = trimmed.empty();
    // A comment line keeps kind Other but is not blank, so Find still counts it as part of the
    // section.
    if (trimmed.empty() || trimmed.front() == ';')
        return line;
    if (trimmed.front() == '[') {
        std::string_view inside = trimmed.substr(1);
        std::size_t close = inside.find(']');
        line.kind = IniLine::Section;
        // Without a "]", close is npos and the rest of the line is the name; text after a "]" is
        // ignored.
        line.name = TrimBlanks(inside.substr(0, close));
        return line;
    }
    std::size_t eq = body.find('=');
    if (eq == std::string_view::npos)
        return line;
    line.kind = IniLine::Key;
    line.name = TrimBlanks(body.substr(0, eq));
    std::size_t v = eq + 1;
    while (v < body.size() && IsBlankChar(body[v]))
        ++v;
    line.valueAt = span.begin + v;
    return line;
}

// Where the section and the key lie in the file.
struct Found {
    std::optional<IniLine> section;
    std::optional<IniLine> key;
    // End of the section's last non-blank line: where a new key goes.
    LineSpan lastOfSection;
};

Found Find(std::string_view text, std::string_view section, std::string_view key) {
    Found found;
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        IniLine line = Classify(text, BasicLineAt(text, pos));
        // Moved on before the branches below, since a continue would otherwise read the same line
        // for ever.
        pos = line.span.next;
        if (line.kind == IniLine::Section) {
            if (inSection)
                break; // only the first section of that name counts
            if (EqualsNoCase(line.name, section)) {
                inSection = true;
                found.section = line;
                found.lastOfSection = line.span;
            }
            continue;
        }
        if (!inSection)
            continue;
        // Blank lines are passed over, so a new key lands above the gap before the next section.
        if (!line.blank)
            found.lastOfSection = line.span;
        if (line.kind == IniLine::Key && EqualsNoCase(line.name, key)) {
            found.key = line;
            break;
        }
    }
    return found;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, int bufferSize,
                                    const std::string& fileName, FileSystem& files) {
    std::string value = RTrim(defaultValue);
    try {
        std::string text = files.ReadAll(fileName);
        Found found = Find(text, section, key);
        // A key with an empty value gives an empty string, not the default.
        if (found.key) {
            std::string_view line(text.data() + found.key->valueAt,
                                  found.key->span.end - found.key->valueAt);
            value = std::string(TrimBlanks(line));
        }
    } catch (const BasicError&) {
        // An unreadable file reads as one without the key.
    }
    // A size of 5 keeps 4 characters; 0 or less keeps none. The default is cut too.
    std::size_t room = bufferSize > 0 ? static_cast<std::size_t>(bufferSize - 1) : 0;
    if (value.size() > room)
        value.resize(room);
    return value;
}

void WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::string& fileName,
                               FileSystem& files) {
    std::string_view s = TrimBlanks(section);
    std::string_view k = TrimBlanks(key);
    // The empty tests come first because front() needs at least one character.
    if (s.empty() || k.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || s.find(']') != std::string_view::npos ||
        k.find('=') != std::string_view::npos || k.front() == '[' || k.front() == ';')
        Raise(err::InvalidProcedureCall);
    std::string_view v = TrimBlanks(value);

    // Locked from the read to the rewrite, so another writer's key is not lost.
    ReplaceSession session(files, fileName);
    std::string text;
    if (session.existed())
        text = session.Read();

    Found found = Find(text, s, k);
    std::string out;
    if (found.key) {
        // Keep the key and the spacing around "=" as the file has them.
        out.reserve(text.size() + v.size());
        // Only the bytes from valueAt to span.end are exchanged, so blanks that trailed the old
        // value go with it.
        out.append(text, 0, found.key->valueAt);
        out.append(v);
        out.append(text, found.key->span.end);
    } else {
        std::string entry = std::string(k) + "=" + std::string(v) + "\r\n";
        if (found.section) {
            const LineSpan& last = found.lastOfSection;
            out.append(text, 0, last.next);
            if (!last.ended)
                out.append("\r\n");
            out.append(entry);
            out.append(text, last.next);
        } else {
            out = text;
            if (!out.empty()) {
                SplitText lines = SplitBasicLines(text);
                if (!lines.lastLineEnded)
                    out.append("\r\n");
                // A file of "[A]" and an unended "x=1" thus gains one break to end that line and
                // another for a blank line before the new section.
                if (!TrimBlanks(lines.lines.back()).empty())
                    out.append("\r\n");
            }
            out.append("[").append(s).append("]\r\n").append(entry);
        }
    }
    // Setting the value already there ends here, without a Commit.
    if (out == text && !text.empty())
        return;
    session.Commit(out);
}

} // namespace tk
