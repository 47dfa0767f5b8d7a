// .BMP files: a file header, then one device-independent bitmap.

#include "iconfile/dib.h"
#include "iconfile/icon_file.h"

namespace tk::icons {

IconFile ReadBmpFile(std::string_view bytes) {
    ByteView v(bytes);
    if (v.size() < 2 || bytes.substr(0, 2) != "BM")
        throw IconError("not a bitmap file");
    const std::uint32_t pixelsAt = v.U32(10, "bitmap file header");
    v.Need(14, 4, "bitmap header");
    ByteView dib = v.Slice(14, v.size() - 14, "bitmap");
    // An offset inside the headers cannot be right; the rows then follow the palette.
    std::uint64_t offset = pixelsAt > 14 ? pixelsAt - 14 : 0;
    if (offset && offset < dib.U32(0, "bitmap header"))
        offset = 0;
    PixelBudget budget;
    IconFile file;
    file.kind = IconFileKind::Bmp;
    IconEntry e;
    e.image = DecodeDib(dib, DibKind::Bitmap, budget, offset);
    file.groups.push_back(IconGroup{"", {std::move(e)}});
    return file;
}

} // namespace tk::icons
