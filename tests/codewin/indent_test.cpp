// Indent: one row per level rule, each on the lines that show it.

#include "codewin/indent_rules.h"
#include "codewin/text_commands.h"
#include "text/blank.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include "support/verify_stable.h"
#include <vector>

using namespace tk;

namespace {

// One expected output line, with the indentation held apart from the text so that a row shows the
// column as a number. Render joins the two again. An empty line is {0, ""}, which differs from {3,
// ""}, a line holding only three blanks.
struct Out {
    // An absolute count of blanks, not a level: at width 3 the second level is written 6. It must
    // not be negative, because Render passes it to the std::string constructor as an unsigned
    // length.
    int blanks;
    // Compared byte for byte and given without its CR LF. Trailing blanks count, as in the "x " of
    // the tab row.
    std::string text;
};

// An aggregate filled by position. The last two members have defaults, so most rows stop after the
// expected lines; a row that sets notStable has to spell out the width first, even when it is the
// usual 3.
struct IndentCase {
    // Also serves as the googletest parameter name, so it must be unique among the rows and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> lines; // joined by CR LF, the last without one
    std::vector<Out> expected;
    // Blanks per level, handed to IndentText. With 3, a line two levels in starts after 6 blanks;
    // with 0 every level falls on column one.
    int width = 3;
    // Why indenting the output again moves a line, where the rules say so.
    const char* notStable = nullptr;
};

// Failures name the row rather than dumping its bytes.
TK_NAMED_ROW(IndentCase)

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Writing the separator before each line but the first leaves the last line open: {"x =
        // 1", "y = 2"} becomes "x = 1\r\ny = 2". The table therefore feeds IndentText a text with
        // no final CR LF, and the IndentEnds test covers inputs that have one.
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Unlike Join, this ends the last line too, because IndentText closes its output with CR LF. {{0,
// "Sub A()"}, {3, "x"}} gives "Sub A()\r\n   x\r\n".
std::string Render(const std::vector<Out>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += std::string(line.blanks, ' ') + line.text + "\r\n";
    return text;
}

// Carries no state; it only binds the row type. TEST_P and the instantiation below both refer to
// it by this name.
class Indent : public ::testing::TestWithParam<IndentCase> {};

TEST_P(Indent, Table) {
    const auto& c = GetParam();
    // Comparing the whole text at once also catches a lost or added line end, which a comparison
    // of the lines alone could miss.
    EXPECT_EQ(IndentText(Join(c.lines), c.width), Render(c.expected));
    // A row that gives a reason skips the stability check but still has its exact output compared
    // above. The reason is only tested for being present and is not printed.
    if (!c.notStable) {
        // The lambda fixes the row's width, so each run of the indenter uses the same one. It
        // starts from the raw input lines, not from the expected output.
        EXPECT_TRUE(test::VerifyStable([&](std::string_view t) { return IndentText(t, c.width); },
                                       Join(c.lines)));
    }
}

// Text that does not begin with a procedure header starts at level one, hence the many rows whose
// first line has 3 blanks. A block opener is written at the current level and raises the next
// line; a closer steps out before it is written. The level may go below zero: in
// negative_level_kept_until_reset it runs 1, 0, -1, so the If is written at column one and its x
// lands on level 0, not 1. Select Case takes two levels, 3 to 6 to 9, and End Select gives both
// back.
INSTANTIATE_TEST_SUITE_P(
    Rules, Indent,
    ::testing::Values(
        IndentCase{"sub_if_else_end_if",
                   {"Sub A()", "If x Then", "y = 1", "Else", "y = 2", "End If", "End Sub"},
                   {{0, "Sub A()"},
                    {3, "If x Then"},
                    {6, "y = 1"},
                    {3, "Else"},
                    {6, "y = 2"},
                    {3, "End If"},
                    {0, "End Sub"}}},
        IndentCase{"selection_inside_a_procedure_starts_one_level_in",
                   {"x = 1", "y = 2"},
                   {{3, "x = 1"}, {3, "y = 2"}}},
        IndentCase{"leading_blanks_before_sub_still_start_at_zero",
                   {"   Sub A()", "x"},
                   {{0, "Sub A()"}, {3, "x"}}},
        IndentCase{"text_beginning_func_starts_at_zero",
                   {"Functional = 1", "x"},
                   {{0, "Functional = 1"}, {3, "x"}}},
        IndentCase{"one_line_if_keeps_the_level",
                   {"If x Then y = 1", "z = 2"},
                   {{3, "If x Then y = 1"}, {3, "z = 2"}}},
        IndentCase{"if_then_comment_opens_a_block",
                   {"If x Then ' why", "y = 1", "End If"},
                   {{3, "If x Then ' why"}, {6, "y = 1"}, {3, "End If"}}},
        IndentCase{"if_without_then_opens_a_block",
                   {"If a And _", "b Then", "y = 1", "End If"},
                   {{3, "If a And _"}, {6, "b Then"}, {6, "y = 1"}, {3, "End If"}}},
        IndentCase{"then_inside_a_word_is_not_then",
                   {"If xThen = 1 Then", "y", "End If"},
                   {{3, "If xThen = 1 Then"}, {6, "y"}, {3, "End If"}}},
        IndentCase{"character_after_then_goes_with_it",
                   {"If x Then'note", "y"},
                   {{3, "If x Then'note"}, {3, "y"}}},
        IndentCase{"elseif_steps_out_and_back",
                   {"If a Then", "x", "ElseIf b Then", "y", "End If"},
                   {{3, "If a Then"}, {6, "x"}, {3, "ElseIf b Then"}, {6, "y"}, {3, "End If"}}},
        IndentCase{
            "hash_if_opens_and_hash_else_is_ordinary",
            {"#If Win16 Then", "x", "#Else", "y", "#End If", "z"},
            {{3, "#If Win16 Then"}, {6, "x"}, {6, "#Else"}, {6, "y"}, {3, "#End If"}, {3, "z"}}},
        IndentCase{"select_case_levels",
                   {"Select Case x", "Case 1", "a", "Case Else", "b", "End Select", "c"},
                   {{3, "Select Case x"},
                    {6, "Case 1"},
                    {9, "a"},
                    {6, "Case Else"},
                    {9, "b"},
                    {3, "End Select"},
                    {3, "c"}}},
        IndentCase{"nested_select_rearms_for_its_first_case",
                   {"Select Case x", "Case 1", "Select Case y", "Case 2", "a", "Case 3", "b",
                    "End Select", "Case 4", "c", "End Select"},
                   {{3, "Select Case x"},
                    {6, "Case 1"},
                    {9, "Select Case y"},
                    {12, "Case 2"},
                    {15, "a"},
                    {12, "Case 3"},
                    {15, "b"},
                    {9, "End Select"},
                    {6, "Case 4"},
                    {9, "c"},
                    {3, "End Select"}}},
        IndentCase{"first_case_of_a_selection_opens",
                   {"Case 1", "a", "Case 2", "b"},
                   {{3, "Case 1"}, {6, "a"}, {3, "Case 2"}, {6, "b"}}},
        IndentCase{"for_next",
                   {"For i = 1 To 3", "x", "Next i", "For j = 1 To 2", "y", "Next", "Nexti = 1"},
                   {{3, "For i = 1 To 3"},
                    {6, "x"},
                    {3, "Next i"},
                    {3, "For j = 1 To 2"},
                    {6, "y"},
                    {3, "Next"},
                    {3, "Nexti = 1"}}},
        IndentCase{"while_wend",
                   {"While x", "y", "Wend", "While z", "Wend ' done", "Wendy = 1"},
                   {{3, "While x"},
                    {6, "y"},
                    {3, "Wend"},
                    {3, "While z"},
                    {3, "Wend ' done"},
                    {3, "Wendy = 1"}}},
        IndentCase{"with_end_with",
                   {"With f", ".x = 1", "End With"},
                   {{3, "With f"}, {6, ".x = 1"}, {3, "End With"}}},
        IndentCase{"do_while_and_loop",
                   {"Do While x", "y", "Loop"},
                   {{3, "Do While x"}, {6, "y"}, {3, "Loop"}}},
        IndentCase{"do_until_and_loop_while",
                   {"Do Until x", "y", "Loop While z"},
                   {{3, "Do Until x"}, {6, "y"}, {3, "Loop While z"}}},
        IndentCase{"doevents_is_not_do", {"DoEvents", "x"}, {{3, "DoEvents"}, {3, "x"}}},
        IndentCase{"loop_until_is_ordinary",
                   {"Do", "x", "Loop Until y", "z"},
                   {{3, "Do"}, {6, "x"}, {6, "Loop Until y"}, {6, "z"}}},
        IndentCase{"loop_with_more_after_it_is_ordinary",
                   {"Do", "Loop ' again", "z"},
                   {{3, "Do"}, {6, "Loop ' again"}, {6, "z"}}},
        IndentCase{"procedure_headers_reset_to_zero",
                   {"If a Then", "Private Function F()", "x", "End Function", "Public Sub G()", "y",
                    "End Sub", "Function H()", "Static Sub S()", "Static Public Function T()", "z"},
                   {{3, "If a Then"},
                    {0, "Private Function F()"},
                    {3, "x"},
                    {0, "End Function"},
                    {0, "Public Sub G()"},
                    {3, "y"},
                    {0, "End Sub"},
                    {0, "Function H()"},
                    {0, "Static Sub S()"},
                    {0, "Static Public Function T()"},
                    {3, "z"}}},
        IndentCase{"static_function_needs_its_blank",
                   {"Sub A()", "Static FunctionCount As Long", "x"},
                   {{0, "Sub A()"}, {3, "Static FunctionCount As Long"}, {3, "x"}}},
        IndentCase{"negative_level_written_at_column_one",
                   {"End If", "End Sub", "x", "Sub B()", "y"},
                   {{0, "End If"}, {0, "End Sub"}, {0, "x"}, {0, "Sub B()"}, {3, "y"}}},
        IndentCase{"negative_level_kept_until_reset",
                   {"End If", "End If", "If a Then", "x"},
                   {{0, "End If"}, {0, "End If"}, {0, "If a Then"}, {0, "x"}}},
        IndentCase{"keywords_are_case_sensitive",
                   {"if x then", "y", "end if"},
                   {{3, "if x then"}, {3, "y"}, {3, "end if"}}},
        IndentCase{"label_goes_to_column_one",
                   {"Sub A()", "On Error GoTo Oops", "x", "Oops:", "y", "End Sub"},
                   {{0, "Sub A()"},
                    {3, "On Error GoTo Oops"},
                    {3, "x"},
                    {0, "Oops:"},
                    {3, "y"},
                    {0, "End Sub"}}},
        IndentCase{"label_before_quote_and_apostrophe",
                   {"Sub A()", "Oops: MsgBox \"no\" ' tell", "y"},
                   {{0, "Sub A()"}, {0, "Oops: MsgBox \"no\" ' tell"}, {3, "y"}}},
        IndentCase{"label_with_comment_only_is_not_a_label",
                   {"Sub A()", "Oops: ' no quote on the line"},
                   {{0, "Sub A()"}, {3, "Oops: ' no quote on the line"}}},
        IndentCase{"statements_after_colon_are_not_a_label",
                   {"Sub A()", "x = 1: y = 2"},
                   {{0, "Sub A()"}, {3, "x = 1: y = 2"}}},
        IndentCase{"colon_inside_a_string_is_not_a_label",
                   {"Sub A()", "s = \"a:\" ' b:"},
                   {{0, "Sub A()"}, {3, "s = \"a:\" ' b:"}}},
        IndentCase{"first_column_comment_takes_the_level",
                   {"Sub A()", "'End Sub", "x", "' If y Then", "z", "End Sub"},
                   {{0, "Sub A()"},
                    {3, "'End Sub"},
                    {3, "x"},
                    {3, "' If y Then"},
                    {3, "z"},
                    {0, "End Sub"}}},
        IndentCase{"indented_comment_is_reindented",
                   {"Sub A()", "        ' note", "End Sub"},
                   {{0, "Sub A()"}, {3, "' note"}, {0, "End Sub"}}},
        IndentCase{"blank_lines_carry_no_indentation",
                   {"Sub A()", "", "     ", "x"},
                   {{0, "Sub A()"}, {0, ""}, {0, ""}, {3, "x"}}},
        IndentCase{"every_tab_is_removed",
                   {"\tIf x Then", "\t\ty = \"a\tb\"  ", "\tEnd If\t"},
                   {{3, "If x Then"}, {6, "y = \"ab\""}, {3, "End If"}}},
        // Trailing blanks go before the tabs do, so blanks in front of a tab stay.
        IndentCase{"tab_only_line_is_not_empty",
                   {"Sub A()", "\t", "x \t"},
                   {{0, "Sub A()"}, {3, ""}, {3, "x "}},
                   3,
                   "the tab-only line comes out as blanks, which a second run empties"},
        IndentCase{"width_five",
                   {"Sub A()", "For i = 1 To 2", "x", "Next", "End Sub"},
                   {{0, "Sub A()"}, {5, "For i = 1 To 2"}, {10, "x"}, {5, "Next"}, {0, "End Sub"}},
                   5},
        IndentCase{"width_zero_flattens",
                   {"If a Then", "   x", "End If"},
                   {{0, "If a Then"}, {0, "x"}, {0, "End If"}},
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks how the text ends, which the table cannot vary because Join never writes a final CR LF.
TEST(IndentEnds, OutputAlwaysEndsInCrLfAndAddsNoLine) {
    // An unfinished last line gains its CR LF.
    EXPECT_EQ(IndentText("x", 3), "   x\r\n");
    // The same output as for the unfinished line: a final CR LF closes the line and does not start
    // an empty one after it.
    EXPECT_EQ(IndentText("x\r\n", 3), "   x\r\n");
    // A single empty line stays a single empty line and gets no blanks, although the level here is
    // one.
    EXPECT_EQ(IndentText("\r\n", 3), "\r\n");
    // Only the pair CR LF ends a line. The lone CR is kept as text and the added CR LF follows it,
    // so two CRs stand side by side.
    EXPECT_EQ(IndentText("x\r", 3), "   x\r\r\n") << "a lone CR is part of the line";
}

// The direct search for Then must agree with taking the line apart with the
// plain-word scanner, word by word, until Then or only blanks remain.
bool OpensByWordScan(std::string line) {
    // The loop relies on GetNextPlainWord taking the word it returns off the front of the line.
    // The parameter is a copy, so the caller's string survives this.
    while (!IsBlank(line)) {
        // Stopping at the first Then leaves in the line only what follows it. For "If Then Then"
        // the second Then is left over and counts as a statement, so no block opens.
        if (GetNextPlainWord(line) == "Then")
            break;
    }
    // npos covers two cases: no Then was found and the scan used up the line, as with "If x", or
    // nothing but blanks follows Then. Both open a block.
    std::size_t first = line.find_first_not_of(' ');
    // The npos test must come first, as it guards the index. After "If x Then ' c" the first
    // character left is the apostrophe, giving true; after "If x Then y = 1" it is y, giving
    // false.
    return first == std::string::npos || line[first] == '\'';
}

// Shows that the two methods agree, not which answer is right; the If rows of the table pin the
// results themselves.
TEST(IfOpensBlock, AgreesWithTheWordScanner) {
    // The \xE9 escape ends at the T because T is not a hex digit. A letter from a to f straight
    // after it would be read as part of the escape.
    for (const std::string line :
         {"If x Then", "If x Then y = 1", "If x Then ' c", "If x Then'c", "If x Then: y", "If x",
          "If x Then   ", "If xThen Then", "If ThenX Then z", "If x=1Then y", "If (a)Then(b)",
          "If s = \"Then\" Then x", "If \xE9Then y", "#If Win16 Then", "If Then Then",
          "If ThenThen", "If x Then\t' tab", "If a Then b Else c", "If a Then  'x"}) {
        // The line is printed on failure because all the samples share one test; EXPECT_EQ lets
        // the remaining ones run.
        EXPECT_EQ(IfOpensBlock(line), OpensByWordScan(line)) << line;
    }
}

} // namespace
