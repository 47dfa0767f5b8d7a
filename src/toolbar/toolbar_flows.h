#pragma once
// Showing and hiding the Hot Button toolbar: at connect time and from the
// "Hot Buttons" menu line.

namespace tk {

class AddIn;
class FrmTAB2;

// The toolbar window, made on first use.
FrmTAB2& Toolbar(AddIn& addin);

// Sets ToolbarLoaded and shows the toolbar modeless.
void ShowToolbarWindow(AddIn& addin);

// The menu line: unloads a loaded toolbar and records in the settings file
// that it is not to be shown at the next connect; shows it otherwise.
void HotButtonsMenuLine(AddIn& addin);

} // namespace tk
