#pragma once
// Line ends as the add-in sees text: CR LF, as the clipboard holds it.

#include <string>
#include <string_view>

namespace tk {

// The bytes with every bare LF made CR LF; CR LF stays, and a lone CR
// (no line end where Basic reads text) stays as it is.
std::string ToCrLfLines(std::string_view bytes);

} // namespace tk
