#pragma once
// Finding the IDE's windows among the desktop's top-level windows.

#include <optional>
#include <string>

namespace tk {

class AddIn;

// The IDE main window's caption (design or break mode), else the caption of
// the topmost window with a usable caption; sets VBWindowHandle.
std::string FindVBWindow(AddIn& addin);

// Fills WindowList with the IDE's windows in z-order: with mode 1 the code
// windows, without a mode the form, code, project, toolbox and properties
// windows. The add-in's own timer window is skipped.
int CollectIDEWindows(AddIn& addin, std::optional<int> mode = std::nullopt);

} // namespace tk
