/*
 * Runs tables of texts through the scanners that take words off the front of a text, checking each
 * word as well as what is left. GetNextVBWord and GetNextPSOWord shorten the string they are
 * given, while GetNextWord moves a position inside a WordScan, so within a row the calls build on
 * one another and their order counts. The final test drives the TextCursor forms beside the
 * shortening ones and compares them after each step. Errors are gathered in a recording reporter,
 * which must stay empty except where a position before the text is tried.
 */
#include "recording_reporter.h"
#include "text/text.h"
#include "text/word_scanners.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include <vector>

using namespace tk;

namespace {

struct ScanCase {
    const char* name;
    std::string text;
    std::vector<std::string> words; // successive calls, the last one included
    std::string rest;               // what the text holds afterwards
};
TK_NAMED_ROW(ScanCase)

// Keeps what would go to the add-in's own error box apart from the rest.
struct OwnBoxRecorder : RecordingReporter {
    // Number and text are joined as "text|number" and the third argument is dropped. Since this
    // override does not touch entries, a test must check both boxes and entries to know that
    // nothing was reported by either way.
    void ReportInOwnBox(int number, const std::string& text, const std::string&) override {
        boxes.push_back(text + "|" + std::to_string(number));
    }
    std::vector<std::string> boxes;
};

class VBWords : public ::testing::TestWithParam<ScanCase> {};

TEST_P(VBWords, BothErrorPathsScanAlike) {
    const auto& c = GetParam();
    RecordingReporter reporter;
    OwnBoxRecorder ownBox;
    std::string text = c.text;
    // Each scanner eats its own copy. With one shared string the second scanner would start where
    // the first had stopped.
    std::string twin = c.text;
    for (const auto& expected : c.words) {
        EXPECT_EQ(GetNextVBWord(text, reporter), expected);
        EXPECT_EQ(GetNextVBWordOwnBox(twin, ownBox), expected);
    }
    EXPECT_EQ(text, c.rest);
    EXPECT_EQ(twin, c.rest);
    EXPECT_TRUE(reporter.entries.empty());
    EXPECT_TRUE(ownBox.boxes.empty());
    EXPECT_TRUE(ownBox.entries.empty());
}

// The rest shows which delimiters a call takes along: after "Foo" the opening bracket is gone and
// "a, b)" remains. Leading delimiters of mixed kinds go in a single call, so "  ,(:=Name" gives
// "Name" at once. Text holding only blanks gives "" and keeps its blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, VBWords,
    ::testing::Values(ScanCase{"header_name_then_arguments_left",
                               "Function Foo(a, b)",
                               {"Function", "Foo"},
                               "a, b)"},
                      ScanCase{"quotes_bangs_stops_underscores_are_word",
                               "x!y 'a' \"b\" c.d_e",
                               {"x!y", "'a'", "\"b\"", "c.d_e"},
                               ""},
                      ScanCase{"leading_delimiters_skipped", "  ,(:=Name", {"Name"}, ""},
                      ScanCase{"trailing_blanks_stay", "abc   ", {"abc", ""}, "   "},
                      ScanCase{"tab_separates", "\tx\ty", {"x", "y"}, ""},
                      ScanCase{"blank_text_gives_nothing", "   ", {""}, "   "}),
    tk::test::RowName());

class PSOWords : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PSOWords, OperandsInTurn) {
    const auto& c = GetParam();
    RecordingReporter reporter;
    std::string text = c.text;
    for (const auto& expected : c.words)
        EXPECT_EQ(GetNextPSOWord(text, reporter), expected);
    EXPECT_EQ(text, c.rest);
    EXPECT_TRUE(reporter.entries.empty());
}

// Brackets hold a word together only when they pair up. "Trim(a)" comes out whole, but in "Left(a,
// 3" the open bracket has no partner, so it is dropped and the comma ends the word: "Lefta", then
// "3". A bracket within quotes takes no part in the pairing, and a surplus closing one, as in
// "f(x)) y", vanishes.
INSTANTIATE_TEST_SUITE_P(
    Table, PSOWords,
    ::testing::Values(
        ScanCase{
            "blank_inside_quotes_does_not_end_word", "IF \"A B\" ", {"IF", "\"A B\"", ""}, " "},
        ScanCase{"bracketed_call_stays_whole", "x = Trim(a) + b", {"x", "Trim(a)", "b", ""}, ""},
        ScanCase{"brackets_inside_quotes_do_not_count", "\"(\" + a", {"\"(\"", "a"}, ""},
        ScanCase{"unmatched_close_dropped", "f(x)) y", {"f(x)", "y"}, ""},
        ScanCase{"unmatched_open_loses_first_open", "Left(a, 3", {"Lefta", "3"}, ""},
        ScanCase{"square_brackets_are_word", "a[1]+b", {"a[1]", "b"}, ""},
        ScanCase{"lone_open_is_no_word", "( x", {"x"}, ""}),
    tk::test::RowName());

struct WordScanCase {
    const char* name;
    std::string text;
    long length; // WordLength; -1 for the text's length
    long pos;
    std::vector<std::string> words; // until and including the first ""
};
TK_NAMED_ROW(WordScanCase)

class NextWords : public ::testing::TestWithParam<WordScanCase> {};

TEST_P(NextWords, RunsOfBlanksWordsBreaksAndMarkers) {
    const auto& c = GetParam();
    RecordingReporter reporter;
    // Made once, outside the loop, because the scan carries the position from call to call. A row
    // with its own length stops early: "abc def" with length 3 gives "abc" and then "".
    WordScan scan{c.text, c.length < 0 ? static_cast<long>(c.text.size()) : c.length, c.pos};
    for (const auto& expected : c.words)
        EXPECT_EQ(GetNextWord(scan, reporter), expected);
    EXPECT_TRUE(reporter.entries.empty());
}

// Blanks are words here, unlike in the other scanners. The marker text is written as two adjacent
// literals because a hex escape takes in every hex digit after it, and "cd" would become part of
// \xB5.
INSTANTIATE_TEST_SUITE_P(
    Table, NextWords,
    ::testing::Values(
        WordScanCase{"blank_run_is_a_word", "SELECT  sales", -1, 1, {"SELECT", "  ", "sales", ""}},
        WordScanCase{"cr_lf_is_one_word", "a\r\nb", -1, 1, {"a", "\r\n", "b", ""}},
        WordScanCase{"lone_cr", "a\rb", -1, 1, {"a", "\r", "b", ""}},
        WordScanCase{"markers_stand_alone",
                     "ab\xDF\xB5"
                     "cd",
                     -1,
                     1,
                     {"ab", "\xDF", "\xB5", "cd", ""}},
        WordScanCase{"marker_ends_blank_run", "  \xA7x", -1, 1, {"  ", "\xA7", "x", ""}},
        WordScanCase{"other_high_bytes_are_word", "\xC9\xCD x", -1, 1, {"\xC9\xCD", " ", "x", ""}},
        WordScanCase{"stops_at_word_length", "abc def", 3, 1, {"abc", ""}},
        WordScanCase{"starts_at_word_pos", "abc def", -1, 5, {"def", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// WordPos counts from 1 and ends on the first character not yet returned: "ab" moves it from 1 to
// 3, and the two blanks move it from 3 to 5, where "cd" starts.
TEST(NextWords, MovesWordPosOnAndStepsBackBeforeTheNextWord) {
    RecordingReporter reporter;
    WordScan scan{"ab  cd", 6, 1};
    EXPECT_EQ(GetNextWord(scan, reporter), "ab");
    EXPECT_EQ(scan.WordPos, 3);
    EXPECT_EQ(GetNextWord(scan, reporter), "  ");
    EXPECT_EQ(scan.WordPos, 5);
}

// Position 0 lies before the first character. The call still returns, with "" as its word, and the
// error arrives through the reporter.
TEST(NextWords, PositionBeforeTheTextIsReported) {
    RecordingReporter reporter;
    WordScan scan{"abc", 3, 0};
    EXPECT_EQ(GetNextWord(scan, reporter), "");
    // Has to be an ASSERT, since the lines after it index entries[0].
    ASSERT_EQ(reporter.entries.size(), 1u);
    EXPECT_EQ(reporter.entries[0].number, 5);
    EXPECT_EQ(reporter.entries[0].text, "Invalid procedure call");
    EXPECT_EQ(reporter.entries[0].procedure, "GetNextWord");
}

// The cursor forms must give what successive calls of the shortening forms
// give, since the converter uses them in its loops.
TEST(TextCursor, CursorFormsMatchTheShorteningForms) {
    const std::vector<std::string> texts = {"LOCAL a, b := 0, c[10]  ",
                                            "  x = Trim(a) + \"b c\" $ d)",
                                            "count_1 = left(s, 2)++ --y  ",
                                            "",
                                            "   ",
                                            "\"open quote ( a",
                                            "f((x) y"};
    // Sets of additional characters handed to the plain word forms; the empty one covers the scan
    // without extras.
    const std::vector<std::string> extras = {"", "_", "+_", "-_", "+_-", "_() +-"};
    RecordingReporter reporter;
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        {
            std::string text = t;
            TextCursor cursor(t);
            // A do loop, so that "" and "   " get one comparison too; a test at the top would skip
            // them. Comparing the rest after each word makes a difference show at the call that
            // caused it.
            do {
                EXPECT_EQ(NextVBWord(cursor), GetNextVBWord(text, reporter));
                EXPECT_EQ(cursor.Rest(), text);
            } while (!cursor.AtBlank());
        }
        {
            std::string text = t;
            TextCursor cursor(t);
            do {
                EXPECT_EQ(NextPSOWord(cursor), GetNextPSOWord(text, reporter));
                EXPECT_EQ(cursor.Rest(), text);
            } while (!cursor.AtBlank());
        }
        // Both copies are renewed for each set of extras, because the pass before has used them
        // up.
        for (const auto& extra : extras) {
            std::string text = t;
            TextCursor cursor(t);
            do {
                EXPECT_EQ(NextPlainWord(cursor, extra), GetNextPlainWord(text, extra))
                    << "extra " << extra;
                EXPECT_EQ(cursor.Rest(), text);
            } while (!cursor.AtBlank());
        }
    }
    // One reporter serves all the texts. It speaks for the VB and PSO forms only, as the plain
    // form takes no reporter.
    EXPECT_TRUE(reporter.entries.empty());
}

} // namespace
