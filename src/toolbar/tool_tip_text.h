#pragma once
// A control's tool tip lives in its Tag as "TT:[text]"; the tip label
// sizes itself to the text it shows.

#include <optional>
#include <string>

namespace tk {

inline constexpr const char* kTipTagStart = "TT:[";

// The text between "TT:[" and the first "]" after it (to the end of the tag
// when there is none); nothing for a tag without "TT:[".
std::optional<std::string> TipText(const std::string& tag);

// The size of a self-sizing label in 8-point MS Sans Serif, in twips.
struct TwipSize {
    int width = 0, height = 0;
};
TwipSize TipLabelSize(const std::string& caption, int twipsPerPixelX, int twipsPerPixelY);

} // namespace tk
