#pragma once
// Close All Windows, Cascade, Tile Vertical and Tile Horizontal on the IDE's
// windows. Each runs after its prologue (ArrangementPrologue, or the menu
// command's own) and acts on the windows CollectIDEWindows finds.

namespace tk {

class AddIn;

inline constexpr const char* kControlMenuCloseKeys = "%(-)C";
inline constexpr int kCloseStepMs = 100;

// Prepare and refresh the IDE's caption; Cascade refreshes the caption first.
enum class PrologueOrder { PrepareFirst, CaptionFirst };
void ArrangementPrologue(AddIn& addin, PrologueOrder order);

// Closes the IDE's form, code, project, toolbox and properties windows, one
// per tick of the polling timer.
void CloseAllWindows(AddIn& addin);
// One step of that run: focuses the next window and sends it the control
// menu's Close, or ends the run when none is left.
void CloseNextWindow(AddIn& addin);

// The toolbar's Cascade wants at least two windows, the menu's one.
enum class CascadeSource { Menu, Toolbar };
void CascadeWindows(AddIn& addin, CascadeSource source);
void TileWindowsVertical(AddIn& addin);
void TileWindowsHorizontal(AddIn& addin);

// Registers the close step as the polling timer's work for Close All.
void RegisterWindowWork(AddIn& addin);

} // namespace tk
