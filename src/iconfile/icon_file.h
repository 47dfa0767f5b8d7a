#pragma once
// The icons a file holds, read with our own bounds-checked readers: .ICO
// files, the icon groups of 32- and 64-bit PE and of 16-bit NE executables,
// and .BMP files (one picture). A structural fault of the file raises
// IconError; a fault of one image is kept with that image, so the others
// still show.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "iconfile/byte_view.h"
#include "iconfile/icon_image.h"

namespace tk::icons {

struct IconEntry {
    std::optional<Image> image; // decoded, or
    std::string error;          // why it could not be
};

// One icon: the images of one icon file, or one group icon resource.
struct IconGroup {
    std::string name; // "#id" or the resource's name; "" for an icon file
    std::vector<IconEntry> entries;
};

enum class IconFileKind { Ico, Pe32, Pe64, Ne, Bmp };

struct IconFile {
    IconFileKind kind = IconFileKind::Ico;
    std::vector<IconGroup> groups;
};

const char* KindName(IconFileKind kind);

// By the file's signature: "MZ" with a PE or NE header, an icon directory,
// or "BM". Anything else raises IconError.
IconFile ReadIconFile(std::string_view bytes);

IconFile ReadIcoFile(std::string_view bytes);
IconFile ReadPeIcons(std::string_view bytes); // bytes start with the MZ header
IconFile ReadNeIcons(std::string_view bytes);
IconFile ReadBmpFile(std::string_view bytes);

// One image of an icon: an embedded PNG or a bitmap with its mask.
Image DecodeIconImage(const ByteView& data, PixelBudget& budget);

// A group icon resource (its directory of entries), each entry's image
// found by its icon resource id through `findIcon` (nullopt when missing).
template <class Find>
IconGroup ReadIconGroup(const ByteView& group, Find findIcon, PixelBudget& budget, int& imagesLeft);

// The image drawn for an icon: the one nearest `side` x `side` pixels, the
// deepest of those; nullptr when none decoded.
const Image* BestImage(const IconGroup& group, int side = 32);

} // namespace tk::icons

#include "iconfile/icon_group.inl"
