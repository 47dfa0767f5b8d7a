#pragma once
// How a control is named where one string must name it: "Name", or
// "Name(3)" for an element of a control array.

#include <string>
#include <string_view>

namespace tk {

std::string ControlKey(std::string_view name, int index);

// The name and index a key spells; index -1 for a plain name. False when
// the parentheses hold anything but digits.
bool ParseControlKey(std::string_view key, std::string& name, int& index);

} // namespace tk
