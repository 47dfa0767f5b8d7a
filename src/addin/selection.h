#pragma once
// The active designer's selected controls, taken once per command: the
// host's collection is rebuilt by every call, so a command holds on to the
// controls of one call.

#include <vector>

#include "host/host.h"

namespace tk {

class AddIn;

// Empty when there is no project, no active designer or the host fails.
std::vector<host::Control*> TakeSelectedControls(AddIn& addin);

} // namespace tk
