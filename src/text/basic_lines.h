#pragma once
// Basic's line rule, as its file reader (Line Input #) applies it: a line
// ends at CR LF, LF or a lone CR. The IDE's model keeps a different rule
// for its files (see ide/model/text_lines.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Where the line that starts at `pos` lies: its text is [begin, end) and
// the next line starts at `next` (past its CR LF, LF or CR; the text's size
// when the line has no end). `ended` tells whether it had one.
struct LineSpan {
    std::size_t begin = 0, end = 0, next = 0;
    bool ended = false;
};
LineSpan BasicLineAt(std::string_view text, std::size_t pos);

struct SplitText {
    std::vector<std::string> lines; // without their ends
    bool lastLineEnded = false;     // false too for an empty text
};
// "a\r\nb\nc\rd" gives a, b, c, d. A final line end adds no empty line.
SplitText SplitBasicLines(std::string_view bytes);

} // namespace tk
