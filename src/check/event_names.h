#pragma once
// The events of the IDE's control kinds, to tell an event procedure
// (cmdOK_Click) from a procedure that only has "_" in its name.

#include <string_view>

namespace tk::check {

// Whether some control kind raises an event of this name (any case).
bool IsEventName(std::string_view event);

} // namespace tk::check
