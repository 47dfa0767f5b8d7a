#pragma once
// The shell's and USER's icon calls (ExtractIcon, DrawIcon, DestroyIcon) and
// LoadPicture for icon and bitmap files, over the icon readers. Icons are
// handles to decoded images, valid until DestroyIcon.

#include <map>
#include <string>

#include "platform/services.h"

namespace tk {

class Control;
class FileSystem;

class IconService {
public:
    explicit IconService(FileSystem& files) : files_(files) {}

    // Index -1: how many icons the file holds (an icon file holds one, an
    // executable one per group icon). Otherwise a handle to icon `index`,
    // drawn from its image nearest 32 x 32 pixels; 0 when there is none or
    // the file cannot be read.
    long ExtractIcon(const std::string& path, int index);
    // Draws the icon with its top-left corner at (x, y) pixels on a picture
    // box's surface, over what the surface shows. Handle 0 draws nothing.
    void DrawIcon(Control& target, int x, int y, long icon);
    void DestroyIcon(long icon);
    int liveIcons() const { return static_cast<int>(icons_.size()); }

    // A bitmap file's picture, or an icon file's icon; raises 481 for a
    // file that is neither or cannot be decoded, and the file's own error
    // when it cannot be read.
    Clipboard::Bitmap LoadPicture(const std::string& path);

private:
    FileSystem& files_;
    std::map<long, Clipboard::Bitmap> icons_;
    long next_ = 1;
};

} // namespace tk
