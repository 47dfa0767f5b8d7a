#pragma once
// A file's bytes with its line starts, and the conversion between byte
// offsets and protocol positions (line, UTF-16 column). Lines end in
// CR LF, LF or a lone CR, as the protocol counts them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/code_page.h"

namespace tk::lsp {

struct Position {
    long line = 0;
    long character = 0; // UTF-16 code units
    bool operator==(const Position&) const = default;
};

struct Range {
    Position start, end;
    bool operator==(const Range&) const = default;
};

class TextDocument {
public:
    TextDocument() { Reindex(); }
    TextDocument(std::string bytes, CodePage page);

    const std::string& bytes() const { return bytes_; }
    CodePage codePage() const { return page_; }
    long lineCount() const { return static_cast<long>(starts_.size()); }

    // The line's bytes without its line end; "" past the last line.
    std::string_view Line(long line) const;
    std::size_t LineStart(long line) const;
    // The line holding a byte offset.
    long LineOf(std::size_t offset) const;

    // A position past the end of its line clamps to the line's end, one past
    // the last line to the document's end.
    std::size_t Offset(Position position) const;
    Position PositionOf(std::size_t offset) const;
    Range RangeOf(std::size_t begin, std::size_t end) const;
    // The whole line, without its line end.
    Range LineRange(long line) const;
    Range WholeRange() const { return RangeOf(0, bytes_.size()); }

    // Replaces [begin, end) by `bytes`.
    void Replace(std::size_t begin, std::size_t end, std::string_view bytes);
    void SetText(std::string bytes);

private:
    void Reindex();

    std::string bytes_;
    CodePage page_ = CodePage::Windows1252;
    // Offset of each line's first byte; 32 bits, as the workspace reads no
    // file of 4 GB or more.
    std::vector<std::uint32_t> starts_;
};

} // namespace tk::lsp
