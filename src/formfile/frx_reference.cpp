/*
 * Finds a pictures-file reference in a property line, rewrites it, and measures the record it
 * points at. FindFrxReference returns positions into the line, and the two With functions cut the
 * line at those positions, so they must be given the same line the reference came from.
 * FrxRecordLength works on the file's bytes instead and checks a record against the bytes that are
 * left before it reports a length.
 */
#include "formfile/frx_reference.h"

#include <cstdio>

#include "text/strings.h"

namespace tk {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads from the highest byte down, so the bytes A4 02 give 0x02A4, which is 676. The caller must
// have checked that size bytes exist at that position.
std::uint64_t Little(std::string_view bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

} // namespace

std::optional<FrxReference> FindFrxReference(std::string_view line) {
    // A dot that fails one of the tests below sends the search on to the next dot, so a dot
    // elsewhere in the line does not hide a later reference. In "Picture =   ORDERS.FRX:02A4" the
    // dot is at 18, the name runs from 12 to 18 and the digits from 23 to 27.
    for (std::size_t ext = 0; (ext = line.find('.', ext)) != std::string_view::npos; ++ext) {
        if (!EqualsNoCase(line.substr(ext, 4), ".frx"))
            continue;
        FrxReference ref;
        std::size_t at = ext + 4;
        ref.quoted = at < line.size() && line[at] == '"';
        if (ref.quoted)
            ++at;
        if (at >= line.size() || line[at] != ':')
            continue;
        ref.offsetStart = ++at;
        // Digits beyond 16 would overflow the offset: such a reference
        // is no reference to a real file.
        while (at < line.size() && HexDigit(line[at]) >= 0 && at - ref.offsetStart < 16)
            ref.offset = ref.offset << 4 | static_cast<unsigned>(HexDigit(line[at++]));
        ref.offsetEnd = at;
        if (ref.offsetEnd == ref.offsetStart)
            continue;
        std::size_t start;
        if (ref.quoted) {
            // A quoted name reaches back to its opening quote and so may hold blanks; an unquoted
            // one ends at the nearest blank, tab or equals sign.
            start = line.rfind('"', ext == 0 ? 0 : ext - 1);
            if (start == std::string_view::npos || start >= ext)
                continue;
            ++start;
        } else {
            start = line.find_last_of(" \t=", ext == 0 ? 0 : ext - 1);
            start = start == std::string_view::npos ? 0 : start + 1;
        }
        ref.nameStart = start;
        ref.nameEnd = ext;
        return ref;
    }
    return std::nullopt;
}

std::string WithFrxName(std::string_view line, const FrxReference& ref, std::string_view name) {
    std::string out(line.substr(0, ref.nameStart));
    out += name;
    out += line.substr(ref.nameEnd);
    return out;
}

std::string WithFrxTarget(std::string_view line, const FrxReference& ref, std::string_view name,
                          std::uint64_t offset) {
    char digits[24];
    // Four is a minimum width: 676 becomes 02A4, while 70000 becomes 11170. The buffer has room
    // for the 16 digits of the largest offset.
    std::snprintf(digits, sizeof digits, "%04llX", static_cast<unsigned long long>(offset));
    std::string out(line.substr(0, ref.nameStart));
    out += name;
    // Copies what stands between name and digits, so the extension's spelling, the quote and the
    // colon survive.
    out += line.substr(ref.nameEnd, ref.offsetStart - ref.nameEnd);
    out += digits;
    out += line.substr(ref.offsetEnd);
    return out;
}

std::optional<std::size_t> FrxRecordLength(std::string_view frx, std::uint64_t offset,
                                           std::string_view property) {
    // The offset is compared in 64 bits before it is narrowed to size_t, and room is then at least
    // 1, so the first byte can be read.
    if (offset >= frx.size())
        return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(offset);
    const std::size_t room = frx.size() - at;
    // A picture of a control's own property has its "lt" header first; one
    // kept by an object (an image list's images) has the picture class's
    // 16-byte identifier before it.
    const std::string_view header("lt\0\0", 4);
    bool picture = (room >= 8 && frx.substr(at + 4, 4) == header) ||
                   (room >= 24 && frx.substr(at + 20, 4) == header);
    if (picture) {
        // The stored length leaves out its own four bytes: a stored 12 means a record of 16.
        std::uint64_t length = 4 + Little(frx, at, 4);
        if (length > room)
            return std::nullopt;
        return static_cast<std::size_t>(length);
    }
    if (EqualsNoCase(property, "List") || EqualsNoCase(property, "ItemData")) {
        if (room < 4)
            return std::nullopt;
        // The count fills the first two bytes and the next two are passed over, so items start at
        // 4. Two items of 3 and 5 bytes give 4 + 2 + 3 + 2 + 5 = 16.
        std::uint64_t count = Little(frx, at, 2);
        std::size_t length = 4;
        for (std::uint64_t i = 0; i < count; ++i) {
            // The checks keep length at or below room, so this subtraction cannot wrap round.
            if (room - length < 2)
                return std::nullopt;
            std::size_t item = static_cast<std::size_t>(Little(frx, at + length, 2));
            length += 2;
            if (room - length < item)
                return std::nullopt;
            length += item;
        }
        return length;
    }
    // The length byte counts too: a first byte of 5 means a record of 6, and 0 means a record of
    // 1.
    std::size_t length = 1 + static_cast<unsigned char>(frx[at]);
    if (length > room)
        return std::nullopt;
    return length;
}

} // namespace tk
