// The MsgBox designer's engine: the generated source byte for byte, the
// style number and the preview's message, over the designer's edge cases.

#include <gtest/gtest.h>

#include "codegen/basic_literal.h"
#include "codegen/msgbox_code.h"

namespace tk {
namespace {

// The defaults give the style 16, the value of the stop icon alone, because the Ok button set adds
// 0. That is the number in most rows below. The form is not set here, so these rows also rely on a
// new MsgBoxDesign being a statement.
MsgBoxDesign Statement(std::string message, std::string title = "Note", int buttons = msgbox::Ok,
                       int icon = msgbox::Stop) {
    MsgBoxDesign d;
    d.message = std::move(message);
    d.title = std::move(title);
    d.buttonSet = buttons;
    d.iconValue = icon;
    return d;
}

// The question icon adds 32 to the button set, so the Function rows run from 32 for Ok to 37 for
// RetryCancel.
MsgBoxDesign Function(int buttons, std::string message = "Go on?") {
    MsgBoxDesign d = Statement(std::move(message), "Ask", buttons, msgbox::Question);
    d.form = MsgBoxForm::Function;
    return d;
}

// The icon is set together with the modal value so that a row can choose one and show that it does
// not reach the style. The design is taken by value, so the caller's copy is not changed.
MsgBoxDesign Modal(MsgBoxDesign d, int icon) {
    d.modalValue = msgbox::SystemModal;
    d.iconValue = icon;
    return d;
}

struct CodeCase {
    // This becomes part of the test's name through the lambda that closes each table. GoogleTest
    // needs such names to be unique within a table and free of blanks and punctuation.
    const char* name;
    MsgBoxDesign design;
    std::string code;
};

// Each statement starts with this line, even for an empty message, where no assignment to sMsg
// follows.
const std::string kHeader = "Dim sMsg as string\r\n";
// The function form needs a second variable for the button that MsgBox returns.
const std::string kFunctionHeader = "Dim sMsg as string\r\nDim iRV as integer\r\n";

class MsgBoxCodeTable : public testing::TestWithParam<CodeCase> {};

TEST_P(MsgBoxCodeTable, GeneratesTheSource) {
    // Comparing the whole text also pins the empty line that follows the MsgBox call in both
    // forms.
    EXPECT_EQ(MsgBoxCode(GetParam().design), GetParam().code);
}

// Each message line becomes one assignment, and every line but the last gets "& Chr(10)". For "A",
// an empty line and "B" that makes three assignments, the middle one appending empty quotes, while
// a CR LF at the very end starts no further line. The style is a sum: RetryCancel 5 + Information
// 64 = 69. With system modal it is 4096 + YesNo 4 = 4100, and the 48 of the exclamation icon is
// left out.
INSTANTIATE_TEST_SUITE_P(
    Statement, MsgBoxCodeTable,
    testing::Values(
        CodeCase{"TwoLines", Statement("Hello\r\nWorld", "Note", msgbox::Ok, msgbox::Exclamation),
                 kHeader + "sMsg = \"Hello\" & Chr(10)\r\nsMsg = sMsg & \"World\"\r\nMsgBox sMsg, "
                           "48, \"Note\"\r\n\r\n"},
        CodeCase{"OneLineHasNoLineFeed", Statement("Hello"),
                 kHeader + "sMsg = \"Hello\"\r\nMsgBox sMsg, 16, \"Note\"\r\n\r\n"},
        CodeCase{"FinalLineEndAddsNoLine", Statement("Type here\r\n"),
                 kHeader + "sMsg = \"Type here\"\r\nMsgBox sMsg, 16, \"Note\"\r\n\r\n"},
        CodeCase{
            "EmptyMiddleLineAppendsEmptyQuotes", Statement("A\r\n\r\nB"),
            kHeader +
                "sMsg = \"A\" & Chr(10)\r\nsMsg = sMsg & \"\" & Chr(10)\r\nsMsg = sMsg & \"B\"\r\n"
                "MsgBox sMsg, 16, \"Note\"\r\n\r\n"},
        CodeCase{"SingleCharacter", Statement("x"),
                 kHeader + "sMsg = \"x\"\r\nMsgBox sMsg, 16, \"Note\"\r\n\r\n"},
        CodeCase{"SingleCharacters", Statement("x\r\ny"),
                 kHeader + "sMsg = \"x\" & Chr(10)\r\nsMsg = sMsg & \"y\"\r\nMsgBox sMsg, 16, "
                           "\"Note\"\r\n\r\n"},
        CodeCase{"EmptyMessageHasNoAssignment", Statement(""),
                 kHeader + "MsgBox sMsg, 16, \"Note\"\r\n\r\n"},
        CodeCase{"EmptyTitleGivesEmptyQuotes", Statement("Hi", ""),
                 kHeader + "sMsg = \"Hi\"\r\nMsgBox sMsg, 16, \"\"\r\n\r\n"},
        CodeCase{"TitleIsTrimmedMessageIsNot", Statement("  Hi  ", "  My Title  "),
                 kHeader + "sMsg = \"  Hi  \"\r\nMsgBox sMsg, 16, \"My Title\"\r\n\r\n"},
        // A quote typed in a text must not end the literal early.
        CodeCase{"QuotesAreDoubled", Statement("Say \"hi\"", "\"Q\""),
                 kHeader + "sMsg = \"Say \"\"hi\"\"\"\r\nMsgBox sMsg, 16, \"\"\"Q\"\"\"\r\n\r\n"},
        CodeCase{"ButtonsAndIconAddUp",
                 Statement("Hi", "T", msgbox::RetryCancel, msgbox::Information),
                 kHeader + "sMsg = \"Hi\"\r\nMsgBox sMsg, 69, \"T\"\r\n\r\n"},
        CodeCase{"SystemModalLeavesTheIconOut",
                 Modal(Statement("Hi", "T", msgbox::YesNo), msgbox::Exclamation),
                 kHeader + "sMsg = \"Hi\"\r\nMsgBox sMsg, 4100, \"T\"\r\n\r\n"},
        CodeCase{"HighBytesPassUnchanged", Statement("Caf\xE9", "\xA9"),
                 kHeader + "sMsg = \"Caf\xE9\"\r\nMsgBox sMsg, 16, \"\xA9\"\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The assignment for the default message of Function(), shared by the rows that do not give a
// message of their own.
const std::string kAsk = "sMsg = \"Go on?\"\r\n";

// The If compares iRV with the numbers MsgBox returns: 1 for Ok, 3 for Abort, 4 for Retry, 6 for
// Yes and 7 for No. Two buttons need one comparison and three need two, as what remains falls to
// Else. A box with only Ok has nothing to decide, so its code ends after the empty line.
INSTANTIATE_TEST_SUITE_P(
    Function, MsgBoxCodeTable,
    testing::Values(
        CodeCase{"OkOnlyEndsAfterTheEmptyLine", Function(msgbox::Ok),
                 kFunctionHeader + kAsk + "iRV = MsgBox(sMsg, 32, \"Ask\")\r\n\r\n"},
        CodeCase{"OkCancel", Function(msgbox::OkCancel),
                 kFunctionHeader + kAsk +
                     "iRV = MsgBox(sMsg, 33, \"Ask\")\r\n\r\n"
                     "If iRV = 1 Then\r\n   ' Ok Code goes here\r\nElse\r\n   ' Cancel code goes "
                     "here\r\nEnd If\r\n"},
        CodeCase{
            "AbortRetryIgnore", Function(msgbox::AbortRetryIgnore),
            kFunctionHeader + kAsk +
                "iRV = MsgBox(sMsg, 34, \"Ask\")\r\n\r\n"
                "If iRV = 3 Then\r\n   ' Abort Code goes here\r\nElseIf iRV = 4 Then\r\n"
                "   ' Retry code goes here\r\nElse\r\n   ' Cancel code goes here\r\nEnd If\r\n"},
        CodeCase{"YesNoCancel", Function(msgbox::YesNoCancel),
                 kFunctionHeader + kAsk +
                     "iRV = MsgBox(sMsg, 35, \"Ask\")\r\n\r\n"
                     "If iRV = 6 Then\r\n   ' Yes Code goes here\r\nElseIf iRV = 7 Then\r\n"
                     "   ' No code goes here\r\nElse\r\n   ' Cancel code goes here\r\nEnd If\r\n"},
        CodeCase{"YesNo", Function(msgbox::YesNo),
                 kFunctionHeader + kAsk +
                     "iRV = MsgBox(sMsg, 36, \"Ask\")\r\n\r\n"
                     "If iRV = 6 Then\r\n   ' Yes Code goes here\r\nElse\r\n   ' No code goes "
                     "here\r\nEnd If\r\n"},
        CodeCase{"RetryCancel", Function(msgbox::RetryCancel),
                 kFunctionHeader + kAsk +
                     "iRV = MsgBox(sMsg, 37, \"Ask\")\r\n\r\n"
                     "If iRV = 4 Then\r\n   ' Retry Code goes here\r\nElse\r\n   ' Cancel code "
                     "goes here\r\nEnd If\r\n"},
        CodeCase{"ModalTwoLines", Modal(Function(msgbox::YesNo, "One\r\nTwo\r\n"), msgbox::NoIcon),
                 kFunctionHeader + "sMsg = \"One\" & Chr(10)\r\nsMsg = sMsg & \"Two\"\r\n"
                                   "iRV = MsgBox(sMsg, 4100, \"Ask\")\r\n\r\n"
                                   "If iRV = 6 Then\r\n   ' Yes Code goes here\r\nElse\r\n   ' No "
                                   "code goes here\r\nEnd If\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MsgBoxStyle, IconCountsOnlyWhenNotModal) {
    // Not modal, the style is buttons plus icon: 3 + 64 = 67. Modal, it is 4096 plus buttons,
    // whatever the icon: RetryCancel gives 4096 + 5 = 4101 with the exclamation icon chosen.
    const struct {
        int buttons, icon, modal, style;
    } cases[] = {
        {msgbox::Ok, msgbox::Stop, msgbox::NotModal, 16},
        {msgbox::YesNoCancel, msgbox::Information, msgbox::NotModal, 67},
        {msgbox::YesNo, msgbox::NoIcon, msgbox::SystemModal, 4100},
        {msgbox::YesNo, msgbox::Question, msgbox::SystemModal,
         4100}, // an icon clicked after checking
        {msgbox::RetryCancel, msgbox::Exclamation, msgbox::SystemModal, 4101},
    };
    for (const auto& c : cases) {
        // A new design for every row, so no value carries over from the row before.
        MsgBoxDesign d;
        d.buttonSet = c.buttons;
        d.iconValue = c.icon;
        d.modalValue = c.modal;
        EXPECT_EQ(MsgBoxStyle(d), c.style) << c.buttons << " " << c.icon << " " << c.modal;
    }
}

TEST(MsgBoxPreviewText, JoinsTheLinesWithCrLf) {
    // The preview follows the same line rule as the generated code: one CR LF at the end is
    // dropped and an empty line in the middle is kept. Only the separator differs, CR LF here and
    // Chr(10) in the code.
    EXPECT_EQ(MsgBoxPreviewText("Hello\r\nWorld"), "Hello\r\nWorld");
    EXPECT_EQ(MsgBoxPreviewText("Type lines\r\n"), "Type lines");
    EXPECT_EQ(MsgBoxPreviewText("A\r\n\r\nB\r\n"), "A\r\n\r\nB");
    EXPECT_EQ(MsgBoxPreviewText("x"), "x");
    EXPECT_EQ(MsgBoxPreviewText(""), "");
}

TEST(BasicStringLiteral, QuotesAndDoublesQuotes) {
    EXPECT_EQ(BasicStringLiteral(""), "\"\"");
    EXPECT_EQ(BasicStringLiteral("a b"), "\"a b\"");
    // A single quote turns into four: the outer pair plus the typed one doubled.
    EXPECT_EQ(BasicStringLiteral("\""), "\"\"\"\"");
    // Quotes that are already in pairs get no special treatment. Each one is doubled, so two
    // become four between x and y.
    EXPECT_EQ(BasicStringLiteral("x\"\"y"), "\"x\"\"\"\"y\"");
}

} // namespace
} // namespace tk
