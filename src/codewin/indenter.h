#pragma once
// Indent one line at a time: the block levels carried from line to line, so
// a text of any length can be re-indented as it is read.

#include "codewin/indent_rules.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tk {

// What a caller that looked at many lines at once knows a line lacks,
// saving the indenter a look of its own.
struct LineMarks {
    bool mayHoldTab = true;
    bool mayHoldColon = true;
};

class Indenter {
public:
    explicit Indenter(int width) : width_(width) {}

    struct Line {
        std::int64_t indent;   // blanks to write before the text (never negative)
        std::string_view text; // valid until the next call and while `raw` is
    };

    // The next line of the text, without its CR LF. The first line decides
    // whether the text starts inside a procedure or at its header.
    // The text it returns is a view into `raw` or into the indenter.
    Line Next(std::string_view raw, LineMarks marks = {});

private:
    // All of Next, for the first line and lines that may hold a tab.
    Line NextInFull(std::string_view raw, LineMarks marks);
    // The rest of it for a line, trimmed, that may hold a label or match a
    // rule.
    Line Levels(std::string_view line, bool mayHoldColon);

    static std::size_t LeadingBlanks(std::string_view s);

    int width_;
    bool started_ = false;
    IndentLevels levels_;
    std::string line_; // reused, so a line costs no allocation of its own
};

// Most lines hold no tab, no label and no keyword: those are done here,
// where the caller's loop can take them in without a call.
inline Indenter::Line Indenter::Next(std::string_view raw, LineMarks marks) {
    if (!started_ || marks.mayHoldTab)
        return NextInFull(raw, marks);
    std::size_t size = raw.size();
    while (size > 0 && raw[size - 1] == ' ')
        --size;
    if (size == 0)
        return {0, {}};
    std::string_view line = raw.substr(0, size);
    // A comment in the first column keeps the level where it is.
    if (line.front() == '\'')
        return {levels_.current > 0 ? levels_.current : 0, line};
    line.remove_prefix(LeadingBlanks(line));
    if (marks.mayHoldColon || MayMatchAKeywordRule(line.front()))
        return Levels(line, marks.mayHoldColon);
    Line out{levels_.current > 0 ? levels_.current : 0, line};
    levels_.current = levels_.next;
    return out;
}

// Eight at a time: code is indented by many blanks, and a test per blank
// would be much of a line's cost.
inline std::size_t Indenter::LeadingBlanks(std::string_view s) {
    std::size_t n = 0;
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    for (; n + 8 <= s.size(); n += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + n, 8);
        if (w != kBlanks) {
            if constexpr (std::endian::native == std::endian::little)
                return n + static_cast<std::size_t>(std::countr_zero(w ^ kBlanks)) / 8;
            break;
        }
    }
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

} // namespace tk
