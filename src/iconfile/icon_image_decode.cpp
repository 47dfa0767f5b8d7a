// Decoding one icon image and choosing the image an icon is drawn with.

#include <cstdlib>

#include "iconfile/dib.h"
#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"

namespace tk::icons {

// The PNG signature is tested first because such data has no bitmap header for DecodeDib to read.
// Both paths share the caller's budget, and a bitmap's rows are taken to follow its palette.
Image DecodeIconImage(const ByteView& data, PixelBudget& budget) {
    if (IsPng(data.bytes()))
        return DecodePng(data.bytes(), budget);
    return DecodeDib(data, DibKind::Icon, budget);
}

// Distance is the sum of the differences in width and height. For side 32, images of 16 x 16 and
// 48 x 48 both score 32, so the deeper one wins; at equal depth the earlier entry stays. The
// result points into the group and is valid only while its entries are left alone.
const Image* BestImage(const IconGroup& group, int side) {
    const Image* best = nullptr;
    int bestDistance = 0;
    for (const IconEntry& e : group.entries) {
        if (!e.image)
            continue;
        const Image& img = *e.image;
        int distance = std::abs(img.width - side) + std::abs(img.height - side);
        if (!best || distance < bestDistance ||
            (distance == bestDistance && img.bitCount > best->bitCount)) {
            best = &img;
            bestDistance = distance;
        }
    }
    return best;
}

const char* KindName(IconFileKind kind) {
    switch (kind) {
    case IconFileKind::Ico:
        return "icon file";
    case IconFileKind::Pe32:
        return "32-bit executable (PE)";
    case IconFileKind::Pe64:
        return "64-bit executable (PE)";
    case IconFileKind::Ne:
        return "16-bit executable (NE)";
    case IconFileKind::Bmp:
        return "bitmap";
    }
    return "";
}

// An MZ file never falls through to the later tests: it is read as PE or NE, or it raises.
IconFile ReadIconFile(std::string_view bytes) {
    ByteView v(bytes);
    if (v.size() >= 2 && bytes.substr(0, 2) == "MZ") {
        std::uint32_t header = v.U32(0x3C, "executable header offset");
        // The length 4 is given explicitly because the signature contains NUL bytes, at which a
        // plain literal would end.
        if (v.Has(header, 4) && bytes.substr(header, 4) == std::string_view("PE\0\0", 4))
            return ReadPeIcons(bytes);
        if (v.Has(header, 2) && bytes.substr(header, 2) == "NE")
            return ReadNeIcons(bytes);
        throw IconError("an MZ executable with neither a PE nor an NE header");
    }
    if (v.size() >= 2 && bytes.substr(0, 2) == "BM")
        return ReadBmpFile(bytes);
    if (v.size() >= 4 && v.U16(0, "") == 0 && (v.U16(2, "") == 1 || v.U16(2, "") == 2))
        return ReadIcoFile(bytes);
    throw IconError("not an icon file, an executable or a bitmap");
}

} // namespace tk::icons
