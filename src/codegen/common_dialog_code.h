#pragma once
// The Common Dialog designer's engine: the filters and flag entries it
// offers, how a choice of flags reads as code and as a number, and the Basic
// source that drives a form's CommonDialog1, each a pure function.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The same numbers as the common dialog control's Action.
enum class DialogType {
    None = 0,
    Open = 1,
    SaveAs = 2,
    Color = 3,
    Font = 4,
    Printer = 5,
    Help = 6
};

// What choosing a type does to the designer window.
struct DialogTypeInfo {
    DialogType type;
    const char* option;  // the option button that chooses it
    const char* name;    // its name on the command line
    const char* label;   // lblDialogCaption's caption
    const char* caption; // what txtTitle is set to
    bool filterEnabled;
};

// The six types, Open first.
const std::vector<DialogTypeInfo>& DialogTypes();
// The entry for a chosen type; nullptr for None.
const DialogTypeInfo* DialogTypeOf(DialogType type);

// The ten filters the filter combo offers, in order.
const std::vector<std::string>& DialogFilters();

// The flag list's entries for a type ("NAME = LITERAL"); empty for None.
const std::vector<std::string>& FlagEntries(DialogType type);
// "OFN_READONLY" of "OFN_READONLY = &H1&".
std::string_view FlagName(std::string_view entry);
// From the entry's first "&" to its end: "&H1&", or for CF_WYSIWYG the
// whole "&H8000& Or &H1& Or &H1&".
std::string_view FlagValueText(std::string_view entry);

// A value literal read as Basic reads one: decimal, "&H" hexadecimal or "&O"
// octal, an optional "&" suffix, stopping at the first character that cannot
// belong to it. Four hex digits without the suffix are a 16-bit Integer.
std::int32_t BasicValueLiteral(std::string_view text);

// The selected entries' value texts joined by " Or "; "" for none.
std::string FlagsExpression(const std::vector<std::string>& selected);
// The selected entries' values added (not or-ed) as a 32-bit integer.
std::int32_t FlagTotal(const std::vector<std::string>& selected);

struct CommonDialogDesign {
    DialogType type = DialogType::None;
    std::string caption;               // txtTitle, as typed (the help file for Help)
    std::string filter;                // the filter combo's text, as typed
    std::vector<std::string> selected; // the selected entries, in list order
};

// The generated source, every line ending in CR LF; "" when no type is
// chosen. The texts are not trimmed.
std::string CommonDialogCode(const CommonDialogDesign& design);

} // namespace tk
