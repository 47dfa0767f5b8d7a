#pragma once
// Basic's line rule, as its file reader (Line Input #) applies it: a line
// ends at CR LF, LF or a lone CR. The IDE's model keeps a different rule
// for its files (see ide/model/text_lines.h).

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/crlf_scan.h"

namespace tk {

// Where the line that starts at `pos` lies: its text is [begin, end) and
// the next line starts at `next` (past its CR LF, LF or CR; the text's size
// when the line has no end). `ended` tells whether it had one.
struct LineSpan {
    std::size_t begin = 0, end = 0, next = 0;
    bool ended = false;
};
LineSpan BasicLineAt(std::string_view text, std::size_t pos);

// The start of the first line, from the one starting at `pos`, for which
// `wanted(text, i)` holds, `i` being the offset of the line's first byte
// past its leading blanks; the text's size when no line is wanted. Blank
// lines are never asked about. Lets a scan that cares about few lines pass
// over the rest without cutting each one out.
template <typename Wanted>
std::size_t FindLineWhere(std::string_view text, std::size_t pos, Wanted&& wanted) {
    const char* p = text.data();
    const std::size_t size = text.size();
    // Whether the line starting at `line` is wanted; `done` when the text
    // holds nothing but blanks from there on.
    bool done = false;
    auto wantedAt = [&](std::size_t i) { return p[i] != '\r' && p[i] != '\n' && wanted(text, i); };
    auto isWanted = [&](std::size_t line) {
        std::size_t i = line;
        while (i < size && p[i] == ' ')
            ++i;
        if (i == size) {
            done = true;
            return true;
        }
        return wantedAt(i);
    };
    if (pos >= size || isWanted(pos))
        return done ? size : std::min(pos, size);
    // The lines start after each LF and each CR that no LF follows: their
    // ends are found 64 bytes at a time, not line by line.
    std::size_t base = pos;
    for (; base + 64 <= size; base += 64) {
        LineBreakBits bits = LineBreaksIn64(p + base);
        std::uint64_t lfNext = bits.lf >> 1;
        if (base + 64 < size && p[base + 64] == '\n')
            lfNext |= std::uint64_t{1} << 63;
        for (std::uint64_t ends = bits.lf | (bits.cr & ~lfNext); ends != 0; ends &= ends - 1) {
            const int end = __builtin_ctzll(ends);
            const std::size_t line = base + static_cast<std::size_t>(end) + 1;
            // The leading blanks are skipped by the mask where they stop
            // inside this block.
            const std::uint64_t past =
                end == 63 ? 0 : ~bits.blank & (~std::uint64_t{0} << (end + 1));
            if (past != 0) {
                if (wantedAt(base + static_cast<std::size_t>(__builtin_ctzll(past))))
                    return line;
            } else if (line == size || isWanted(line)) {
                return done ? size : line;
            }
        }
    }
    for (std::size_t at = base; at < size; ++at) {
        const bool ends = p[at] == '\n' || (p[at] == '\r' && (at + 1 == size || p[at + 1] != '\n'));
        if (ends && (at + 1 == size || isWanted(at + 1)))
            return done ? size : at + 1;
    }
    return size;
}

struct SplitText {
    std::vector<std::string> lines; // without their ends
    bool lastLineEnded = false;     // false too for an empty text
};
// "a\r\nb\nc\rd" gives a, b, c, d. A final line end adds no empty line.
SplitText SplitBasicLines(std::string_view bytes);

} // namespace tk
