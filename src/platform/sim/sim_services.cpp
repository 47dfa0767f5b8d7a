// The simulated screen's text measure.

#include "platform/sim/sim_services.h"

#include <cmath>
#include <cstring>

namespace tk {

namespace {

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

} // namespace

TextExtent SimScreen::MeasureText(const std::string& text, const FontChoice& font) const {
    int pixels = 0;
    for (char c : text)
        pixels += CharPixels(static_cast<unsigned char>(c));
    // Scaled from the 8-point widths; a bold face is a little wider.
    double scale = (font.size > 0 ? font.size : 8.25) / 8.25 * (font.bold ? 1.1 : 1.0);
    return {static_cast<int>(std::lround(pixels * scale)),
            static_cast<int>(std::lround(13 * scale))};
}

} // namespace tk
