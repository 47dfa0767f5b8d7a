#include "toolbar/tool_tip_text.h"

#include <cstring>

namespace tk {

std::optional<std::string> TipText(const std::string& tag) {
    std::size_t start = tag.find(kTipTagStart);
    if (start == std::string::npos)
        return std::nullopt;
    start += std::strlen(kTipTagStart);
    std::size_t end = tag.find(']', start);
    return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

namespace {

// Advance widths of 8-point MS Sans Serif at 96 dpi, near enough for a
// label that only has to fit its text.
int CharPixels(unsigned char c) {
    if (c == 0)
        return 0;
    if (c == ' ')
        return 3;
    if (std::strchr("il.,:;!'|", c))
        return 2;
    if (std::strchr("fjrtI()[]/-\"", c))
        return 4;
    if (std::strchr("mwMW", c))
        return 9;
    if (c >= 'A' && c <= 'Z')
        return 7;
    return 6;
}

constexpr int kLinePixels = 13;

} // namespace

TwipSize TipLabelSize(const std::string& caption, int twipsPerPixelX, int twipsPerPixelY) {
    int pixels = 0;
    for (char c : caption)
        pixels += CharPixels(static_cast<unsigned char>(c));
    return {pixels * twipsPerPixelX, kLinePixels * twipsPerPixelY};
}

} // namespace tk
