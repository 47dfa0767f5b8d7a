/*
 * Cuts the tip text out of a control's tag with two searches, the second starting just past the
 * opening mark.
 */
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

} // namespace tk
