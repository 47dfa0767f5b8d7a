// The Common Dialog designer's engine: the entries, how selected flags read
// as code and as a number, and the generated source per type.

#include <gtest/gtest.h>

#include "codegen/common_dialog_code.h"
#include "support/case_table.h"

namespace tk {
namespace {

// The selected entries, given by name, in list order as the list holds them.
std::vector<std::string> Pick(DialogType type, std::initializer_list<std::string_view> names) {
    std::vector<std::string> selected;
    // The list is the outer loop, so the result follows the order of FlagEntries and not the order
    // in which the names are given. The expected code and expressions below depend on that order.
    for (const auto& entry : FlagEntries(type))
        for (auto name : names)
            if (FlagName(entry) == name)
                selected.push_back(entry);
    // A misspelled name matches no entry and would just drop out of the selection. Comparing the
    // counts reports it here, and not as a puzzling difference in the generated code. Pick also
    // runs while the parameter table is built, outside a test body.
    EXPECT_EQ(selected.size(), names.size()) << "a name is not an entry of the type";
    return selected;
}

// The filter comes last so that the many designs without one can leave it out, and a design
// without flags needs only a type and a caption.
CommonDialogDesign Design(DialogType type, std::string caption,
                          std::vector<std::string> selected = {}, std::string filter = "") {
    // The braces fill the members by position, with the filter before the selected entries, which
    // is not the order of the parameters. A new or moved member of CommonDialogDesign has to be
    // matched here.
    return {type, std::move(caption), std::move(filter), std::move(selected)};
}

TEST(CommonDialogEntries, EveryTypeHasItsListInOrder) {
    // None has an empty list, which is why Pick(DialogType::None, {}) in the table below passes
    // its count check with 0 on both sides.
    EXPECT_TRUE(FlagEntries(DialogType::None).empty());
    EXPECT_EQ(FlagEntries(DialogType::Open), FlagEntries(DialogType::SaveAs));
    const struct {
        DialogType type;
        std::size_t count;
        const char* first;
        const char* last;
    } lists[] = {
        {DialogType::Open, 13, "OFN_READONLY = &H1&", "OFN_NOREADONLYRETURN = &H8000&"},
        {DialogType::Color, 4, "CC_RGBINIT = &H1&", "CC_SHOWHELP = &H8&"},
        {DialogType::Font, 20, "CF_SCREENFONTS = &H1&", "CF_NOSIZESEL = &H200000"},
        {DialogType::Printer, 16, "PD_ALLPAGES = &H0&", "PD_HIDEPRINTTOFILE = &H100000"},
        {DialogType::Help, 12, "HELP_CONTEXT = &H1", "HELP_PARTIALKEY = &H105"},
    };
    // The count is asserted before the ends are read, because front() and back() of an empty list
    // are undefined. A wrong count therefore ends the whole test, while a wrong first or last
    // entry lets the remaining types be checked.
    for (const auto& l : lists) {
        const auto& entries = FlagEntries(l.type);
        ASSERT_EQ(entries.size(), l.count) << l.first;
        EXPECT_EQ(entries.front(), l.first);
        EXPECT_EQ(entries.back(), l.last);
    }
    // The count and the two ends would not notice a change inside a list, so two neighbours in the
    // middle are pinned as well. Entry 13 is the awkward one: its value is an expression of three
    // operands that must stay together as one entry.
    EXPECT_EQ(FlagEntries(DialogType::Font)[13], "CF_WYSIWYG = &H8000& Or &H1& Or &H1&");
    EXPECT_EQ(FlagEntries(DialogType::Font)[14], "CF_FORCEFONTEXIST = &H10000");

    ASSERT_EQ(DialogFilters().size(), 10u);
    EXPECT_EQ(DialogFilters().front(), "All Files (*.*)|*.*");
    EXPECT_EQ(DialogFilters().back(), "Combo Files (*.EXE)|*.exe;(*.ico)|*.ico");
}

TEST(CommonDialogEntries, ValueTextStartsAtTheFirstAmpersand) {
    // The search goes for the first ampersand and keeps the rest of the entry, so the closing "&"
    // of a value and the later "Or" operands survive. FlagName takes the part before " = ", and
    // the separator belongs to neither result.
    EXPECT_EQ(FlagValueText("OFN_READONLY = &H1&"), "&H1&");
    EXPECT_EQ(FlagValueText("CF_WYSIWYG = &H8000& Or &H1& Or &H1&"), "&H8000& Or &H1& Or &H1&");
    EXPECT_EQ(FlagValueText("HELP_KEY = &H101"), "&H101");
    EXPECT_EQ(FlagName("HELP_KEY = &H101"), "HELP_KEY");
}

TEST(BasicValueLiteral, ReadsAsBasicReadsAValue) {
    // Reading takes the longest valid start of the text and ignores the rest: "42x" gives 42, and
    // a prefix without a valid digit, as in "&HG", gives 0. Upper and lower case are alike, so
    // "&h1f" is 1 * 16 + 15 = 31, and "&O17" is octal, 1 * 8 + 7 = 15. A closing "&" makes the
    // value a Long, so "&HFFFF&" stays 65535. Without it "&H8000" is read as 16 bits with a sign,
    // 32768 - 65536 = -32768.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"&H1&", 1},
        {"&H8000& Or &H1& Or &H1&", 32768}, // stops at the blank
        {"&H200000", 0x200000},
        {"&h1f", 31},
        {"&H8000", -32768}, // four digits without "&" are an Integer
        {"&HFFFF&", 65535},
        {"&O17", 15},
        {"&H", 0},
        {"&HG", 0},
        {"42x", 42},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BasicValueLiteral(c.text), c.value) << c.text;
}

TEST(FlagTotal, AddsTheValuesEvenWhenTheyCoincide) {
    EXPECT_EQ(FlagTotal({}), 0);
    // 1 + 4 = 5. These two values share no bit, so a sum and a bitwise Or would agree here.
    EXPECT_EQ(FlagTotal(Pick(DialogType::Open, {"OFN_READONLY", "OFN_HIDEREADONLY"})), 5);
    // Both entries have the value 3, so the sum is 6 where a bitwise Or would give 3. This is the
    // case that tells the two apart.
    EXPECT_EQ(FlagTotal(Pick(DialogType::Help, {"HELP_INDEX", "HELP_CONTENTS"})), 6);
    // The value text is "&H8000& Or &H1& Or &H1&", but BasicValueLiteral stops at the first blank,
    // so only &H8000& = 32768 is counted.
    EXPECT_EQ(FlagTotal(Pick(DialogType::Font, {"CF_WYSIWYG"})), 32768);
    EXPECT_EQ(FlagTotal(Pick(DialogType::Font, {"CF_BOTH", "CF_WYSIWYG", "CF_NOSIZESEL"})),
              3 + 32768 + 0x200000);
    // 0xFF1F has thirteen bits set, as many as the list has entries, so each entry adds a bit of
    // its own.
    EXPECT_EQ(FlagTotal(FlagEntries(DialogType::Open)), 0xFF1F);
}

TEST(FlagsExpression, JoinsTheValueTextsByOr) {
    // An empty selection gives an empty text with no stray "Or". The ColorWithoutFlags row below
    // shows that the Flags line is then left out.
    EXPECT_EQ(FlagsExpression({}), "");
    EXPECT_EQ(FlagsExpression(Pick(DialogType::Open, {"OFN_READONLY", "OFN_HIDEREADONLY"})),
              "&H1& Or &H4&");
    // Value texts are copied whole, so CF_WYSIWYG brings its own two "Or" into the result.
    // FlagTotal counts only the first operand of the same entry, so the number and the expression
    // can differ.
    EXPECT_EQ(FlagsExpression(Pick(DialogType::Font, {"CF_WYSIWYG", "CF_TTONLY"})),
              "&H8000& Or &H1& Or &H1& Or &H40000");
}

TEST(DialogTypes, WhatChoosingEachDoes) {
    // The six are the values of DialogType other than None, for which the lookup at the end gives
    // a null pointer.
    ASSERT_EQ(DialogTypes().size(), 6u);
    const DialogTypeInfo* help = DialogTypeOf(DialogType::Help);
    ASSERT_NE(help, nullptr);
    // In a Windows control label a single "&" marks the access key, so it takes two to show one.
    EXPECT_STREQ(help->label, "Help File Path && FileName");
    // For Help the caption is a path and not a window title: the generated code assigns it to
    // App.HelpFile, as the Help rows below show.
    EXPECT_STREQ(help->caption, "c:\\MyAppDir\\MyApp.hlp");
    EXPECT_FALSE(help->filterEnabled);
    EXPECT_STREQ(DialogTypeOf(DialogType::Printer)->caption, "Print Setup");
    EXPECT_TRUE(DialogTypeOf(DialogType::SaveAs)->filterEnabled);
    EXPECT_EQ(DialogTypeOf(DialogType::None), nullptr);
}

struct CodeCase {
    const char* name;
    CommonDialogDesign design;
    // The complete expected source with CR LF after every line, or an empty text where nothing is
    // generated.
    std::string code;
};
TK_NAMED_ROW(CodeCase)

class CommonDialogCodeTable : public testing::TestWithParam<CodeCase> {};

TEST_P(CommonDialogCodeTable, GeneratesTheSource) {
    // The whole text is compared, so the order of the lines, the blanks and the last CR LF all
    // count. Code that uses the generated source as it stands depends on them.
    EXPECT_EQ(CommonDialogCode(GetParam().design), GetParam().code);
}

// The lines that close the code for Open. They follow the Flags line when flags are selected and
// the Filter line when none are, so both Open rows share them.
const std::string kOpenEnd = "Me.CommonDialog1.Action = 1\r\n' If the user Canceled, Filename = "
                             "\"\"\r\nstrFileName = Me.CommonDialog1.Filename\r\n";

// Action runs from 1 for Open to 6 for Help. Filename and Filter lines appear only for Open and
// SaveAs, and no selection means no Flags line, except for Font, which then gets &H1& Or &H2&. In
// the Printer row the order matters: CancelError makes a canceled dialog raise an error, so On
// Error Resume Next must come before Action, and Err must be read before On Error GoTo 0 clears
// it.
INSTANTIATE_TEST_SUITE_P(
    Types, CommonDialogCodeTable,
    testing::Values(
        CodeCase{
            "NoTypeIsEmpty",
            Design(DialogType::None, "Open", Pick(DialogType::None, {}), "All Files (*.*)|*.*"),
            ""},
        CodeCase{"OpenWithTwoFlags",
                 Design(DialogType::Open, "Open File",
                        Pick(DialogType::Open, {"OFN_READONLY", "OFN_HIDEREADONLY"}),
                        "All Files (*.*)|*.*"),
                 "Dim strFileName As String\r\nMe.CommonDialog1.DialogTitle = \"Open File\"\r\n"
                 "Me.CommonDialog1.Filename = \"\"\r\nMe.CommonDialog1.Filter = \"All Files "
                 "(*.*)|*.*\"\r\n"
                 "Me.CommonDialog1.Flags = &H1& Or &H4&\r\n" +
                     kOpenEnd},
        // Caption and filter keep their blanks; empty ones give empty quotes.
        CodeCase{"OpenUntrimmedEmptyFilterNoFlags", Design(DialogType::Open, "  Pick  "),
                 "Dim strFileName As String\r\nMe.CommonDialog1.DialogTitle = \"  Pick  \"\r\n"
                 "Me.CommonDialog1.Filename = \"\"\r\nMe.CommonDialog1.Filter = \"\"\r\n" +
                     kOpenEnd},
        CodeCase{
            "SaveAsHasNoFileNameVariable",
            Design(DialogType::SaveAs, "Save As", Pick(DialogType::SaveAs, {"OFN_OVERWRITEPROMPT"}),
                   "BAS Files (*.BAS)|*.bas"),
            "Me.CommonDialog1.DialogTitle = \"Save As\"\r\nMe.CommonDialog1.Filename = \"\"\r\n"
            "Me.CommonDialog1.Filter = \"BAS Files (*.BAS)|*.bas\"\r\nMe.CommonDialog1.Flags = "
            "&H2&\r\n"
            "Me.CommonDialog1.Action = 2\r\n"},
        CodeCase{"ColorWithoutFlags", Design(DialogType::Color, "Color"),
                 "Me.CommonDialog1.DialogTitle = \"Color\"\r\nMe.CommonDialog1.Action = 3\r\n"},
        CodeCase{
            "FontDefaultFlags", Design(DialogType::Font, "Font"),
            "Me.CommonDialog1.DialogTitle = \"Font\"\r\nMe.CommonDialog1.Flags = &H1& Or &H2&\r\n"
            "Me.CommonDialog1.Action = 4\r\n"},
        CodeCase{"FontWysiwygWholeExpression",
                 Design(DialogType::Font, "Font", Pick(DialogType::Font, {"CF_WYSIWYG"})),
                 "Me.CommonDialog1.DialogTitle = \"Font\"\r\nMe.CommonDialog1.Flags = &H8000& Or "
                 "&H1& Or &H1&\r\n"
                 "Me.CommonDialog1.Action = 4\r\n"},
        CodeCase{
            "Printer",
            Design(DialogType::Printer, "Print Setup",
                   Pick(DialogType::Printer, {"PD_ALLPAGES", "PD_COLLATE"})),
            "Dim intCancelPrnt As Integer\r\nintCancelPrnt = False\r\n"
            "Me.CommonDialog1.DialogTitle = \"Print Setup\"\r\nMe.CommonDialog1.Max = 32767\r\n"
            "Me.CommonDialog1.Min = 1\r\nMe.CommonDialog1.CancelError = True\r\nOn Error Resume "
            "Next\r\n"
            "Me.CommonDialog1.Flags = &H0& Or &H10&\r\nMe.CommonDialog1.Action = 5\r\n"
            "intCancelPrnt = IIf(Err = 32755, True, False)\r\nOn Error GoTo 0\r\n"},
        CodeCase{"HelpWithoutFlagsIsTwoLines", Design(DialogType::Help, "c:\\MyAppDir\\MyApp.hlp"),
                 "App.HelpFile = \"c:\\MyAppDir\\MyApp.hlp\"\r\nMe.CommonDialog1.Action = 6\r\n"},
        CodeCase{"HelpSameValueTwice",
                 Design(DialogType::Help, "a.hlp",
                        Pick(DialogType::Help, {"HELP_INDEX", "HELP_CONTENTS"})),
                 "App.HelpFile = \"a.hlp\"\r\nMe.CommonDialog1.Flags = &H3 Or "
                 "&H3\r\nMe.CommonDialog1.Action = 6\r\n"},
        // A typed quote must not end the literal early.
        CodeCase{
            "QuotesDoubled", Design(DialogType::SaveAs, "Say \"x\"", {}, "A \"q\"|*.q"),
            "Me.CommonDialog1.DialogTitle = \"Say \"\"x\"\"\"\r\nMe.CommonDialog1.Filename = "
            "\"\"\r\n"
            "Me.CommonDialog1.Filter = \"A \"\"q\"\"|*.q\"\r\nMe.CommonDialog1.Action = 2\r\n"}),
    test::RowName());

} // namespace
} // namespace tk
