/*
 * Rewrites text line by line for Comment and Uncomment, and finds text for the search.
 */
#include "editor/editor_text.h"

#include "text/replace.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// Counts spaces only, so a tab ends the run; a line of nothing but spaces counts in full.
long LeadingBlanks(std::string_view line) {
    std::size_t n = line.find_first_not_of(' ');
    return static_cast<long>(n == std::string_view::npos ? line.size() : n);
}

template <class PerLine> std::string EachLine(std::string_view text, PerLine perLine) {
    std::string out;
    LineCursor cursor;
    long n = CountLines(text);
    for (long i = 1; i <= n; ++i) {
        perLine(GetLine(text, i, cursor), out);
        out += "\r\n";
    }
    return out;
}

} // namespace

std::string EditorCommentText(std::string_view text) {
    return EachLine(text, [](const std::string& line, std::string& out) {
        out.append(static_cast<std::size_t>(LeadingBlanks(line)), ' ');
        out += "'";
        out += Trim(line);
    });
}

std::string EditorUncommentText(std::string_view text) {
    return EachLine(text, [](std::string line, std::string& out) {
        // The trimmed line starts with the apostrophe, so the first one found is the mark: "  'x =
        // 'y" becomes "  x = 'y".
        if (StartsWith(Trim(line), "'"))
            ReplaceFirst(line, "'", "");
        out += RTrim(line);
    });
}

long FindInText(std::string_view text, std::string_view what, long start, SearchDirection direction,
                LetterCase letterCase) {
    if (what.empty())
        return -1;
    // These live outside the block because text and what become views into them and are read until
    // the return.
    std::string upperText, upperWhat;
    if (letterCase == LetterCase::Ignore) {
        upperText = UCase(text);
        upperWhat = UCase(what);
        text = upperText;
        what = upperWhat;
    }
    if (start < 0)
        start = 0;
    if (direction == SearchDirection::Down) {
        if (static_cast<std::size_t>(start) > text.size())
            return -1;
        std::size_t at = text.find(what, static_cast<std::size_t>(start));
        return at == std::string_view::npos ? -1 : static_cast<long>(at);
    }
    // From start 5 the first position tried is 3; from 0 or 1 the loop does not run.
    for (long p = start - 2; p >= 0; --p)
        if (text.substr(static_cast<std::size_t>(p), what.size()) == what)
            return p;
    return -1;
}

} // namespace tk
