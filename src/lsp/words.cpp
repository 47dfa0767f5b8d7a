/*
 * Finds names in Basic source by looking at bytes, without parsing it. IsWordByte sets what a word
 * is made of, and WordAt, FindWord and IsValidName share it, so a change there shifts all three.
 * FindWord reports hits inside strings and comments as well; InStringOrComment answers that
 * question separately, for one line and column.
 */
#include "lsp/words.h"

#include <algorithm>

#include "finder/text_finder.h"
#include "text/strings.h"

namespace tk::lsp {

bool IsWordByte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string WordAt(std::string_view line, std::size_t column, std::size_t* begin) {
    column = std::min(column, line.size());
    std::size_t start = column, end = column;
    // Grows both ways from the column: in "Foo.Bar" column 3 gives "Foo", as the byte before it is
    // a word byte, and column 4 gives "Bar".
    while (start > 0 && IsWordByte(line[start - 1]))
        --start;
    while (end < line.size() && IsWordByte(line[end]))
        ++end;
    if (begin)
        *begin = start;
    return std::string(line.substr(start, end - start));
}

std::vector<WordHit> FindWord(const TextDocument& doc, std::string_view word) {
    std::vector<WordHit> hits;
    if (word.empty())
        return hits;
    const std::string& bytes = doc.bytes();
    TextFinder finder(word);
    for (std::size_t at = finder.Find(bytes); at != std::string::npos;
         at = finder.Find(bytes, at + 1)) {
        std::size_t end = at + word.size();
        // A hit touching another word byte is part of a longer name, such as "Count" in "lCount".
        // The file's first and last bytes have no neighbour on one side, hence the bounds tests.
        if ((at > 0 && IsWordByte(bytes[at - 1])) || (end < bytes.size() && IsWordByte(bytes[end])))
            continue;
        long line = doc.LineOf(at);
        hits.push_back({line, at - doc.LineStart(line)});
    }
    return hits;
}

bool InStringOrComment(std::string_view line, std::size_t column, bool* inString) {
    bool quoted = false;
    for (std::size_t i = 0; i < column && i < line.size(); ++i) {
        // A doubled quote inside a literal flips the state twice and so leaves it unchanged. The
        // byte at `column` is not itself counted: a column on the opening quote is outside the
        // string, one on the closing quote inside.
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '\'' && !quoted) {
            if (inString)
                *inString = false;
            return true;
        }
    }
    // "Rem" at the start of the line is a comment too.
    std::string_view trimmed = TrimView(line);
    // Only columns after the word count as comment: in "  Rem x" that is column 5 onwards, 2 for
    // the indent plus 3. The subtraction needs `trimmed` to point into `line`. Quotes seen by the
    // loop do not matter here, as this test comes before `quoted` is used.
    if (StartsWithNoCase(trimmed, "Rem") && (trimmed.size() == 3 || trimmed[3] == ' ') &&
        column >= static_cast<std::size_t>(trimmed.data() - line.data()) + 3) {
        if (inString)
            *inString = false;
        return true;
    }
    if (inString)
        *inString = quoted;
    return quoted;
}

bool IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40)
        return false;
    // The first byte is tested apart because IsWordByte would also let a digit or "_" begin the
    // name.
    char first = name[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')))
        return false;
    return std::all_of(name.begin(), name.end(), IsWordByte);
}

bool IsReservedWord(std::string_view name) {
    static constexpr std::string_view kWords[] = {
        "And",     "As",       "Boolean", "ByRef",    "ByVal",   "Call",       "Case",     "Close",
        "Const",   "Currency", "Date",    "Declare",  "Dim",     "Do",         "Double",   "Each",
        "Else",    "ElseIf",   "End",     "Erase",    "Error",   "Exit",       "Explicit", "False",
        "For",     "Function", "Get",     "Global",   "GoSub",   "GoTo",       "If",       "Imp",
        "In",      "Input",    "Integer", "Is",       "Let",     "Lib",        "Like",     "Long",
        "Loop",    "Me",       "Mod",     "New",      "Next",    "Not",        "Nothing",  "Object",
        "On",      "Open",     "Option",  "Optional", "Or",      "ParamArray", "Preserve", "Print",
        "Private", "Property", "Public",  "ReDim",    "Rem",     "Resume",     "Return",   "Select",
        "Set",     "Single",   "Static",  "Step",     "Stop",    "String",     "Sub",      "Then",
        "To",      "True",     "Type",    "Until",    "Variant", "Wend",       "While",    "With",
        "Xor"};
    // Whole names are compared, so "Model" is not taken for "Mod".
    return std::any_of(std::begin(kWords), std::end(kWords),
                       [&](std::string_view w) { return EqualsNoCase(w, name); });
}

} // namespace tk::lsp
