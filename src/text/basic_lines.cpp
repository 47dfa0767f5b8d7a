/*
 * Cuts text into Basic lines: SplitBasicLines walks from one span's next to the following, and
 * BasicLineAt finds each end through FindLineBreak.
 */
#include "text/basic_lines.h"

#include "text/crlf_scan.h"

namespace tk {

LineSpan BasicLineAt(std::string_view text, std::size_t pos) {
    LineSpan span;
    span.begin = pos;
    std::size_t i = FindLineBreak(text, pos);
    if (i == std::string_view::npos) {
        span.end = span.next = text.size();
        return span;
    }
    span.end = i;
    span.ended = true;
    // CR LF counts as one end: for "a\r\nb" end is 1 and next is 3, not 2.
    span.next = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
    return span;
}

SplitText SplitBasicLines(std::string_view bytes) {
    SplitText out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        LineSpan span = BasicLineAt(bytes, pos);
        out.lines.emplace_back(bytes.substr(span.begin, span.end - span.begin));
        out.lastLineEnded = span.ended;
        pos = span.next;
    }
    return out;
}

} // namespace tk
