#pragma once
// PNG images: reading the PNG images embedded in icon files (no gamma or
// colour-space conversion, so the stored values come out as they are) and
// writing RGBA PNG files for extraction. Through libpng, or on Windows
// through the Windows Imaging Component; both give the same pixels.

#include <string>
#include <string_view>

#include "iconfile/icon_image.h"

namespace tk::icons {

bool IsPng(std::string_view bytes);

Image DecodePng(std::string_view bytes, PixelBudget& budget);

// An 8-bit RGBA PNG of the image.
std::string EncodePng(const Image& image);

} // namespace tk::icons
