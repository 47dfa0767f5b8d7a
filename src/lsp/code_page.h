#pragma once
// A project's code page and the conversions the protocol needs: file bytes
// to UTF-8 for the client, the client's UTF-8 back to bytes, and columns
// counted in UTF-16 code units, which is how positions are exchanged.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tk::lsp {

enum class CodePage {
    Windows1252, // the default: every byte is one character of the BMP
    Latin1,      // ISO-8859-1: bytes are the first 256 code points
    Utf8,        // code page 65001; may hold characters outside the BMP
};

// "1252", "windows-1252", "cp1252", "latin1", "iso-8859-1", "65001",
// "utf-8" in any case; none for a name we do not know.
std::optional<CodePage> CodePageByName(std::string_view name);

// The text as UTF-8. Undecodable bytes become U+FFFD, one per byte.
std::string ToUtf8(std::string_view bytes, CodePage page);
// UTF-8 from the client as bytes of the code page; a character the page
// cannot hold becomes "?".
std::string FromUtf8(std::string_view utf8, CodePage page);

// UTF-16 code units in the first `byteCount` bytes of a line.
std::size_t Utf16Units(std::string_view line, std::size_t byteCount, CodePage page);
// The byte offset in `line` where `units` UTF-16 code units end; the
// line's length when it is shorter. A column inside a surrogate pair or a
// multi-byte character rounds down to the character's start.
std::size_t ByteOffsetOfUnits(std::string_view line, std::size_t units, CodePage page);

} // namespace tk::lsp
