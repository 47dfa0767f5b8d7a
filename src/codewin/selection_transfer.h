#pragma once
// Moving the code window's selection in and out through the clipboard and
// the IDE's Edit menu keystrokes.

#include <string>

namespace tk {

class AddIn;
enum class Pending : int;

inline constexpr const char* kEditCopyKeys = "%(E)C";
inline constexpr const char* kEditPasteKeys = "%(E)P";
inline constexpr int kCaptureDelayMs = 500;

// Menu commands: stores the action, starts the polling timer, brings the
// IDE forward and queues Edit, Copy; the timer's tick does the rest.
void DeferredCapture(AddIn& addin, Pending action);

// Toolbar buttons: brings the IDE forward and copies the selection,
// returning once the keystrokes have been processed.
void ImmediateCapture(AddIn& addin);

// Puts `text` on the clipboard and pastes it over the selection. Comment
// lets messages be processed before it brings the IDE forward.
enum class PasteOrder { ActivateFirst, MessagesFirst };
void PasteBack(AddIn& addin, const std::string& text, PasteOrder order = PasteOrder::ActivateFirst);

} // namespace tk
