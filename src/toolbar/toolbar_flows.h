#pragma once
// Showing and hiding the Hot Button toolbar (at connect time and from the
// "Hot Buttons" menu line), and what its own buttons do.

namespace tk {

class AddIn;
class FrmTAB2;
enum class FindRequest : int;

// The toolbar's state between its loads.
struct HotButtonState {
    bool Loaded = false;
    bool Extended = false; // the bar is at its full width
};
HotButtonState& HotButtons(AddIn& addin);

// The toolbar window, made on first use; a disconnect unloads it while it
// is marked loaded.
FrmTAB2& Toolbar(AddIn& addin);

// Marks the toolbar loaded and shows it modeless.
void ShowToolbarWindow(AddIn& addin);

// The menu line: unloads a loaded toolbar and records in the settings file
// that it is not to be shown at the next connect; shows it otherwise.
void HotButtonsMenuLine(AddIn& addin);

// The Move button's press and the Toolbar Options button.
void StartToolbarDrag(AddIn& addin);
void ToolbarOptions(AddIn& addin);

// Brings the IDE forward and sends it a menu's keystrokes.
void SendIdeKeys(AddIn& addin, const char* sequence);

// The quick searches copy the selected word and hand it to the Code
// Finder, whose first activation starts the search; a window already open
// is only brought forward. Any failure ends the handler quietly.
void QuickSearch(AddIn& addin, FindRequest findType);

// Empties the IDE's Debug window, when there is one.
void ClearDebugWindow(AddIn& addin);

} // namespace tk
