#pragma once
// A control's tool tip lives in its Tag as "TT:[text]".

#include <optional>
#include <string>

namespace tk {

inline constexpr const char* kTipTagStart = "TT:[";

// The text between "TT:[" and the first "]" after it (to the end of the tag
// when there is none); nothing for a tag without "TT:[".
std::optional<std::string> TipText(const std::string& tag);

} // namespace tk
