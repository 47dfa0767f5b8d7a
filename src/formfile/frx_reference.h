#pragma once
// References from a form's property lines into its pictures file, such as
//   Icon    =   "ORDERS.frx":0000     (the quoted form newer IDEs write)
//   Picture =   ORDERS.FRX:02A4       (the older unquoted form)
// and the records they point at. The file name's case, the spelling of its
// extension and the quote vary from file to file; all are recognised.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

struct FrxReference {
    std::size_t nameStart = 0;   // the file name without its extension
    std::size_t nameEnd = 0;     // where ".frx" begins
    std::size_t offsetStart = 0; // the hexadecimal digits after ":"
    std::size_t offsetEnd = 0;
    bool quoted = false;
    std::uint64_t offset = 0;

    std::string_view Name(std::string_view line) const {
        return line.substr(nameStart, nameEnd - nameStart);
    }
};

// The first reference in the line, if any.
std::optional<FrxReference> FindFrxReference(std::string_view line);

// The line with the reference's file name (extension and quote kept) made
// `name`.
std::string WithFrxName(std::string_view line, const FrxReference& ref, std::string_view name);

// The line pointing at `name` and `offset`, written as four or more
// upper-case hexadecimal digits, as the IDE writes them.
std::string WithFrxTarget(std::string_view line, const FrxReference& ref, std::string_view name,
                          std::uint64_t offset);

// The length of the record at `offset` in the pictures file, told from its
// bytes: a picture is a 32-bit length and that many bytes that begin with
// "lt\0\0", after a 16-byte class identifier when an object holds it; a list (List, ItemData) is a
// 16-bit count, a 16-bit width, then each item as a 16-bit length and its bytes; other texts are an
// 8-bit length and the bytes. `property` is the name the line sets. Nothing when the record does
// not fit in the file.
std::optional<std::size_t> FrxRecordLength(std::string_view frx, std::uint64_t offset,
                                           std::string_view property);

} // namespace tk
