#pragma once
// The events of the IDE's control kinds, to tell an event procedure
// (cmdOK_Click) from a procedure that only has "_" in its name.

#include <string_view>

namespace tk::check {

// Whether some control kind, or the form, raises an event of this name
// (any case).
bool IsEventName(std::string_view event);

// Whether a control kind other than the form raises it: a procedure named
// for a missing control and Load, Initialize or Terminate (events only a
// form or a class raises) was never an event procedure of a control.
bool IsControlEventName(std::string_view event);

} // namespace tk::check
