#pragma once
// A property of a run-time window or control, as Basic code would read it,
// for `dump property` on the add-in's own windows.

#include <string>

namespace tk {
class Form;
class Control;
} // namespace tk

namespace tk::scenario {

// `control` null means the form itself. `property` may carry an index:
// "List(2)", "Selected(0)". Booleans read True / False, numbers in
// decimal. Raises BasicError 438 for a property the object does not have
// and 381 for an index out of range.
std::string RuntimeProperty(Form& form, Control* control, const std::string& property);

} // namespace tk::scenario
