#pragma once
// One row per menu line and toolbar button: its name, where it sits, its
// caption, its page in the manual and what a click runs. The rows are one
// table (commands/command_table.h) that the menu, the toolbar and the check
// of the manual all read.

namespace tk {

class AddIn;

// The four submenus, in menu order, and the Hot Button toolbar.
enum class CommandPlace { Desktop, CodeGen, Utilities, Appearance, Toolbar };
inline constexpr int kSubMenuCount = 4;

using CommandHandler = void (*)(AddIn&);

// How a toolbar button looks.
struct ButtonFace {
    const char* picture = nullptr;
    const char* text = nullptr; // shown where the picture cannot be drawn
    // The handler runs when the button is pressed, and the bar follows the
    // pointer until it is released.
    bool dragsTheBar = false;
};

struct CommandRow {
    const char* id;               // unique; a toolbar button's control name
    CommandPlace place;           // its submenu, or the toolbar
    const char* caption;          // the menu line's caption, or the button's tool tip
    const char* helpPage;         // the heading of its page in the manual
    CommandHandler run = nullptr; // what a click runs: the prologue, then the flow
    ButtonFace button{};          // toolbar rows only
};

} // namespace tk
