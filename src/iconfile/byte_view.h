/*
 * Wraps a borrowed string_view so that readers can address a file by offset. The checked reads go
 * through Need, which asks Has and raises on failure; Byte skips that test and relies on one made
 * earlier. Slice gives a narrower view of the same bytes, so the buffer must outlive the views cut
 * from it.
 */
#pragma once
// Bounds-checked little-endian reads from untrusted bytes. Offsets are 64-bit
// so that offset + length never wraps; a read past the end raises IconError
// naming what was being read.

#include <cstdint>
#include <string>
#include <string_view>

#include "iconfile/icon_image.h"

namespace tk::icons {

class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    std::string_view bytes() const { return bytes_; }
    // Compares length with what remains after offset, so even huge arguments cannot wrap a sum.
    // With 10 bytes, (8, 2) passes and (8, 3) fails; (10, 0) passes, since an empty range may sit
    // at the very end.
    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    void Need(std::uint64_t offset, std::uint64_t length, const char* what) const {
        if (!Has(offset, length))
            throw IconError(std::string(what) + " runs past the end (offset " +
                            std::to_string(offset) + ", " + std::to_string(length) + " bytes, " +
                            std::to_string(bytes_.size()) + " available)");
    }
    std::uint8_t U8(std::uint64_t offset, const char* what) const {
        Need(offset, 1, what);
        return static_cast<std::uint8_t>(bytes_[offset]);
    }
    std::uint16_t U16(std::uint64_t offset, const char* what) const {
        Need(offset, 2, what);
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::uint32_t U32(std::uint64_t offset, const char* what) const {
        Need(offset, 4, what);
        return static_cast<std::uint32_t>(Byte(offset)) |
               static_cast<std::uint32_t>(Byte(offset + 1)) << 8 |
               static_cast<std::uint32_t>(Byte(offset + 2)) << 16 |
               static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
    }
    std::int32_t I32(std::uint64_t offset, const char* what) const {
        return static_cast<std::int32_t>(U32(offset, what));
    }
    // Offsets in the result count from 0 again, and its reads stop at its own end, not at the
    // parent's.
    ByteView Slice(std::uint64_t offset, std::uint64_t length, const char* what) const {
        Need(offset, length, what);
        return ByteView(bytes_.substr(offset, length));
    }
    // Unchecked byte for loops whose range was checked once with Need.
    std::uint8_t Byte(std::uint64_t offset) const {
        return static_cast<std::uint8_t>(bytes_[offset]);
    }

private:
    std::string_view bytes_;
};

} // namespace tk::icons
