#pragma once
// Removes a scenario's run folder when the process is ended by a signal
// (interrupted, terminated, or crashed), so no run leaves its temporary
// files behind; a normal exit removes it in the session's destructor.

#include <string>

namespace tk::scenario {

// Watches `root` until Release; one folder at a time.
void GuardRunFolder(const std::string& root);
void ReleaseRunFolder();

} // namespace tk::scenario
