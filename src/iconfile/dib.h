#pragma once
// Device-independent bitmaps: the images inside icon files and executables
// (an XOR colour image over an AND mask, twice the height in the header) and
// the body of a .BMP file.

#include <cstdint>

#include "iconfile/byte_view.h"
#include "iconfile/icon_image.h"

namespace tk::icons {

enum class DibKind { Icon, Bitmap };

// `dib` starts at the bitmap's header. `pixelOffset`, when non-zero, is where
// the pixel rows begin within `dib` (a .BMP file says so); otherwise they
// follow the palette.
Image DecodeDib(const ByteView& dib, DibKind kind, PixelBudget& budget,
                std::uint64_t pixelOffset = 0);

} // namespace tk::icons
