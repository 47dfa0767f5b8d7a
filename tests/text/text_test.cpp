/*
 * Checks the text helpers on small literal strings: taking lines and words one at a time,
 * replacing, finding the last hit, testing the first character, and finding where a module's code
 * starts. The line and word tests run from tables, each row giving an input and the results of
 * successive calls. Those calls carry state: a LineCursor remembers progress between GetLine
 * calls, and the word functions shorten the text they are given, so the order of calls within a
 * test matters.
 */
#include "text/blank.h"
#include "text/code_part.h"
#include "text/text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tk;

namespace {

struct LinesCase {
    const char* name;
    std::string text;
    // Expected lines without their CR LF; the size of this list is also the expected CountLines
    // result.
    std::vector<std::string> lines;
};

class Lines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(Lines, CountAndEachLineInTurnMatchFreshScans) {
    const auto& c = GetParam();
    ASSERT_EQ(CountLines(c.text), static_cast<long>(c.lines.size()));
    // One cursor serves the whole loop, so each call after the first continues from the one
    // before; the call without a cursor is the reference it must agree with.
    LineCursor cursor;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        long n = static_cast<long>(i) + 1;
        EXPECT_EQ(GetLine(c.text, n, cursor), c.lines[i]) << "line " << n;
        EXPECT_EQ(GetLine(c.text, n), c.lines[i]) << "fresh scan of line " << n;
    }
    EXPECT_EQ(GetLine(c.text, static_cast<long>(c.lines.size()) + 1, cursor), "");
}

// A CR LF pair closes a line and does not open another, so "\r\n" holds one empty line while ""
// holds none.
INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(LinesCase{"empty", "", {}}, LinesCase{"one_char", "x", {"x"}},
                      LinesCase{"second_line_single_char", "abc\r\nd", {"abc", "d"}},
                      LinesCase{"final_crlf_adds_no_line", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"empty_piece_between_pairs", "a\r\n\r\nb", {"a", "", "b"}},
                      LinesCase{"only_crlf", "\r\n", {""}},
                      LinesCase{"lone_lf_is_not_a_line_end", "a\nb\r\nc", {"a\nb", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GetLine, OutOfOrderCallScansFromTheStart) {
    std::string text = "one\r\ntwo\r\nthree";
    LineCursor cursor;
    EXPECT_EQ(GetLine(text, 3, cursor), "three");
    EXPECT_EQ(GetLine(text, 1, cursor), "one");
    EXPECT_EQ(GetLine(text, 2, cursor), "two");
    std::string other = "alpha\r\nbeta";
    EXPECT_EQ(GetLine(other, 3, cursor), "");
    EXPECT_EQ(GetLine(other, 2, cursor), "beta") << "a cursor of another text is not reused";
}

struct WordCase {
    const char* name;
    std::string text;
    std::string extra;
    std::vector<std::string> words; // successive calls
    std::string rest;               // text left after the last call
};

class PlainWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(PlainWords, SuccessiveCalls) {
    const auto& c = GetParam();
    // A copy, because GetNextPlainWord cuts what it has read off the string, and what remains is
    // compared with the row's rest.
    std::string text = c.text;
    for (const auto& expected : c.words)
        EXPECT_EQ(GetNextPlainWord(text, c.extra), expected);
    EXPECT_EQ(text, c.rest);

    // The view form takes the same words and leaves the same rest.
    std::string_view view = c.text;
    for (const auto& expected : c.words)
        EXPECT_EQ(TakePlainWord(view, c.extra), expected);
    EXPECT_EQ(view, c.rest);
}

// The rest shows what a call uses up. After "Command1_Click" the space goes too, leaving "()", but
// blanks that end the text stay, as in "word   ". With no word to find, "(+)" is used up while a
// text of blanks is left whole.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainWords,
    ::testing::Values(
        WordCase{"property_line",
                 "      Caption         =   \"Form1\"",
                 "",
                 {"Caption", "Form1", ""},
                 ""},
        WordCase{"underscore_extra_consumes_delimiter",
                 "Command1_Click ()",
                 "_",
                 {"Command1_Click"},
                 "()"},
        WordCase{
            "no_extra_splits_at_underscore", "Command1_Click ()", "", {"Command1", "Click"}, "()"},
        WordCase{"begin_line_with_class",
                 "   Begin VB.Frame Frame1 ",
                 "._",
                 {"Begin", "VB.Frame", "Frame1"},
                 " "},
        WordCase{"trailing_blanks_stay", "word   ", "", {"word"}, "   "},
        WordCase{"blank_text_gives_empty_word", "   ", "", {""}, "   "},
        WordCase{"high_bytes_are_delimiters", "ni\xF1o", "", {"ni", "o"}, ""},
        WordCase{"word_ends_at_the_text", "  ab", "", {"ab", ""}, ""},
        WordCase{"delimiters_only", "(+)", "", {""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceAll, EveryOccurrenceAndNeverRescansReplacement) {
    EXPECT_EQ(ReplaceAll("C:\\FRMS\\A.FRM", "FRM", "FRX"), "C:\\FRXS\\A.FRX");
    // Each "a" is replaced once, giving six. Scanning the inserted text again would find new
    // matches without end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
    EXPECT_EQ(ReplaceAll("frm", "FRM", "X"), "frm") << "case-sensitive";
}

TEST(FindLast, PositionOfLastHit) {
    // The needle comes first, and positions count from 1: the second backslash is the sixth
    // character. 0 means no hit.
    EXPECT_EQ(FindLast("\\", "C:\\VB\\FORM1.FRM"), 6);
    EXPECT_EQ(FindLast("\\", "FORM1.FRM"), 0);
    // Hits may overlap: "aa" fits at 1 and at 2, and the later one counts.
    EXPECT_EQ(FindLast("aa", "aaa"), 2);
}

TEST(CharClasses, FirstCharacterOnly) {
    EXPECT_TRUE(IsLetterChar("a1"));
    EXPECT_TRUE(IsLetterChar("Z"));
    EXPECT_FALSE(IsLetterChar("1a"));
    EXPECT_FALSE(IsLetterChar(" a"));
    EXPECT_FALSE(IsLetterChar(""));
    // Byte E9 is an accented letter in Windows-1252, yet it does not count as one here.
    EXPECT_FALSE(IsLetterChar("\xE9"));
    EXPECT_TRUE(IsDigitChar("9x"));
    EXPECT_FALSE(IsDigitChar("x9"));
    EXPECT_FALSE(IsDigitChar(""));
}

TEST(IsBlank, BlanksOnly) {
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_TRUE(IsBlank(""));
    EXPECT_FALSE(IsBlank("0"));
    EXPECT_FALSE(IsBlank("\t")) << "a tab is not a blank";
}

// A lone CR ends a line where the IDE reads the description back: the
// Begin after it opens a block, so its End does not end the form early.
TEST(CodeStart, ALoneCrEndsALineInTheDescription) {
    // Counting open blocks gives form 1, mnuA 2, mnuB 3, and the three End lines bring that back
    // to 0. Missing the Begin after the lone CR would reach 0 one End too soon.
    const std::string head = "VERSION 5.00\r\nBegin VB.Form F\r\n   Begin VB.Menu mnuA\r\n"
                             " \r   Begin VB.Menu mnuB\r\n   End\r\n   End\r\nEnd\r\n"
                             "Attribute VB_Name = \"F\"\r\n";
    EXPECT_EQ(ModuleCodeStart("F.frm", head + "Sub A()\r\nEnd Sub\r\n"), head.size());
    // The attribute line has 23 characters and the lone CR is one more, so the code starts at
    // offset 24.
    EXPECT_EQ(ModuleCodeStart("M.bas", "Attribute VB_Name = \"M\"\rSub A()\r\n"), 24u);
}

} // namespace
