/*
 * Turns one uncompressed bitmap into 32-bit pixels, top row first. ReadHeader reduces the two
 * header layouts to one Header; DecodeDib then checks size and depth, picks the channel masks,
 * loads the palette and locates the rows before it charges the PixelBudget and allocates. That
 * order matters, because the pixel loops use the unchecked ByteView::Byte and lean on the Need
 * calls made earlier. For icons a last pass may replace the alpha with the AND mask stored after
 * the colour rows.
 */
#include "iconfile/dib.h"

#include <array>
#include <bit>
#include <string>

namespace tk::icons {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
           static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

// One channel of a bit-field pixel, scaled to 0..255.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    // The lowest set bit of the mask gives the shift and the shifted mask the largest value:
    // 0x7C00 gives shift 10 and max 31. A zero mask leaves max at 0, which marks the channel as
    // absent.
    explicit Field(std::uint32_t m = 0) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    unsigned Get(std::uint32_t px) const {
        if (!max)
            return 0;
        // Widened to 64 bits because a channel of a wide mask times 255 would overflow 32. Adding
        // max / 2 rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 of 31 gives
        // 255.
        std::uint64_t v = (px & mask) >> shift;
        return static_cast<unsigned>((v * 255 + max / 2) / max);
    }
};

struct Header {
    std::uint32_t size = 0;
    // Signed and wider than the stored 32 bits, so that negating the lowest possible height cannot
    // overflow.
    std::int64_t width = 0, height = 0;
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    bool core = false;
};

Header ReadHeader(const ByteView& dib) {
    Header h;
    h.size = dib.U32(0, "bitmap header");
    // The 12-byte header has 16-bit unsigned sides, so it cannot express a top-down image, and no
    // compression or colour count; those keep their zero defaults.
    if (h.size == 12) {
        h.core = true;
        h.width = dib.U16(4, "bitmap header");
        h.height = dib.U16(6, "bitmap header");
        h.bitCount = dib.U16(10, "bitmap header");
        return h;
    }
    if (h.size < 40 || h.size > 124)
        throw IconError("unknown bitmap header size " + std::to_string(h.size));
    dib.Need(0, h.size, "bitmap header");
    h.width = dib.I32(4, "bitmap header");
    h.height = dib.I32(8, "bitmap header");
    h.bitCount = dib.U16(14, "bitmap header");
    h.compression = dib.U32(16, "bitmap header");
    h.colorsUsed = dib.U32(32, "bitmap header");
    return h;
}

} // namespace

Image DecodeDib(const ByteView& dib, DibKind kind, PixelBudget& budget, std::uint64_t pixelOffset) {
    Header h = ReadHeader(dib);
    const bool icon = kind == DibKind::Icon;
    // A negative height means the rows are stored from the top down; its absolute value is the
    // real height.
    bool topDown = h.height < 0;
    std::int64_t height = topDown ? -h.height : h.height;
    if (icon)
        height /= 2; // the colour image and its mask, one above the other
    const std::int64_t width = h.width;
    if (width < 1 || height < 1)
        throw IconError("bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels");
    // Both sides are limited before they are multiplied, so the product cannot overflow.
    if (width > kMaxSide || height > kMaxSide ||
        static_cast<std::uint64_t>(width * height) > kMaxPixels)
        throw IconError("bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is too large");
    const unsigned bpp = h.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        throw IconError(std::to_string(bpp) + " bits per pixel");
    if (h.core && bpp > 8 && bpp != 24)
        throw IconError(std::to_string(bpp) + " bits per pixel in an old-style header");

    // Bit fields for 16 and 32 bits; the defaults where there are none.
    std::uint64_t paletteOffset = h.size;
    Field red, green, blue, alpha;
    bool fields = false;
    if (h.compression == 3 && (bpp == 16 || bpp == 32)) {
        fields = true;
        // Headers of 52 bytes or more hold the masks at offset 40. A shorter one is followed by
        // them, so with 40 bytes they take offsets 40 to 51 and the palette moves to 52.
        std::uint64_t at = h.size >= 52 ? 40 : h.size;
        red = Field(dib.U32(at, "colour masks"));
        green = Field(dib.U32(at + 4, "colour masks"));
        blue = Field(dib.U32(at + 8, "colour masks"));
        if (h.size >= 56)
            alpha = Field(dib.U32(52, "colour masks"));
        if (h.size < 52)
            paletteOffset += 12;
    } else if (h.compression == 1 || h.compression == 2) {
        throw IconError("run-length compressed bitmaps are not supported");
    } else if (h.compression != 0) {
        throw IconError("bitmap compression " + std::to_string(h.compression) +
                        " is not supported");
    } else if (bpp == 16) {
        // Five bits each for red, green and blue; alpha keeps max 0, which the pixel loop reads as
        // opaque.
        red = Field(0x7C00);
        green = Field(0x03E0);
        blue = Field(0x001F);
    }

    // The palette: every index of a paletted image names one of its entries.
    if (h.colorsUsed > 256)
        throw IconError("palette of " + std::to_string(h.colorsUsed) + " entries (more than 256)");
    // Above 8 bits per pixel a palette is not used for colours, but its declared entries still
    // take up room before the rows, so they count towards dataOffset.
    std::uint64_t entries = h.colorsUsed;
    if (bpp <= 8 && (entries == 0 || h.core))
        entries = 1u << bpp;
    // Old-style entries are three bytes, blue, green, red; the others have a fourth byte, which is
    // not read.
    const std::uint64_t entrySize = h.core ? 3 : 4;
    dib.Need(paletteOffset, entries * entrySize, "palette");
    std::array<std::uint32_t, 256> palette;
    // An index beyond the stored entries finds opaque black instead of an unset value: a 4-bit
    // image with 10 colours may still contain index 12.
    palette.fill(kOpaqueBlack);
    if (bpp <= 8)
        for (std::uint64_t i = 0; i < entries && i < 256; ++i) {
            std::uint64_t at = paletteOffset + i * entrySize;
            palette[i] = Argb(255, dib.Byte(at + 2), dib.Byte(at + 1), dib.Byte(at));
        }

    const std::uint64_t dataOffset =
        pixelOffset ? pixelOffset : paletteOffset + entries * entrySize;
    const std::uint64_t w = static_cast<std::uint64_t>(width);
    const std::uint64_t rows = static_cast<std::uint64_t>(height);
    // Rows are padded to whole 4-byte units. Ten pixels at 4 bits are 40 bits, so (40 + 31) / 32 *
    // 4 = 8 bytes; the one-bit mask row of the same image takes 4.
    const std::uint64_t stride = (w * bpp + 31) / 32 * 4;
    // This check covers every Byte call on colour rows in the loop below; stride and rows must not
    // change after it.
    dib.Need(dataOffset, stride * rows, "pixel data");
    const std::uint64_t maskOffset = dataOffset + stride * rows;
    const std::uint64_t maskStride = (w + 31) / 32 * 4;
    // Only a 32-bit icon may lack its mask, because it can carry its own alpha. If that alpha
    // proves to be all zero as well, the icon comes out fully opaque.
    bool hasMask = icon && dib.Has(maskOffset, maskStride * rows);
    if (icon && !hasMask && bpp < 32)
        throw IconError("the icon's mask runs past the end of its data");

    // Charged before the allocation, so an image over the file's limit raises without claiming
    // memory.
    budget.Take(w * rows);
    Image img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.bitCount = static_cast<int>(bpp);
    img.pixels.resize(w * rows);

    bool anyAlpha = false;
    for (std::uint64_t y = 0; y < rows; ++y) {
        // Output is always top row first: with 32 bottom-up rows, y = 0 reads stored row 31.
        const std::uint64_t row = dataOffset + (topDown ? y : rows - 1 - y) * stride;
        std::uint32_t* out = img.pixels.data() + y * w;
        for (std::uint64_t x = 0; x < w; ++x) {
            std::uint32_t px;
            switch (bpp) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                px = palette[dib.Byte(row + x / 8) >> (7 - x % 8) & 1];
                break;
            case 4:
                // An even x takes the high four bits of the byte, an odd x the low four.
                px = palette[dib.Byte(row + x / 2) >> (x % 2 ? 0 : 4) & 0xF];
                break;
            case 8:
                px = palette[dib.Byte(row + x)];
                break;
            case 16: {
                std::uint32_t v = dib.Byte(row + 2 * x) | dib.Byte(row + 2 * x + 1) << 8;
                unsigned a = alpha.max ? alpha.Get(v) : 255;
                px = Argb(a, red.Get(v), green.Get(v), blue.Get(v));
                break;
            }
            case 24: {
                std::uint64_t p = row + 3 * x;
                px = Argb(255, dib.Byte(p + 2), dib.Byte(p + 1), dib.Byte(p));
                break;
            }
            default: {
                std::uint64_t p = row + 4 * x;
                std::uint32_t v = static_cast<std::uint32_t>(dib.Byte(p)) |
                                  static_cast<std::uint32_t>(dib.Byte(p + 1)) << 8 |
                                  static_cast<std::uint32_t>(dib.Byte(p + 2)) << 16 |
                                  static_cast<std::uint32_t>(dib.Byte(p + 3)) << 24;
                if (fields) {
                    unsigned a = alpha.max ? alpha.Get(v) : 255;
                    px = Argb(a, red.Get(v), green.Get(v), blue.Get(v));
                } else {
                    // Icons carry alpha in the fourth byte; plain bitmaps do not.
                    unsigned a = icon ? v >> 24 : 255;
                    px = Argb(a, v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF);
                }
                break;
            }
            }
            anyAlpha = anyAlpha || (px >> 24) != 0;
            out[x] = px;
        }
    }

    if (!icon)
        return img;
    // A 32-bit icon whose alpha is all zero predates alpha: it is opaque and
    // its mask says what shows through, as for the other depths.
    const bool useAlpha = bpp == 32 && anyAlpha;
    if (!useAlpha) {
        for (std::uint64_t y = 0; y < rows; ++y) {
            const std::uint64_t row = maskOffset + (topDown ? y : rows - 1 - y) * maskStride;
            std::uint32_t* out = img.pixels.data() + y * w;
            for (std::uint64_t x = 0; x < w; ++x) {
                bool clear = hasMask && (dib.Byte(row + x / 8) >> (7 - x % 8) & 1);
                // A set mask bit makes the pixel transparent by clearing its alpha; the colour
                // bits stay as they were.
                out[x] = (out[x] & 0x00FFFFFFu) | (clear ? 0u : 0xFF000000u);
            }
        }
    }
    return img;
}

} // namespace tk::icons
