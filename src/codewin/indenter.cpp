#include "codewin/indenter.h"

#include "text/strings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tk {

namespace {

inline std::size_t LeadingBlanks(std::string_view s) {
    // Eight at a time: code is indented by many blanks, and a test per
    // blank would be most of a line's cost.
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

} // namespace

Indenter::Line Indenter::Next(std::string_view raw, LineMarks marks) {
    if (!started_) {
        started_ = true;
        std::string_view unindented = raw.substr(LeadingBlanks(raw));
        bool procedure = StartsWith(unindented, "Sub ") || StartsWith(unindented, "Func");
        levels_.current = procedure ? 0 : width_;
        levels_.next = width_;
    }
    std::string_view line = raw.substr(0, raw.find_last_not_of(' ') + 1);
    if (line.empty())
        return {0, {}};
    bool firstColumnComment = line.front() == '\'';
    // Tabs are rare; a line without one is used where it stands.
    if (marks.mayHoldTab && line.find('\t') != std::string_view::npos) {
        line_.assign(line);
        std::erase(line_, '\t');
        line = line_;
    }
    line.remove_prefix(LeadingBlanks(line));

    // A comment in the first column keeps the level where it is.
    if (firstColumnComment)
        return {std::max<std::int64_t>(levels_.current, 0), line};
    // A label needs a colon.
    if (marks.mayHoldColon && IsLabelLine(line)) {
        levels_.next = levels_.current;
        levels_.current = 0;
    }
    ApplyKeywordRules(line, levels_, width_);
    Line out{std::max<std::int64_t>(levels_.current, 0), line};
    levels_.current = levels_.next;
    return out;
}

} // namespace tk
