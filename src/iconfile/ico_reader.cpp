// .ICO (and .CUR) files: a directory of images, each a bitmap with its mask
// or an embedded PNG.

#include "iconfile/icon_file.h"

namespace tk::icons {

IconFile ReadIcoFile(std::string_view bytes) {
    ByteView v(bytes);
    // The first read of offset 2 has already proved the range, so the repeated read with an empty
    // label cannot raise.
    if (v.U16(0, "icon directory") != 0 || (v.U16(2, "icon directory") != 1 && v.U16(2, "") != 2))
        throw IconError("not an icon directory");
    const unsigned count = v.U16(4, "icon directory");
    if (count > kMaxImagesPerFile)
        throw IconError("icon directory of " + std::to_string(count) + " images");
    // Checking the whole directory up front makes a truncated one a fault of the file, not of
    // single images.
    v.Need(6, std::uint64_t{count} * 16, "icon directory entries");
    IconFile file;
    file.kind = IconFileKind::Ico;
    IconGroup& g = file.groups.emplace_back();
    PixelBudget budget;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint64_t at = 6 + std::uint64_t{i} * 16;
        IconEntry e;
        // A bad range or a failed decode lands in this entry's error. The entry is still added, so
        // positions in the group match those in the directory.
        try {
            std::uint32_t size = v.U32(at + 8, "icon directory entry");
            std::uint32_t offset = v.U32(at + 12, "icon directory entry");
            e.image = DecodeIconImage(v.Slice(offset, size, "image data"), budget);
        } catch (const IconError& err) {
            e.error = err.what();
        }
        g.entries.push_back(std::move(e));
    }
    return file;
}

} // namespace tk::icons
