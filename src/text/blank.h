#pragma once
#include <string_view>

namespace tk {

// True for a text that is empty or holds only blanks. Every caller passes
// text, so the numeric and date cases of a variant never arise.
bool IsBlank(std::string_view value);

} // namespace tk
