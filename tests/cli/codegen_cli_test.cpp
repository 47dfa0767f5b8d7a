// tinkerly codegen: the options map onto the designers' choices and the code
// printed is the engine's byte for byte; bad choices are usage errors that
// name what is accepted.

#include <gtest/gtest.h>

#include <sstream>

#include "files/real_file_system.h"
#include "subcommands.h"
#include "support/case_table.h"

namespace tk::cli {

namespace {

// Keeps the exit code and the two output streams apart, so a test can demand that one stream is
// empty while it checks the other.
struct Outcome {
    int rc;
    std::string out, err;
};

// Runs the subcommand inside the test process with string streams in place of the console. The
// input stream is empty, so any read from it would meet the end at once. The texts are taken after
// the command has returned, when all output is there.
Outcome Codegen(Args args) {
    std::istringstream in;
    std::ostringstream out, err;
    RealFileSystem files;
    Io io{in, out, err, files};
    int rc = RunCodegen(io, std::move(args));
    return {rc, out.str(), err.str()};
}

// One successful command line with the exact text it must print, line ends included: generated
// code ends its lines with CR LF, the flag list with LF alone.
struct Case {
    const char* name;
    Args args;
    std::string out;
};
TK_NAMED_ROW(Case)

class CodegenOutput : public testing::TestWithParam<Case> {};

// Standard error must stay empty as well, so a command that prints the right code along with a
// warning still fails. On a bad exit code the error text is shown as the reason.
TEST_P(CodegenOutput, PrintsWhatTheDesignerPastes) {
    Outcome r = Codegen(GetParam().args);
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.err, "");
}

// The expected numbers and order follow from the options. In MsgBoxLinesEachEndedByEnter, 65 is 1
// for OK and Cancel plus 64 for the information icon, and the title " Q " is trimmed, while
// CommonDialogCaptionUntrimmed keeps its blanks. InputBoxTrimmedAndQuoted doubles the quotes
// inside a value, as Basic strings need. In CommonDialogOpenFlagsInListOrder the flag &H4& is
// given twice and before &H1&, yet is printed once and after it; ofn_readonly shows that case does
// not matter.
INSTANTIATE_TEST_SUITE_P(
    Designers, CodegenOutput,
    testing::Values(
        Case{"MsgBoxAsItOpens",
             {"msgbox"},
             "Dim sMsg as string\r\nsMsg = \"Type lines and press Enter for Multiline\"\r\n"
             "MsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n"},
        Case{"MsgBoxLinesEachEndedByEnter",
             {"msgbox", "--title", " Q ", "--line", "A", "--line", "", "--buttons", "okcancel",
              "--icon", "information", "--function"},
             "Dim sMsg as string\r\nDim iRV as integer\r\nsMsg = \"A\" & Chr(10)\r\n"
             "sMsg = sMsg & \"\"\r\niRV = MsgBox(sMsg, 65, \"Q\")\r\n\r\n"
             "If iRV = 1 Then\r\n   ' Ok Code goes here\r\nElse\r\n   ' Cancel code goes "
             "here\r\nEnd "
             "If\r\n"},
        Case{"MsgBoxMessageWithLfAndSystemModal",
             {"msgbox", "--message", "One\nTwo", "--icon", "question", "--system-modal",
              "--buttons", "YesNo"},
             "Dim sMsg as string\r\nsMsg = \"One\" & Chr(10)\r\nsMsg = sMsg & \"Two\"\r\n"
             "MsgBox sMsg, 4100, \"MsgBox Caption\"\r\n\r\n"},
        Case{"MsgBoxEmptyMessage",
             {"msgbox", "--message", ""},
             "Dim sMsg as string\r\nMsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n"},
        Case{"InputBoxAllEmpty",
             {"inputbox"},
             "Dim sRV As String\r\n\r\nsRV = InputBox(\"\", \"\", \"\")\r\n"},
        Case{"InputBoxTrimmedAndQuoted",
             {"inputbox", "--caption", " Sign In ", "--default", "\"x\"", "--prompt",
              "Name?\nFull "},
             "Dim sRV As String\r\n\r\nsRV = InputBox(\"Name?\" & Chr(10) & \"Full\", "
             "\"Sign In\", \"\"\"x\"\"\")\r\n"},
        Case{"CommonDialogNoTypeIsEmpty", {"commondialog", "--caption", "x"}, ""},
        Case{"CommonDialogOpenFlagsInListOrder",
             {"commondialog", "--type", "open", "--flag", "OFN_HIDEREADONLY", "--flag",
              "ofn_readonly", "--flag", "OFN_HIDEREADONLY", "--filter", "All Files (*.*)|*.*"},
             "Dim strFileName As String\r\nMe.CommonDialog1.DialogTitle = \"Open File\"\r\n"
             "Me.CommonDialog1.Filename = \"\"\r\nMe.CommonDialog1.Filter = \"All Files "
             "(*.*)|*.*\"\r\n"
             "Me.CommonDialog1.Flags = &H1& Or &H4&\r\nMe.CommonDialog1.Action = 1\r\n"
             "' If the user Canceled, Filename = \"\"\r\nstrFileName = "
             "Me.CommonDialog1.Filename\r\n"},
        Case{"CommonDialogCaptionUntrimmed",
             {"commondialog", "--type", "color", "--caption", " Pick ", "--flag", "CC_FULLOPEN"},
             "Me.CommonDialog1.DialogTitle = \" Pick \"\r\nMe.CommonDialog1.Flags = &H2&\r\n"
             "Me.CommonDialog1.Action = 3\r\n"},
        Case{"CommonDialogWysiwyg",
             {"commondialog", "--type", "font", "--flag", "CF_WYSIWYG"},
             "Me.CommonDialog1.DialogTitle = \"Font\"\r\nMe.CommonDialog1.Flags = &H8000& Or &H1& "
             "Or "
             "&H1&\r\nMe.CommonDialog1.Action = 4\r\n"},
        Case{"CommonDialogHelp",
             {"commondialog", "--type", "help"},
             "App.HelpFile = \"c:\\MyAppDir\\MyApp.hlp\"\r\nMe.CommonDialog1.Action = 6\r\n"},
        Case{"ListFlags",
             {"commondialog", "--list-flags", "color"},
             "CC_RGBINIT = &H1&\nCC_FULLOPEN = &H2&\nCC_PREVENTFULLOPEN = &H4&\nCC_SHOWHELP = "
             "&H8&\n"}),
    tk::test::RowName());

// A usage error has three marks here: exit code 2, nothing on standard output, and a message that
// says what was wrong.
TEST(CodegenUsage, BadChoicesExitTwoNamingTheAcceptedValues) {
    const struct {
        Args args;
        // A part of the message, not all of it. Several stop after the first accepted values, so
        // the end of those lists can change without touching this table.
        const char* says;
    } cases[] = {
        {{}, "msgbox, inputbox or commondialog"},
        {{"listbox"}, "unknown designer 'listbox' (accepted: msgbox, inputbox, commondialog)"},
        {{"msgbox", "--buttons", "maybe"},
         "(accepted: ok, okcancel, abortretryignore, yesnocancel, "
         "yesno, retrycancel)"},
        {{"msgbox", "--icon", "none"}, "unknown icon 'none' (accepted: stop, question,"},
        {{"msgbox", "--colour", "red"}, "unknown option '--colour' (accepted: --title,"},
        {{"msgbox", "--title"}, "--title needs a value"},
        {{"msgbox", "--title", "a", "--title", "b"}, "--title given twice"},
        {{"msgbox", "--line", "a", "--message", "b"}, "not both"},
        {{"inputbox", "stray"}, "unexpected argument 'stray'"},
        {{"commondialog", "--type", "file"}, "unknown type 'file' (accepted: open, saveas, color,"},
        {{"commondialog", "--type", "font", "--flag", "OFN_READONLY"},
         "unknown flag 'OFN_READONLY' for type font (accepted: CF_SCREENFONTS,"},
        {{"commondialog", "--flag", "OFN_READONLY"}, "--flag needs a --type"},
        {{"commondialog", "--list-flags", "printers"}, "unknown type 'printers'"},
        {{"commondialog", "--list-flags", "open", "--type", "open"}, "takes no other option"},
    };
    // The cases have no names, so the expected text is printed with a failure to tell which one it
    // was.
    for (const auto& c : cases) {
        Outcome r = Codegen(c.args);
        EXPECT_EQ(r.rc, 2) << c.says;
        // No partial code may be printed, since output sent to a file would then look like a
        // result.
        EXPECT_EQ(r.out, "") << c.says;
        // Prints the real message on failure, because the comparison itself would show nothing but
        // a position.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace tk::cli
