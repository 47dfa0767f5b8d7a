/*
 * Reads one property of a live form, control or common dialog by its name and gives the value as
 * text. The entry point first splits an index off the name, then takes one of three routes: no
 * control goes to the form's own names, a common dialog control goes to its dialog object, and
 * other controls run through a chain of name tests, the general ones before those tied to a kind.
 * Names match without regard to case and the first match returns. A name that no test on its route
 * accepts ends in a raised error, and nothing is kept between calls.
 */
#include "scenario/runtime_properties.h"

#include <cstdio>

#include "platform/common_dialog.h"
#include "platform/form.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::scenario {

namespace {

std::string Flag(bool b) {
    return b ? "True" : "False";
}

std::string Decimal(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Never returns, which lets the functions below end on it without a value of their own to give
// back.
[[noreturn]] void NoSuchProperty(const std::string& name) {
    Raise(err::NoSuchPropertyOrMethod, "Object doesn't support this property or method: " + name);
}

// "List(3)" gives "List" and 3; a plain name gives -1.
std::string SplitIndex(const std::string& property, int& index) {
    // -1 means "no index". The digit test below admits no minus sign, so a parsed index cannot be
    // mistaken for it and callers need only test index >= 0.
    index = -1;
    std::size_t open = property.find('(');
    // The npos test comes first, so back() is not reached for an empty name. An unclosed "List("
    // passes through whole and later fails as an unknown name.
    if (open == std::string::npos || property.back() != ')')
        return property;
    // For "List(12)" the size is 8 and the bracket is at 4, so 8 - 4 - 2 = 2 characters are cut:
    // "12".
    std::string digits = property.substr(open + 1, property.size() - open - 2);
    // "List()" and "List(-1)" stop here as unknown properties, not as an index out of range.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
        NoSuchProperty(property);
    index = std::stoi(digits);
    return property.substr(0, open);
}

std::string DialogProperty(const CommonDialog& d, const std::string& name) {
    if (EqualsNoCase(name, "DialogTitle"))
        return d.DialogTitle;
    if (EqualsNoCase(name, "Filter"))
        return d.Filter;
    if (EqualsNoCase(name, "FilterIndex"))
        return std::to_string(d.FilterIndex);
    if (EqualsNoCase(name, "Flags"))
        return std::to_string(d.Flags);
    if (EqualsNoCase(name, "Action"))
        return std::to_string(d.action());
    if (EqualsNoCase(name, "HelpFile"))
        return d.HelpFile;
    if (EqualsNoCase(name, "HelpCommand"))
        return std::to_string(d.HelpCommand);
    if (EqualsNoCase(name, "HelpContext"))
        return std::to_string(d.HelpContext);
    if (EqualsNoCase(name, "FileName"))
        return d.FileName;
    if (EqualsNoCase(name, "FileTitle"))
        return d.FileTitle;
    if (EqualsNoCase(name, "InitDir"))
        return d.InitDir;
    if (EqualsNoCase(name, "DefaultExt"))
        return d.DefaultExt;
    if (EqualsNoCase(name, "CancelError"))
        return Flag(d.CancelError);
    if (EqualsNoCase(name, "Min"))
        return std::to_string(d.Min);
    if (EqualsNoCase(name, "Max"))
        return std::to_string(d.Max);
    if (EqualsNoCase(name, "Color"))
        return std::to_string(d.Color);
    if (EqualsNoCase(name, "FontName"))
        return d.Font.name;
    if (EqualsNoCase(name, "FontSize"))
        return Decimal(d.Font.size);
    if (EqualsNoCase(name, "FontBold"))
        return Flag(d.Font.bold);
    NoSuchProperty(name);
}

std::string FormProperty(Form& f, const std::string& name) {
    if (EqualsNoCase(name, "Caption"))
        return f.caption();
    if (EqualsNoCase(name, "Name"))
        return f.name();
    if (EqualsNoCase(name, "Visible"))
        return Flag(f.visible());
    if (EqualsNoCase(name, "Left"))
        return std::to_string(f.left());
    if (EqualsNoCase(name, "Top"))
        return std::to_string(f.top());
    if (EqualsNoCase(name, "Width"))
        return std::to_string(f.width());
    if (EqualsNoCase(name, "Height"))
        return std::to_string(f.height());
    NoSuchProperty(name);
}

// The bounds are tested on the signed value, before the cast, because a negative index would turn
// into a huge unsigned one.
std::string ItemAt(const Control& c, int index) {
    if (index < 0 || index >= static_cast<int>(c.items().size()))
        Raise(err::InvalidPropertyArrayIndex, "Invalid property array index");
    return c.items()[static_cast<std::size_t>(index)];
}

} // namespace

std::string RuntimeProperty(Form& form, Control* control, const std::string& property) {
    int index = -1;
    std::string name = SplitIndex(property, index);
    if (!control) {
        // No form property takes an index, so "Caption(0)" is refused with its full spelling in
        // the message.
        if (index >= 0)
            NoSuchProperty(property);
        return FormProperty(form, name);
    }
    Control& c = *control;
    // Must come before the general chain: a dialog control answers to its dialog's names, and
    // asking it for Left or Visible is an error.
    if (c.kind() == ControlKind::CommonDialog) {
        if (index >= 0)
            NoSuchProperty(property);
        if (EqualsNoCase(name, "Name"))
            return c.name();
        // The form holds the dialog object, found by the control's name; the control itself only
        // supplies Name.
        CommonDialog* dialog = form.commonDialog(c.name());
        if (!dialog)
            NoSuchProperty(property);
        return DialogProperty(*dialog, name);
    }
    bool list = c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox ||
                c.kind() == ControlKind::FileList || c.kind() == ControlKind::DirList ||
                c.kind() == ControlKind::DriveList;
    if (index >= 0) {
        if (list && EqualsNoCase(name, "List"))
            return ItemAt(c, index);
        if (list && EqualsNoCase(name, "Selected")) {
            // Called only for its range check, the text is dropped: Selected(5) on a list of three
            // items raises here instead of reaching selected().
            ItemAt(c, index);
            // Without multiple selection there are no marks per item to ask for; the current item
            // is the one selected.
            return Flag(c.multiSelect() ? c.selected(index) : c.listIndex() == index);
        }
        NoSuchProperty(property);
    }
    if (EqualsNoCase(name, "Name"))
        return c.name();
    if (EqualsNoCase(name, "Index"))
        return std::to_string(c.index());
    if (EqualsNoCase(name, "Caption"))
        return c.caption();
    if (EqualsNoCase(name, "Text"))
        return c.text();
    if (EqualsNoCase(name, "Tag"))
        return c.tag();
    // A timer's Enabled is kept apart from the enabled state other controls have.
    if (EqualsNoCase(name, "Enabled"))
        return Flag(c.kind() == ControlKind::Timer ? c.timerEnabled() : c.enabled());
    if (EqualsNoCase(name, "Visible"))
        return Flag(c.visible());
    if (EqualsNoCase(name, "Left"))
        return std::to_string(c.left());
    if (EqualsNoCase(name, "Top"))
        return std::to_string(c.top());
    if (EqualsNoCase(name, "Width"))
        return std::to_string(c.width());
    if (EqualsNoCase(name, "Height"))
        return std::to_string(c.height());
    if (EqualsNoCase(name, "FontName"))
        return c.font().name;
    if (EqualsNoCase(name, "FontSize"))
        return Decimal(c.font().size);
    if (EqualsNoCase(name, "FontBold"))
        return Flag(c.font().bold);
    // An option button reads as a Boolean, a check box as its number. Other kinds fall on to the
    // error at the end.
    if (EqualsNoCase(name, "Value")) {
        if (c.kind() == ControlKind::OptionButton)
            return Flag(c.value() != 0);
        if (c.kind() == ControlKind::CheckBox)
            return std::to_string(c.value());
    }
    if (c.kind() == ControlKind::TextBox) {
        if (EqualsNoCase(name, "SelStart"))
            return std::to_string(c.selStart());
        if (EqualsNoCase(name, "SelLength"))
            return std::to_string(c.selLength());
        if (EqualsNoCase(name, "SelText"))
            return c.selText();
    }
    if (c.kind() == ControlKind::Menu && EqualsNoCase(name, "Checked"))
        return Flag(c.checked());
    if (c.kind() == ControlKind::Timer && EqualsNoCase(name, "Interval"))
        return std::to_string(c.interval());
    if (c.kind() == ControlKind::PictureBox || c.kind() == ControlKind::Image)
        if (EqualsNoCase(name, "Picture"))
            return c.picture();
    if (list) {
        if (EqualsNoCase(name, "ListCount"))
            return std::to_string(c.items().size());
        if (EqualsNoCase(name, "ListIndex"))
            return std::to_string(c.listIndex());
        if (EqualsNoCase(name, "SelCount")) {
            int count = 0;
            // Each comparison adds 1 or 0, so a list without multiple selection counts 0 or 1.
            for (std::size_t i = 0; i < c.items().size(); ++i)
                count += c.multiSelect() ? c.selected(static_cast<int>(i))
                                         : c.listIndex() == static_cast<int>(i);
            return std::to_string(count);
        }
    }
    // Drive and Path both read path(); the kind of the control decides which name is accepted.
    if (c.kind() == ControlKind::DriveList && EqualsNoCase(name, "Drive"))
        return c.path();
    if (c.kind() == ControlKind::DirList || c.kind() == ControlKind::FileList) {
        if (EqualsNoCase(name, "Path"))
            return c.path();
        if (c.kind() == ControlKind::FileList && EqualsNoCase(name, "Pattern"))
            return c.pattern();
        // With nothing selected listIndex() is negative, and ItemAt would raise for it; the name
        // reads as empty text instead.
        if (c.kind() == ControlKind::FileList && EqualsNoCase(name, "FileName"))
            return c.listIndex() >= 0 ? ItemAt(c, c.listIndex()) : std::string();
    }
    NoSuchProperty(property);
}

} // namespace tk::scenario
