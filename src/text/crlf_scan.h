#pragma once
// A fast look at a whole text's line ends, for files large enough that a
// byte-by-byte loop would show.

#include <cstddef>
#include <string_view>

namespace tk {

// Whether every line of the text that ends ends in CR LF (no bare LF).
bool EndsAreCrLf(std::string_view text);

// The offset of the first CR or LF at or after `pos`; npos when none.
std::size_t FindLineBreak(std::string_view text, std::size_t pos);

} // namespace tk
