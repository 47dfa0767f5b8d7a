#pragma once
// The "Font" of a control as the IDE's property object offers it: members
// Name, Size, Charset, Weight, Underline, Italic, Strikethrough and Bold,
// read and set by name without regard to case, as shown values ("True",
// "8.25", "MS Sans Serif").
//
// Where the font lives depends on the file:
// - a "BeginProperty Font" group of the control; Bold is not a line of its
//   own there but Weight (above 550 is bold; setting Bold writes 700 or 400);
// - no group: the font is its container's (the nearest one with a group),
//   else the IDE's default; setting a member to a different value first
//   writes the control a group of its own, copied from that font;
// - old (VERSION 2/3) files: FontBold, FontItalic, FontName, FontSize,
//   FontStrikethru, FontUnderline lines of the control itself.

#include <optional>
#include <string>
#include <string_view>

namespace tk::ide {

class FormControl;
class PropertyGroup;

class FontRef {
public:
    explicit FontRef(FormControl& control) : control_(&control) {}

    // None for a member no font has. Bold, Italic, Underline and
    // Strikethrough read "True" or "False".
    std::optional<std::string> Get(std::string_view member) const;
    // False (and nothing changed) for a member no font has.
    bool Set(std::string_view member, std::string_view value);

    // The control's own BeginProperty Font group; nullptr when the font is
    // inherited or written as FontBold-style lines.
    PropertyGroup* group() const;

private:
    std::optional<std::string> RawGet(std::string_view member) const;
    const PropertyGroup* Source() const;
    PropertyGroup& Materialize();

    FormControl* control_;
};

} // namespace tk::ide
