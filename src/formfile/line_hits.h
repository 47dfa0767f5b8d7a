#pragma once
// The lines of a large text that hold one of a few fixed strings, found by
// searching the whole text for each string rather than each line for all
// of them: the lines in between need not be looked at at all.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tk {

class LineHits {
public:
    // No string may hold a line feed.
    LineHits(std::string_view text, std::vector<std::string_view> strings);

    // The start of the first line at or after `from` (itself a line's
    // start) that holds one of the strings; the text's size when none does.
    std::size_t NextLine(std::size_t from);

private:
    std::string_view text_;
    std::vector<std::string_view> strings_;
    static constexpr std::size_t kUnsought = std::string_view::npos - 1;
    std::vector<std::size_t> next_; // each string's next place, npos or kUnsought
};

} // namespace tk
