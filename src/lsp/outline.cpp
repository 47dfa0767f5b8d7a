/*
 * Reads a module's text line by line into an Outline: the controls of a form's description, the
 * procedures with their first and last lines, and the module's name. For a form, BuildOutline
 * first follows the nested Begin and End blocks until the outermost one closes, then tests the
 * lines after it with ParseProcedureHeader and IsProcedureEndLine. These rest on TakeKeyword,
 * which shortens a view of the line from the front, so a name's column can still be told from
 * where the view stands. ProcedureAt and ControlsNamed search the finished outline.
 */
#include "lsp/outline.h"

#include <charconv>

#include "text/strings.h"

namespace tk::lsp {

namespace {

bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Takes `word` and the blanks after it from the front of `rest`.
bool TakeKeyword(std::string_view& rest, std::string_view word) {
    // A blank has to follow the word, so Subtotal is not taken for Sub, nor BeginProperty for
    // Begin. On false `rest` is unchanged, which lets callers try one keyword after another.
    if (rest.size() <= word.size() || !StartsWithNoCase(rest, word) ||
        (rest[word.size()] != ' ' && rest[word.size()] != '\t'))
        return false;
    rest.remove_prefix(word.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    return true;
}

std::string_view LeadingWord(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsWordByte(text[n]))
        ++n;
    return text.substr(0, n);
}

} // namespace

// `info` is written only on success, and its header and end lines are left to the caller. A
// Declare line is no header, since Declare is not among the words passed over.
bool ParseProcedureHeader(std::string_view line, ProcedureInfo& info) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        rest.remove_prefix(1);
    bool isPrivate = false;
    for (bool more = true; more;) {
        more = false;
        if (TakeKeyword(rest, "Private"))
            more = isPrivate = true;
        else if (TakeKeyword(rest, "Public") || TakeKeyword(rest, "Friend") ||
                 TakeKeyword(rest, "Static"))
            more = true;
    }
    std::string keyword;
    if (TakeKeyword(rest, "Sub"))
        keyword = "Sub";
    else if (TakeKeyword(rest, "Function"))
        keyword = "Function";
    else if (TakeKeyword(rest, "Property")) {
        std::string_view kind = LeadingWord(rest);
        if (!EqualsNoCase(kind, "Get") && !EqualsNoCase(kind, "Let") && !EqualsNoCase(kind, "Set"))
            return false;
        keyword = "Property " + std::string(1, UpperChar(kind[0])) + LCase(kind.substr(1));
        TakeKeyword(rest, kind);
    } else
        return false;
    std::string_view name = LeadingWord(rest);
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return false;
    info.name = std::string(name);
    info.keyword = keyword;
    info.isPrivate = isPrivate;
    // `rest` is still a view into `line`, so the pointer difference is the column: 12 for Private
    // Sub Form_Load().
    info.nameColumn = static_cast<std::size_t>(rest.data() - line.data());
    return true;
}

bool IsProcedureEndLine(std::string_view line) {
    std::string_view rest = TrimView(line);
    if (!TakeKeyword(rest, "End"))
        return false;
    std::string_view word = LeadingWord(rest);
    return EqualsNoCase(word, "Sub") || EqualsNoCase(word, "Function") ||
           EqualsNoCase(word, "Property");
}

// The pointer goes into `procedures` and holds while the outline is neither changed nor destroyed;
// the same goes for those from ControlsNamed.
const ProcedureInfo* Outline::ProcedureAt(long line) const {
    for (const ProcedureInfo& p : procedures)
        if (line >= p.header && line <= p.end)
            return &p;
    return nullptr;
}

std::vector<const ControlInfo*> Outline::ControlsNamed(std::string_view name) const {
    std::vector<const ControlInfo*> out;
    for (const ControlInfo& c : controls)
        if (EqualsNoCase(c.name, name))
            out.push_back(&c);
    return out;
}

Outline BuildOutline(const TextDocument& doc, bool isForm) {
    Outline outline;
    outline.isForm = isForm;
    const long lines = doc.lineCount();
    long line = 0;
    if (isForm) {
        // The description: Begin/End blocks; BeginProperty groups are not
        // controls. It ends with the End that closes the first Begin.
        std::vector<int> open;
        bool started = false;
        for (; line < lines; ++line) {
            std::string_view text = TrimView(doc.Line(line));
            std::string_view rest = text;
            if (TakeKeyword(rest, "Begin")) {
                ControlInfo c;
                std::size_t blank = rest.find_first_of(" \t");
                c.className = std::string(rest.substr(0, blank));
                std::string_view after = blank == std::string_view::npos
                                             ? std::string_view{}
                                             : TrimView(rest.substr(blank));
                c.name = std::string(LeadingWord(after));
                c.nameColumn = static_cast<std::size_t>(after.data() - doc.Line(line).data());
                c.begin = c.end = line;
                // The outermost block gets -1 and its direct children 0, which is how the form
                // commands tell controls placed directly on the form.
                c.parent = open.empty() ? -1 : open.back();
                // Indices are stacked, not pointers, because the vector may move its elements as
                // it grows.
                open.push_back(static_cast<int>(outline.controls.size()));
                outline.controls.push_back(std::move(c));
                started = true;
            } else if (EqualsNoCase(LeadingWord(text), "End") &&
                       LeadingWord(text).size() == text.size()) {
                if (!open.empty()) {
                    outline.controls[open.back()].end = line;
                    open.pop_back();
                }
                if (started && open.empty()) {
                    // Steps past the closing End, so that codeStart is the first line after the
                    // description.
                    ++line;
                    break;
                }
            } else if (!open.empty() && TakeKeyword(rest, "Index")) {
                if (!rest.empty() && rest.front() == '=') {
                    std::string_view value = TrimView(rest.substr(1));
                    int n = 0;
                    // from_chars stops at the first character that cannot belong to the number, so
                    // text after it does no harm. If there is no number, the index keeps its
                    // default.
                    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                    if (ec == std::errc())
                        outline.controls[open.back()].index = n;
                }
            }
        }
        if (!started)
            line = 0; // no description: all of it is code
        outline.codeStart = line;
    }
    std::vector<ProcedureInfo>& procs = outline.procedures;
    bool inside = false;
    for (long i = outline.codeStart; i < lines; ++i) {
        std::string_view text = doc.Line(i);
        ProcedureInfo info;
        if (ParseProcedureHeader(text, info)) {
            // A header met before the last procedure's End closes that procedure on the line
            // above, which keeps the ranges from overlapping, as ProcedureAt needs.
            if (inside)
                procs.back().end = i - 1;
            info.header = info.end = i;
            procs.push_back(std::move(info));
            inside = true;
        } else if (inside && IsProcedureEndLine(text)) {
            procs.back().end = i;
            inside = false;
        } else if (outline.moduleName.empty() && StartsWithNoCase(text, "Attribute VB_Name")) {
            std::size_t q1 = text.find('"'), q2 = text.rfind('"');
            if (q1 != std::string_view::npos && q2 > q1)
                outline.moduleName = std::string(text.substr(q1 + 1, q2 - q1 - 1));
        }
    }
    if (inside)
        procs.back().end = lines - 1;
    // Without a name from an Attribute line, a form goes by the name of its outermost block.
    if (outline.moduleName.empty() && !outline.controls.empty())
        outline.moduleName = outline.controls.front().name;
    return outline;
}

} // namespace tk::lsp
