/*
 * Turns a dialog type, a caption, a filter and a choice of flags into Basic source for
 * CommonDialog1. Fixed tables supply the types, filters and flag entries to choose from. An entry
 * stays one text from list to code: its value part is cut out, then either joined into an
 * expression for the source or parsed and added up for a test run. Nothing here keeps state beyond
 * those constant tables.
 */
#include "codegen/common_dialog_code.h"

#include "codegen/basic_literal.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

// DialogTypeOf returns pointers into this list and the designer's click handlers hold references
// to its elements, so it must stay static and unchanged once built.
const std::vector<DialogTypeInfo>& DialogTypes() {
    static const std::vector<DialogTypeInfo> types = {
        {DialogType::Open, "rbOpenFile", "open", "Dialog Caption", "Open File", true},
        {DialogType::SaveAs, "rbSaveAs", "saveas", "Dialog Caption", "Save As", true},
        {DialogType::Color, "rbColor", "color", "Dialog Caption", "Color", false},
        {DialogType::Font, "rbFont", "font", "Dialog Caption", "Font", false},
        {DialogType::Printer, "rbPrinter", "printer", "Dialog Caption", "Print Setup", false},
        {DialogType::Help, "rbHelp", "help", "Help File Path && FileName",
         "c:\\MyAppDir\\MyApp.hlp", false},
    };
    return types;
}

const DialogTypeInfo* DialogTypeOf(DialogType type) {
    for (const auto& t : DialogTypes())
        if (t.type == type)
            return &t;
    return nullptr;
}

const std::vector<std::string>& DialogFilters() {
    static const std::vector<std::string> filters = {
        "All Files (*.*)|*.*",       "Form files (*.FRM)|*.frm",
        "BAS Files (*.BAS)|*.bas",   "MAK Files (*.MAK)|*.mak",
        "Icon Files (*.ICO)|*.ico",  "BitMap files (*.BMP)|*.bmp",
        "Sound Files (*.WAV)|*.wav", "PRG Files (*.PRG)|*.prg",
        "EXE Files (*.EXE)|*.exe",   "Combo Files (*.EXE)|*.exe;(*.ico)|*.ico"};
    return filters;
}

// Each entry must keep the form "NAME = &...", because FlagName cuts at " = " and FlagValueText at
// the first "&". The lists are static, so the returned reference stays valid.
const std::vector<std::string>& FlagEntries(DialogType type) {
    static const std::vector<std::string> none;
    // The closing "&" matters from &H8000 to &HFFFF: &H8000& is 32768, while &H8000 alone would be
    // the Integer -32768.
    static const std::vector<std::string> file = {
        "OFN_READONLY = &H1&",           "OFN_OVERWRITEPROMPT = &H2&",
        "OFN_HIDEREADONLY = &H4&",       "OFN_NOCHANGEDIR = &H8&",
        "OFN_SHOWHELP = &H10&",          "OFN_NOVALIDATE = &H100&",
        "OFN_ALLOWMULTISELECT = &H200&", "OFN_EXTENSIONDIFFERENT = &H400&",
        "OFN_PATHMUSTEXIST = &H800&",    "OFN_FILEMUSTEXIST = &H1000&",
        "OFN_CREATEPROMPT = &H2000&",    "OFN_SHAREAWARE = &H4000&",
        "OFN_NOREADONLYRETURN = &H8000&"};
    static const std::vector<std::string> color = {"CC_RGBINIT = &H1&", "CC_FULLOPEN = &H2&",
                                                   "CC_PREVENTFULLOPEN = &H4&",
                                                   "CC_SHOWHELP = &H8&"};
    // From &H10000 on the suffix can be left off, since a value that needs more than 16 bits is
    // not narrowed to an Integer.
    static const std::vector<std::string> font = {"CF_SCREENFONTS = &H1&",
                                                  "CF_PRINTERFONTS = &H2&",
                                                  "CF_BOTH = &H3&",
                                                  "CF_SHOWHELP = &H4&",
                                                  "CF_INITTOLOGFONTSTRUCT = &H40&",
                                                  "CF_USESTYLE = &H80&",
                                                  "CF_EFFECTS = &H100&",
                                                  "CF_APPLY = &H200&",
                                                  "CF_ANSIONLY = &H400&",
                                                  "CF_NOVECTORFONTS = &H800&",
                                                  "CF_NOSIMULATIONS = &H1000&",
                                                  "CF_LIMITSIZE = &H2000&",
                                                  "CF_FIXEDPITCHONLY = &H4000&",
                                                  "CF_WYSIWYG = &H8000& Or &H1& Or &H1&",
                                                  "CF_FORCEFONTEXIST = &H10000",
                                                  "CF_SCALABLEONLY = &H20000",
                                                  "CF_TTONLY = &H40000",
                                                  "CF_NOFACESEL = &H80000",
                                                  "CF_NOSTYLESEL = &H100000",
                                                  "CF_NOSIZESEL = &H200000"};
    static const std::vector<std::string> printer = {"PD_ALLPAGES = &H0&",
                                                     "PD_SELECTION = &H1&",
                                                     "PD_PAGENUMS = &H2&",
                                                     "PD_NOSELECTION = &H4&",
                                                     "PD_NOPAGENUMS = &H8&",
                                                     "PD_COLLATE = &H10&",
                                                     "PD_PRINTTOFILE = &H20&",
                                                     "PD_PRINTSETUP = &H40&",
                                                     "PD_NOWARNING = &H80&",
                                                     "PD_RETURNDC = &H100&",
                                                     "PD_RETURNIC = &H200&",
                                                     "PD_RETURNDEFAULT = &H400&",
                                                     "PD_SHOWHELP = &H800&",
                                                     "PD_USEDEVMODECOPIES = &H40000",
                                                     "PD_DISABLEPRINTTOFILE = &H80000",
                                                     "PD_HIDEPRINTTOFILE = &H100000"};
    // These values all lie below &H8000, so they read the same with or without a suffix.
    static const std::vector<std::string> help = {
        "HELP_CONTEXT = &H1",     "HELP_QUIT = &H2",         "HELP_INDEX = &H3",
        "HELP_CONTENTS = &H3",    "HELP_HELPONHELP = &H4",   "HELP_SETINDEX = &H5",
        "HELP_SETCONTENTS = &H5", "HELP_CONTEXTPOPUP = &H8", "HELP_FORCEFILE = &H9",
        "HELP_KEY = &H101",       "HELP_COMMAND = &H102",    "HELP_PARTIALKEY = &H105"};
    switch (type) {
    case DialogType::Open:
    case DialogType::SaveAs:
        return file;
    case DialogType::Color:
        return color;
    case DialogType::Font:
        return font;
    case DialogType::Printer:
        return printer;
    case DialogType::Help:
        return help;
    // None has no flags; it leaves the switch and gets the empty list.
    case DialogType::None:
        break;
    }
    return none;
}

// An entry without " = " comes back whole, because find then gives npos and substr runs to the
// end. The result is a view into the entry and must not outlive it.
std::string_view FlagName(std::string_view entry) {
    const std::size_t cut = entry.find(" = ");
    return entry.substr(0, cut);
}

std::string_view FlagValueText(std::string_view entry) {
    const std::size_t amp = entry.find('&');
    // The npos case needs its own branch, since substr(npos) would throw std::out_of_range.
    return amp == std::string_view::npos ? std::string_view() : entry.substr(amp);
}

// The prefix sets the base, digits are gathered up to the first that does not fit, and what
// follows them decides the width. "&H10&" gives 16, "&HFFFF" gives -1, "&HFFFF&" gives 65535 and
// "12abc" gives 12. Text without a leading number, or with an unknown letter after "&", gives 0.
std::int32_t BasicValueLiteral(std::string_view text) {
    text = TrimView(text);
    unsigned base = 10;
    std::size_t i = 0;
    if (text.size() >= 2 && text[0] == '&') {
        const char radix = UpperChar(text[1]);
        if (radix == 'H')
            base = 16;
        else if (radix == 'O')
            base = 8;
        else
            return 0;
        i = 2;
    }
    // Unsigned, so that digits past 32 bits wrap instead of overflowing.
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = UpperChar(text[i]);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // A digit too large for the base ends the number as any other character does: "&O18" gives
        // 1.
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    // The loop leaves i at the first character it did not use, so the suffix counts only directly
    // after the digits. In "&H8000& Or &H1& Or &H1&" reading ends there with 32768.
    const bool longSuffix = i < text.size() && text[i] == '&';
    // Narrowing to 16 bits extends the sign, which makes &H8000 -32768. Decimal text is exempt:
    // 40000 stays 40000.
    if (base != 10 && !longSuffix && value <= 0xFFFF)
        return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

// Keeps the order of the selection and the literals as written: OFN_READONLY and OFN_HIDEREADONLY
// give "&H1& Or &H4&".
std::string FlagsExpression(const std::vector<std::string>& selected) {
    std::string expression;
    for (const auto& entry : selected) {
        if (!expression.empty())
            expression += " Or ";
        expression += FlagValueText(entry);
    }
    return expression;
}

std::int32_t FlagTotal(const std::vector<std::string>& selected) {
    // Unsigned, so a sum past 32 bits wraps instead of overflowing. For values without common bits
    // the sum equals the generated Or expression: &H1& and &H4& give 5 both ways.
    std::uint32_t total = 0;
    for (const auto& entry : selected)
        total += static_cast<std::uint32_t>(BasicValueLiteral(FlagValueText(entry)));
    return static_cast<std::int32_t>(total);
}

// Assembles the source line by line from pieces the types share. In each branch the Action line
// follows the property lines, because setting Action is what opens the dialog.
std::string CommonDialogCode(const CommonDialogDesign& design) {
    std::string code;
    auto line = [&code](std::string_view text) {
        code += text;
        code += CrLf;
    };
    const std::string expression = FlagsExpression(design.selected);
    // With nothing selected no Flags line is written, and the control keeps the flags it has.
    const bool hasFlags = !TrimView(expression).empty();
    auto flagsLine = [&] {
        if (hasFlags)
            line("Me.CommonDialog1.Flags = " + expression);
    };
    const std::string title =
        "Me.CommonDialog1.DialogTitle = " + BasicStringLiteral(design.caption);
    // Shared by Open and Save As, which differ only in their Action and in the variable that Open
    // fills.
    auto fileLines = [&] {
        line(title);
        // Emptied before the dialog opens, so a file name from an earlier use is not taken for the
        // user's choice after a cancel.
        line("Me.CommonDialog1.Filename = \"\"");
        line("Me.CommonDialog1.Filter = " + BasicStringLiteral(design.filter));
        flagsLine();
    };

    switch (design.type) {
    case DialogType::Open:
        line("Dim strFileName As String");
        fileLines();
        line("Me.CommonDialog1.Action = 1");
        line("' If the user Canceled, Filename = \"\"");
        line("strFileName = Me.CommonDialog1.Filename");
        break;
    case DialogType::SaveAs:
        fileLines();
        line("Me.CommonDialog1.Action = 2");
        break;
    case DialogType::Color:
        line(title);
        flagsLine();
        line("Me.CommonDialog1.Action = 3");
        break;
    case DialogType::Font:
        line(title);
        // The font dialog needs screen or printer fonts named in Flags before it can list any, so
        // this type gets a default line when nothing is selected.
        if (hasFlags)
            flagsLine();
        else
            line("Me.CommonDialog1.Flags = &H1& Or &H2&");
        line("Me.CommonDialog1.Action = 4");
        break;
    case DialogType::Printer:
        line("Dim intCancelPrnt As Integer");
        line("intCancelPrnt = False");
        line(title);
        line("Me.CommonDialog1.Max = 32767");
        line("Me.CommonDialog1.Min = 1");
        // With CancelError on, a cancel raises error 32755. The generated code must therefore turn
        // on Resume Next before Action, test Err right after it, and only then restore normal
        // error handling.
        line("Me.CommonDialog1.CancelError = True");
        line("On Error Resume Next");
        flagsLine();
        line("Me.CommonDialog1.Action = 5");
        line("intCancelPrnt = IIf(Err = 32755, True, False)");
        line("On Error GoTo 0");
        break;
    case DialogType::Help:
        // For Help the caption field holds the help file's path, so it goes to App.HelpFile and
        // the title line is not used.
        line("App.HelpFile = " + BasicStringLiteral(design.caption));
        flagsLine();
        line("Me.CommonDialog1.Action = 6");
        break;
    case DialogType::None:
        break;
    }
    return code;
}

} // namespace tk
