#pragma once
// Property values arrive as text ("1200"); the layout commands hold them in
// Basic's Integer (16-bit) or Long (32-bit). A value that is not a number or
// does not fit cannot be stored, which the commands treat like a property
// that cannot be read.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tk {

// Decimal text with an optional sign and fraction, blanks around it allowed;
// rounded to the nearest integer, ties to even, as Basic assigns.
std::optional<std::int16_t> ToInteger(std::string_view text);
std::optional<std::int32_t> ToLong(std::string_view text);

} // namespace tk
