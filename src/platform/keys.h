#pragma once
// The keystroke notation the add-in sends: a plain character is its key;
// "%" holds Alt, "^" Ctrl and "+" Shift down for the next key or for a
// group in parentheses; braces name a special key ({HOME}, {F2}), give a
// character that is otherwise special ({%}, {~}, {{}, {}}) or repeat a key
// ({LEFT 3}); "~" is Enter.

#include <string>
#include <string_view>
#include <vector>

namespace tk {

enum class NamedKey {
    None, // the stroke is a character key
    Enter,
    Tab,
    Escape,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    Up,
    Down,
    Left,
    Right,
    Break,
    CapsLock,
    NumLock,
    ScrollLock,
    PrintScreen,
    Clear,
    Help,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    F16,
};

// Modifier bits.
namespace keymod {
inline constexpr unsigned Shift = 1, Ctrl = 2, Alt = 4;
}

struct KeyStroke {
    NamedKey named = NamedKey::None;
    // The character as written ("E" and "e" stay apart; a handler that
    // wants a menu's access key compares without regard to case).
    char ch = 0;
    unsigned modifiers = 0;

    bool operator==(const KeyStroke&) const = default;
    bool has(unsigned modifier) const { return (modifiers & modifier) != 0; }
};

// The strokes of a sequence, in order. A malformed sequence (a group or
// brace left open or closed twice, an unknown key name, a modifier with no
// key after it, an empty group, a repeat count that is not a number up to
// 32767) raises BasicError 5 and gives nothing.
std::vector<KeyStroke> ParseKeys(std::string_view sequence);

// "Home", "F2", "Enter"...; "" for NamedKey::None.
std::string_view NamedKeyName(NamedKey key);

// One stroke as people write it: "Ctrl+Shift+End", "Alt+E", "C", "Space".
std::string DescribeStroke(const KeyStroke& stroke);
// The strokes separated by blanks: "%(E)C" gives "Alt+E C".
std::string DescribeKeys(const std::vector<KeyStroke>& strokes);

} // namespace tk
