// The InputBox designer's engine: the three generated lines byte for byte.

#include <gtest/gtest.h>

#include "codegen/inputbox_code.h"
#include "support/case_table.h"

namespace tk {
namespace {

struct Case {
    const char* name;
    InputBoxDesign design;
    std::string call; // the third line, without its CR LF
};
TK_NAMED_ROW(Case)

class InputBoxCodeTable : public testing::TestWithParam<Case> {};

TEST_P(InputBoxCodeTable, DeclaresThenAsks) {
    EXPECT_EQ(InputBoxCode(GetParam().design),
              "Dim sRV As String\r\n\r\n" + GetParam().call + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, InputBoxCodeTable,
    testing::Values(
        Case{"AllEmpty", {}, "sRV = InputBox(\"\", \"\", \"\")"},
        Case{"PromptCaptionDefaultInThatOrder",
             {"Your name?", "Sign In", "guest"},
             "sRV = InputBox(\"Your name?\", \"Sign In\", \"guest\")"},
        Case{"BlanksTrimmedTabsKept",
             {"  Name?  ", " Title", "\tx "},
             "sRV = InputBox(\"Name?\", \"Title\", \"\tx\")"},
        Case{"OnlyBlanksGiveEmptyQuotes", {"   ", " ", "  "}, "sRV = InputBox(\"\", \"\", \"\")"},
        // The trimmed prompt's lines are joined with Chr(10): a line break
        // inside a literal would not compile.
        Case{"MultiLinePrompt",
             {" First\r\nSecond\r\n ", "T", ""},
             "sRV = InputBox(\"First\" & Chr(10) & \"Second\", \"T\", \"\")"},
        Case{"EmptyLineInsideThePromptKept",
             {"One\r\n\r\nThree", "", ""},
             "sRV = InputBox(\"One\" & Chr(10) & \"\" & Chr(10) & \"Three\", \"\", \"\")"},
        // A typed quote must not end the literal early.
        Case{"QuotesDoubled",
             {"Say \"yes\"", "\"", "a\"\"b"},
             "sRV = InputBox(\"Say \"\"yes\"\"\", \"\"\"\", \"a\"\"\"\"b\")"},
        Case{"HighBytesUnchanged",
             {"Caf\xE9?", "\xA9", "\xFF"},
             "sRV = InputBox(\"Caf\xE9?\", \"\xA9\", \"\xFF\")"}),
    test::RowName());

} // namespace
} // namespace tk
