/*
 * Turns icon and bitmap files into pictures and hands out numbered icons, kept in one map from
 * extraction until they are destroyed. A file is read whole through the file system, decoded by
 * the icon reader and reduced to its best image, which is copied so that the decoded file can be
 * dropped. Drawing looks the number up and blends that copy into the target's surface.
 */
#include "platform/icon_service.h"

#include "files/file_system.h"
#include "iconfile/icon_file.h"
#include "platform/control.h"
#include "text/basic_error.h"

namespace tk {

namespace {

Clipboard::Bitmap ToBitmap(const icons::Image& image) {
    return Clipboard::Bitmap{image.width, image.height, image.pixels};
}

// Alpha sits in the top byte. Adding 127 makes the division by 255 round to nearest: channel 255
// at alpha 128 over 0 gives (32640 + 127) / 255 = 128.
std::uint32_t Blend(std::uint32_t over, std::uint32_t under) {
    const unsigned a = over >> 24;
    if (a == 255)
        return over;
    if (a == 0)
        return under;
    auto mix = [&](int shift) {
        unsigned o = over >> shift & 0xFF, u = under >> shift & 0xFF;
        return ((o * a + u * (255 - a) + 127) / 255) << shift;
    };
    const unsigned ua = under >> 24;
    const unsigned outA = a + (ua * (255 - a) + 127) / 255;
    return outA << 24 | mix(16) | mix(8) | mix(0);
}

} // namespace

long IconService::ExtractIcon(const std::string& path, int index) {
    icons::IconFile file;
    try {
        file = icons::ReadIconFile(files_.ReadAll(path));
    } catch (const icons::IconError&) {
        return 0;
    } catch (const BasicError&) {
        return 0;
    }
    if (file.kind == icons::IconFileKind::Bmp)
        return 0;
    // An icon file is one icon, whichever of its images are drawn.
    const int count = file.kind == icons::IconFileKind::Ico
                          ? (icons::BestImage(file.groups.front()) ? 1 : 0)
                          : static_cast<int>(file.groups.size());
    // Answered before the range check below, which would turn -1 into 0.
    if (index == -1)
        return count;
    if (index < 0 || index >= count)
        return 0;
    const icons::Image* best = icons::BestImage(file.groups[static_cast<std::size_t>(index)]);
    if (!best)
        return 0;
    // Numbers only go up from 1, so 0 stays free to mean "no icon" and a destroyed handle does not
    // come to name a later icon.
    long handle = next_++;
    icons_.emplace(handle, ToBitmap(*best));
    return handle;
}

void IconService::DrawIcon(Control& target, int x, int y, long icon) {
    auto it = icons_.find(icon);
    if (it == icons_.end())
        return;
    const Clipboard::Bitmap& src = it->second;
    Clipboard::Bitmap surface = target.surface();
    for (int sy = 0; sy < src.height; ++sy) {
        const int ty = y + sy;
        // Clips to the surface: an icon drawn at y = -10 starts with its row 10.
        if (ty < 0 || ty >= surface.height)
            continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int tx = x + sx;
            if (tx < 0 || tx >= surface.width)
                continue;
            std::uint32_t& dst = surface.pixels[static_cast<std::size_t>(ty) * surface.width + tx];
            dst = Blend(src.pixels[static_cast<std::size_t>(sy) * src.width + sx], dst);
        }
    }
    target.setImage(std::move(surface));
}

void IconService::DestroyIcon(long icon) {
    icons_.erase(icon);
}

Clipboard::Bitmap IconService::LoadPicture(const std::string& path) {
    // Read outside the try, so a file error reaches the caller as it is; only decoding failures
    // become InvalidPicture below.
    std::string bytes = files_.ReadAll(path);
    try {
        icons::IconFile file = icons::ReadIconFile(bytes);
        if (file.kind == icons::IconFileKind::Bmp)
            return ToBitmap(*file.groups.front().entries.front().image);
        if (file.kind == icons::IconFileKind::Ico)
            if (const icons::Image* best = icons::BestImage(file.groups.front()))
                return ToBitmap(*best);
    } catch (const icons::IconError&) {
    }
    Raise(err::InvalidPicture);
}

} // namespace tk
