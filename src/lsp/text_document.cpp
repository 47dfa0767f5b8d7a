/*
 * Keeps a text and the table of its line starts in step, and answers line, offset and position
 * queries from that table. The constructor, Replace and SetText each change the bytes and then
 * call Reindex, on which all the lookups rely. Offsets find their line by binary search, and
 * columns are converted within that one line in the document's code page.
 */
#include "lsp/text_document.h"

#include <algorithm>

namespace tk::lsp {

TextDocument::TextDocument(std::string bytes, CodePage page)
    : bytes_(std::move(bytes)), page_(page) {
    bytes_.shrink_to_fit(); // a file read in pieces may hold twice its size
    Reindex();
}

void TextDocument::Reindex() {
    // The first line starts at 0 even in an empty text, so there is at least one line and LineOf
    // never returns -1.
    starts_.assign(1, 0);
    const std::size_t n = bytes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = bytes_[i];
        // A CR before an LF is passed over, so the pair ends one line: "a\r\nb\rc" gives the
        // starts 0, 3 and 5.
        if (c == '\n' || (c == '\r' && (i + 1 == n || bytes_[i + 1] != '\n')))
            starts_.push_back(static_cast<std::uint32_t>(i + 1));
    }
    starts_.shrink_to_fit();
}

std::size_t TextDocument::LineStart(long line) const {
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return bytes_.size();
    return starts_[line];
}

std::string_view TextDocument::Line(long line) const {
    if (line < 0 || line >= lineCount())
        return {};
    std::size_t begin = starts_[line];
    std::size_t end = line + 1 < lineCount() ? starts_[line + 1] : bytes_.size();
    std::string_view text(bytes_.data() + begin, end - begin);
    // LF goes before CR, so that both bytes of a CR LF pair are removed.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    return text;
}

long TextDocument::LineOf(std::size_t offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset,
                               [](std::size_t o, std::uint32_t start) { return o < start; });
    return static_cast<long>(it - starts_.begin()) - 1;
}

std::size_t TextDocument::Offset(Position position) const {
    if (position.line < 0)
        return 0;
    if (position.line >= lineCount())
        return bytes_.size();
    std::string_view line = Line(position.line);
    std::size_t units = position.character < 0 ? 0 : static_cast<std::size_t>(position.character);
    return starts_[position.line] + ByteOffsetOfUnits(line, units, page_);
}

Position TextDocument::PositionOf(std::size_t offset) const {
    offset = std::min(offset, bytes_.size());
    long line = LineOf(offset);
    std::string_view text = Line(line);
    // An offset inside the line end counts as the end of the text before it.
    std::size_t inLine = std::min(offset - starts_[line], text.size());
    return {line, static_cast<long>(Utf16Units(text, inLine, page_))};
}

Range TextDocument::RangeOf(std::size_t begin, std::size_t end) const {
    return {PositionOf(begin), PositionOf(end)};
}

Range TextDocument::LineRange(long line) const {
    std::string_view text = Line(line);
    return {{line, 0}, {line, static_cast<long>(Utf16Units(text, text.size(), page_))}};
}

void TextDocument::Replace(std::size_t begin, std::size_t end, std::string_view bytes) {
    begin = std::min(begin, bytes_.size());
    // `begin` is limited first, as clamp needs ordered bounds; an `end` before `begin` makes this
    // an insertion.
    end = std::clamp(end, begin, bytes_.size());
    bytes_.replace(begin, end - begin, bytes);
    Reindex();
}

void TextDocument::SetText(std::string bytes) {
    bytes_ = std::move(bytes);
    Reindex();
}

} // namespace tk::lsp
