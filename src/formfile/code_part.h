#pragma once
// Where the code of a saved form or class begins. The text commands, run
// on whole .frm and .cls files, leave the form description, a class's
// VERSION / BEGIN ... END header and the Attribute lines as they are: the
// IDE reads those back and would not understand them commented or
// indented.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tk {

// The offset of the first byte after the header: the lines before the
// first block (VERSION, Object = ..., blank lines), that block to its
// closing End, and the Attribute lines after it. Without a block, only the
// leading VERSION and Attribute lines count. Nothing when a block is not
// closed, or when `needBlock` is set and the file has none (a form file
// always has its description).
std::optional<std::size_t> CodeStart(std::string_view bytes, bool needBlock);

// "Attribute ..." at the start of the line: module and procedure
// attributes, which must stay as written wherever they stand.
bool IsAttributeLine(std::string_view line);

} // namespace tk
