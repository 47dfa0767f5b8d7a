#pragma once
#include <string>
#include <string_view>

namespace tk::scenario {

// Bytes as a quoted, readable line: CR, LF, tab, quote and backslash
// escaped; other bytes outside printable ASCII as \xHH.
std::string Quote(std::string_view bytes);

// The reverse, for string arguments of scenario lines (without quotes).
// Returns false on a malformed escape.
bool Unescape(std::string_view text, std::string& bytes);

} // namespace tk::scenario
