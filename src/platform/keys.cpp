/*
 * Parses a keystroke notation into a list of strokes and turns strokes back into readable text.
 * The parser walks the text once with a single position and calls itself for groups, passing the
 * held modifiers down as a bit mask. Strokes gather in one vector that is handed out only when the
 * whole text has parsed, since malformed input raises an error instead. The describing functions
 * work on finished strokes and do not need the parser.
 */
#include "platform/keys.h"

#include <charconv>

#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

struct NameEntry {
    std::string_view name;
    NamedKey key;
};

// The names accepted inside braces (any case), several per key.
constexpr NameEntry kNames[] = {
    {"ENTER", NamedKey::Enter},
    {"TAB", NamedKey::Tab},
    {"ESC", NamedKey::Escape},
    {"ESCAPE", NamedKey::Escape},
    {"BACKSPACE", NamedKey::Backspace},
    {"BS", NamedKey::Backspace},
    {"BKSP", NamedKey::Backspace},
    {"DEL", NamedKey::Delete},
    {"DELETE", NamedKey::Delete},
    {"INS", NamedKey::Insert},
    {"INSERT", NamedKey::Insert},
    {"HOME", NamedKey::Home},
    {"END", NamedKey::End},
    {"PGUP", NamedKey::PageUp},
    {"PGDN", NamedKey::PageDown},
    {"UP", NamedKey::Up},
    {"DOWN", NamedKey::Down},
    {"LEFT", NamedKey::Left},
    {"RIGHT", NamedKey::Right},
    {"BREAK", NamedKey::Break},
    {"CAPSLOCK", NamedKey::CapsLock},
    {"NUMLOCK", NamedKey::NumLock},
    {"SCROLLLOCK", NamedKey::ScrollLock},
    {"PRTSC", NamedKey::PrintScreen},
    {"CLEAR", NamedKey::Clear},
    {"HELP", NamedKey::Help},
    {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},
    {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},
    {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},
    {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},
    {"F12", NamedKey::F12},
    {"F13", NamedKey::F13},
    {"F14", NamedKey::F14},
    {"F15", NamedKey::F15},
    {"F16", NamedKey::F16},
};

// Limits a single braced repeat, not the length of the whole sequence.
constexpr int kMaxRepeat = 32767;

// Being noreturn, this lets Lookup end without a return value and lets the checks in the parser
// stand without an else.
[[noreturn]] void Malformed() {
    Raise(err::InvalidProcedureCall);
}

bool IsModifier(char c) {
    return c == '%' || c == '^' || c == '+';
}

// Call only after IsModifier has accepted the character: anything but "%" and "^" comes out as
// Shift.
unsigned ModifierBit(char c) {
    switch (c) {
    case '%':
        return keymod::Alt;
    case '^':
        return keymod::Ctrl;
    default:
        return keymod::Shift;
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Each item starts with nothing held, so a modifier outside a group ends with its item: "%ab"
    // gives Alt+a and then a plain b. The result is moved out, so a parser serves one run.
    std::vector<KeyStroke> Run() {
        while (pos_ < text_.size())
            Item(0);
        return std::move(out_);
    }

private:
    // One key, braced key or group, with the modifiers in front of it.
    void Item(unsigned held) {
        // Adds its own prefixes to what the enclosing groups hold: "^(a+b)" gives Ctrl+a and
        // Ctrl+Shift+b. Writing the same modifier twice changes nothing, as the bit is already
        // set.
        unsigned modifiers = held;
        while (pos_ < text_.size() && IsModifier(text_[pos_]))
            modifiers |= ModifierBit(text_[pos_++]);
        // The callers make sure text is left, so running out here means a modifier had no key
        // after it.
        if (pos_ >= text_.size())
            Malformed();
        char c = text_[pos_];
        if (c == ')' || c == '}')
            Malformed(); // also catches a modifier right before ")"
        if (c == '(') {
            ++pos_;
            // Emptiness is judged by strokes, not characters: "()" is refused, and so is "({a
            // 0})", whose only key is repeated zero times.
            std::size_t before = out_.size();
            while (true) {
                if (pos_ >= text_.size())
                    Malformed();
                if (text_[pos_] == ')')
                    break;
                // Recursion lets groups nest, with the modifiers adding up: "%(a+(b))" gives Alt+a
                // and Alt+Shift+b.
                Item(modifiers);
            }
            ++pos_;
            if (out_.size() == before)
                Malformed();
            return;
        }
        if (c == '{') {
            Braced(modifiers);
            return;
        }
        // Whatever is left, a blank included, stands for itself, apart from "~".
        ++pos_;
        if (c == '~') {
            Emit(KeyStroke{NamedKey::Enter, 0, modifiers});
        } else {
            Emit(KeyStroke{NamedKey::None, c, modifiers});
        }
    }

    // "{NAME}", "{NAME n}" or "{c}" for any single character, "}" included.
    void Braced(unsigned modifiers) {
        ++pos_; // "{"
        if (pos_ >= text_.size())
            Malformed();
        // Searching for the closing brace only after the first character makes "{}}" the key "}",
        // while "{}" finds no closing brace and is malformed.
        std::size_t start = pos_++; // the first character may itself be "}"
        std::size_t close = text_.find('}', pos_);
        if (close == std::string_view::npos)
            Malformed();
        std::string_view body = text_.substr(start, close - start);
        pos_ = close + 1;

        int count = 1;
        // The first character is skipped here too, so "{ }" is the space key and "{  3}" presses
        // it three times.
        std::size_t blank = body.find(' ', 1);
        if (blank != std::string_view::npos) {
            std::string_view digits = body.substr(blank + 1);
            // The number must fill the rest of the braces: "{LEFT 3}" is accepted, but "{LEFT 3x}"
            // stops early and a second blank before the 3 is no digit. A value too big for an int
            // is reported through ec. A count of 0 is valid and emits nothing.
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
                count < 0 || count > kMaxRepeat)
                Malformed();
            body = body.substr(0, blank);
        }

        KeyStroke stroke{NamedKey::None, 0, modifiers};
        // One character is taken literally, so "{~}" is a tilde and not Enter; anything longer has
        // to be a key name.
        if (body.size() == 1) {
            stroke.ch = body[0];
        } else {
            stroke.named = Lookup(body);
        }
        for (int i = 0; i < count; ++i)
            Emit(stroke);
    }

    static NamedKey Lookup(std::string_view name) {
        for (const NameEntry& entry : kNames)
            if (EqualsNoCase(entry.name, name))
                return entry.key;
        Malformed();
    }

    void Emit(const KeyStroke& stroke) { out_.push_back(stroke); }

    std::string_view text_;
    // The next unread character. Item and Braced leave it just past what they have consumed, which
    // is what moves the loops in Run and Item forward.
    std::size_t pos_ = 0;
    std::vector<KeyStroke> out_;
};

} // namespace

std::vector<KeyStroke> ParseKeys(std::string_view sequence) {
    return Parser(sequence).Run();
}

std::string_view NamedKeyName(NamedKey key) {
    switch (key) {
    case NamedKey::None:
        return "";
    case NamedKey::Enter:
        return "Enter";
    case NamedKey::Tab:
        return "Tab";
    case NamedKey::Escape:
        return "Esc";
    case NamedKey::Backspace:
        return "Backspace";
    case NamedKey::Delete:
        return "Del";
    case NamedKey::Insert:
        return "Ins";
    case NamedKey::Home:
        return "Home";
    case NamedKey::End:
        return "End";
    case NamedKey::PageUp:
        return "PgUp";
    case NamedKey::PageDown:
        return "PgDn";
    case NamedKey::Up:
        return "Up";
    case NamedKey::Down:
        return "Down";
    case NamedKey::Left:
        return "Left";
    case NamedKey::Right:
        return "Right";
    case NamedKey::Break:
        return "Break";
    case NamedKey::CapsLock:
        return "CapsLock";
    case NamedKey::NumLock:
        return "NumLock";
    case NamedKey::ScrollLock:
        return "ScrollLock";
    case NamedKey::PrintScreen:
        return "PrtSc";
    case NamedKey::Clear:
        return "Clear";
    case NamedKey::Help:
        return "Help";
    case NamedKey::F1:
        return "F1";
    case NamedKey::F2:
        return "F2";
    case NamedKey::F3:
        return "F3";
    case NamedKey::F4:
        return "F4";
    case NamedKey::F5:
        return "F5";
    case NamedKey::F6:
        return "F6";
    case NamedKey::F7:
        return "F7";
    case NamedKey::F8:
        return "F8";
    case NamedKey::F9:
        return "F9";
    case NamedKey::F10:
        return "F10";
    case NamedKey::F11:
        return "F11";
    case NamedKey::F12:
        return "F12";
    case NamedKey::F13:
        return "F13";
    case NamedKey::F14:
        return "F14";
    case NamedKey::F15:
        return "F15";
    case NamedKey::F16:
        return "F16";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn about a key added without a name.
    return "";
}

// The modifiers come in a fixed order, however they were typed: "+^{END}" gives "Ctrl+Shift+End".
// The text is for people and is not in the notation ParseKeys reads.
std::string DescribeStroke(const KeyStroke& stroke) {
    std::string out;
    if (stroke.has(keymod::Ctrl))
        out += "Ctrl+";
    if (stroke.has(keymod::Alt))
        out += "Alt+";
    if (stroke.has(keymod::Shift))
        out += "Shift+";
    // A named key takes precedence; ch counts only when named is None.
    if (stroke.named != NamedKey::None) {
        out += NamedKeyName(stroke.named);
    } else if (stroke.ch == ' ') {
        out += "Space";
    } else {
        out += stroke.ch;
    }
    return out;
}

std::string DescribeKeys(const std::vector<KeyStroke>& strokes) {
    std::string out;
    for (const KeyStroke& stroke : strokes) {
        // Every stroke but the first gets a blank before it. A space key is spelled "Space", so a
        // blank in the result is a separator.
        if (!out.empty())
            out += ' ';
        out += DescribeStroke(stroke);
    }
    return out;
}

} // namespace tk
