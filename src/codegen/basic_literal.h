#pragma once
// Basic string literals for the source the designers generate.

#include <string>
#include <string_view>

namespace tk {

// `text` between double quotes, with every double quote inside doubled, so
// the literal holds exactly the text the user typed and cannot end early.
std::string BasicStringLiteral(std::string_view text);

} // namespace tk
