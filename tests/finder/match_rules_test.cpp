// The line rules of the code search: the three kinds of match and the
// procedure headers, on the lines that decide them.

#include <gtest/gtest.h>

#include "finder/match_rules.h"

namespace tk {
namespace {

struct MatchCase {
    const char* line;
    const char* text;
    MatchKind kind;
    bool matches;
};

class LineRules : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LineRules, DecideTheMatch) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(LineMatches(c.line, c.text, c.kind), c.matches) << c.line << " / " << c.text;
}

constexpr auto All = MatchKind::AllInstances;
constexpr auto Def = MatchKind::Definitions;
constexpr auto Asg = MatchKind::Assignments;

INSTANTIATE_TEST_SUITE_P(
    AllInstances, LineRules,
    ::testing::Values(MatchCase{"    Dim x As Integer", "dim", All, true},
                      MatchCase{"Private Sub Dimmer_Click ()", "dim", All, true},
                      MatchCase{"' remember to DIM it first", "dim", All, true},
                      MatchCase{"x = 1", "dim", All, false},
                      // An empty text is in every line but an empty one.
                      MatchCase{" ", "", All, true}, MatchCase{"", "", All, false}));

INSTANTIATE_TEST_SUITE_P(
    Definitions, LineRules,
    ::testing::Values(MatchCase{"Dim Count As Integer", "Count", Def, true},
                      MatchCase{"Private Function CountItems () As Integer", "Count", Def, true},
                      MatchCase{"Count = Count + 1", "Count", Def, false},
                      // The name test minds case even though the line test does not.
                      MatchCase{"Dim Count As Integer", "count", Def, false},
                      MatchCase{"Private Function CountItems () As Integer", "count", Def, false},
                      // Only the word right after a keyword fragment is the name.
                      MatchCase{"Dim y As Integer, x As Long", "x", Def, false},
                      MatchCase{"Const MAX_ROWS = 10", "ROWS", Def, true},
                      // "Global" takes "Const" as its name; "ROWS" follows no keyword.
                      MatchCase{"Global Const MAX_ROWS = 10", "ROWS", Def, false},
                      // "on" is a fragment of "Function", so the word after it counts.
                      MatchCase{"Dim a, on Total", "Total", Def, true},
                      // A keyword with its blank must be on the line.
                      MatchCase{"Dim(Total)", "Total", Def, false},
                      MatchCase{"Sub Main.Total ()", "Main.Total", Def, true}));

INSTANTIATE_TEST_SUITE_P(
    Assignments, LineRules,
    ::testing::Values(MatchCase{"Total = 0", "total", Asg, true},
                      MatchCase{"If Total = 0 Then", "total", Asg, true},
                      MatchCase{"Me.Total = 5", "total", Asg, false},
                      MatchCase{"Total", "total", Asg, false},
                      MatchCase{"x = Total", "total", Asg, false},
                      // "a" is a part of "total" and is followed by "=".
                      MatchCase{"a = Total", "total", Asg, true},
                      // "=" taken as a word must stand alone.
                      MatchCase{"Total == 0", "total", Asg, false},
                      // The word after a part that is not "=" is skipped, and the search goes on.
                      MatchCase{"Total + x: tot = 1", "total", Asg, true},
                      MatchCase{"Grand_Total = 1", "grand_total", Asg, true}));

struct HeaderCase {
    const char* line;
    bool header;
    const char* title; // when a header
};

TEST(ProcedureHeaders, StartAProcedureAndGiveItsTitle) {
    const HeaderCase cases[] = {
        {"Sub Main ()", true, "Sub Main "},
        {"   Function Area (w, h)", true, "   Function Area "},
        {"Private Sub Form_Load ()", true, "Private Sub Form_Load "},
        {"Static Function Counter () As Long", true, "Static Function Counter "},
        {"Private Declare Function GetTickCount Lib \"kernel\" () As Long", true,
         "Private Declare Function GetTickCount Lib \"kernel\" "},
        // The containment test ignores case; the prefixes do not.
        {"Private Const SUBTOTAL = 1", true, "Private Const SUBTOTAL = 1"},
        {"private Sub Lower ()", false, ""},
        {"sub lower ()", false, ""},
        {"Public Sub Foo ()", false, ""},
        {"End Sub", false, ""},
        {"Private x As Integer", false, ""},
        {"\tSub Tabbed ()", false, ""},
    };
    for (const HeaderCase& c : cases) {
        EXPECT_EQ(IsProcedureHeader(c.line), c.header) << c.line;
        if (c.header) {
            EXPECT_EQ(ProcedureTitle(c.line), c.title) << c.line;
        }
    }
}

} // namespace
} // namespace tk
