// Comment, Uncomment and Concatenate on the captured selection.

#include "codewin/text_commands.h"

#include "support/case_table.h"
#include "support/verify_stable.h"
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tk;

namespace {

// Checks the exact bytes that CommentText, UncommentText and ConcatenateText return. CommentText
// puts an apostrophe behind the leading blanks of each line that is not empty, and UncommentText
// removes the first apostrophe of a line wherever it stands. The second therefore undoes the
// first: the added apostrophe comes before any other in its line.
struct TextCase {
    const char* name;
    std::string text;
    std::string expected;
};

// Failures name the row rather than dumping its bytes.
TK_NAMED_ROW(TextCase)

class Comment : public ::testing::TestWithParam<TextCase> {};

// Uncomment undoes Comment, but for the trailing blanks of a last line
// without CR LF, which Comment drops.
std::string WithoutLastLineTrailingBlanks(std::string text) {
    std::size_t last = text.rfind('\n') + 1; // 0 when there is one line
    // An all-blank last line keeps its blanks: they lead the apostrophe.
    if (last < text.size() && text.find_first_not_of(' ', last) != std::string::npos)
        text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The text with its CR LF ends made LF, or nothing when that would leave a
// CR LF (a stray CR before one) or the text holds a bare LF (which would
// then end a line): the LF form of a case.
std::optional<std::string> LfForm(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return std::nullopt;
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lf += text[i];
    if (lf.find("\r\n") != std::string::npos)
        return std::nullopt;
    return lf;
}

TEST_P(Comment, Table) {
    EXPECT_EQ(CommentText(GetParam().text), GetParam().expected);
    auto comment = [](std::string_view text) { return CommentText(text); };
    auto uncomment = [](std::string_view text) { return UncommentText(text); };
    EXPECT_TRUE(test::VerifyRoundTrip(comment, uncomment, GetParam().text,
                                      WithoutLastLineTrailingBlanks(GetParam().text)));
    // A file of LF lines gets the same lines with LF ends.
    if (auto lf = LfForm(GetParam().text)) {
        EXPECT_EQ(CommentText(*lf, "\n"), LfForm(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Comment,
    ::testing::Values(
        TextCase{"apostrophe_after_leading_blanks", "    x = 1\r\ny = 2", "    'x = 1\r\n'y = 2"},
        TextCase{"empty_lines_stay_empty", "a\r\n\r\n\r\nb\r\n", "'a\r\n\r\n\r\n'b\r\n"},
        TextCase{"only_an_empty_line", "\r\n", "\r\n"},
        TextCase{"last_line_single_char", "x = 1\r\nz", "'x = 1\r\n'z"},
        TextCase{"single_char", "z", "'z"},
        TextCase{"nothing_added_after_final_crlf", "a\r\nb\r\n", "'a\r\n'b\r\n"},
        TextCase{"blanks_before_line_end_stay", "x  \r\n", "'x  \r\n"},
        TextCase{"last_line_loses_trailing_blanks", "a\r\n  x  ", "'a\r\n  'x"},
        TextCase{"blank_only_line_is_commented", "   \r\nx", "   '\r\n'x"},
        TextCase{"blank_only_last_line", "x\r\n   ", "'x\r\n   '"},
        TextCase{"tab_is_not_a_blank", "\tx = 1\r\n", "'\tx = 1\r\n"},
        TextCase{"lone_lf_does_not_end_a_line", "  a\nb\r\nc", "  'a\nb\r\n'c"},
        TextCase{"comment_gets_a_second_apostrophe", "' note\r\n", "'' note\r\n"},
        TextCase{"high_bytes_pass_through", "s = \"ni\xF1o\"\r\n", "'s = \"ni\xF1o\"\r\n"}),
    tk::test::RowName());

class Uncomment : public ::testing::TestWithParam<TextCase> {};

TEST_P(Uncomment, Table) {
    EXPECT_EQ(UncommentText(GetParam().text), GetParam().expected);
    if (auto lf = LfForm(GetParam().text)) {
        EXPECT_EQ(UncommentText(*lf, "\n"), LfForm(GetParam().expected));
    }
}

// Strings and trailing comments get no special treatment. In "x = 1 ' why" only the apostrophe
// goes, so the blanks on both sides of it meet and two remain.
INSTANTIATE_TEST_SUITE_P(
    Table, Uncomment,
    ::testing::Values(
        TextCase{"first_char_apostrophe_dropped", "'x = 1\r\n'y", "x = 1\r\ny"},
        TextCase{"indented_comment_keeps_blanks_both_sides", "   ' note", "    note"},
        TextCase{"trailing_comment_loses_its_apostrophe", "x = 1 ' why\r\n", "x = 1  why\r\n"},
        TextCase{"only_the_first_apostrophe", "''x\r\n", "'x\r\n"},
        TextCase{"line_without_apostrophe_unchanged", "x = 1\r\n  y = 2", "x = 1\r\n  y = 2"},
        TextCase{"empty_lines_stay_empty", "'a\r\n\r\n'b\r\n", "a\r\n\r\nb\r\n"},
        TextCase{"last_line_single_apostrophe", "'a\r\n'", "a\r\n"},
        TextCase{"apostrophe_in_string_is_removed_too", "MsgBox \"it's\"\r\n",
                 "MsgBox \"its\"\r\n"},
        TextCase{"trailing_blanks_kept", "'x  ", "x  "}),
    tk::test::RowName());

// Undoing a Comment gives the text back, except that a last line without
// CR LF loses its trailing blanks.
TEST(CommentThenUncomment, GivesTheOriginalBack) {
    // The line "    b ' c" has an apostrophe of its own, which survives because the added one
    // stands before b.
    for (const std::string text : {"x = 1\r\n", "  a\r\n\r\n    b ' c\r\n   \r\nend",
                                   "'already\r\n", "  x  \r\ny", "\r\n\r\n"}) {
        EXPECT_EQ(UncommentText(CommentText(text)), text) << text;
    }
    // The blanks are lost in CommentText, which returns "'a\r\n'b"; UncommentText keeps trailing
    // blanks.
    EXPECT_EQ(UncommentText(CommentText("a\r\nb  ")), "a\r\nb");
}

// Short lines grow by far more than a long module does: the output must
// make room as it goes.
TEST(Comment, ManyShortLinesGrowPastTheFirstGuess) {
    std::string text, expected;
    for (int i = 0; i < 5000; ++i) {
        text += "a\r\n";
        expected += "'a\r\n";
    }
    text += "b";
    expected += "'b";
    EXPECT_EQ(CommentText(text), expected);
}

// No separator is put in: the CR LF in the result is the one that ended the first selection.
TEST(Concatenate, TwiceFromAnEmptyClipboardJoinsBothSelections) {
    std::string clipboard;
    clipboard = ConcatenateText(clipboard, "A\r\n");
    clipboard = ConcatenateText(clipboard, "B");
    EXPECT_EQ(clipboard, "A\r\nB");
    EXPECT_EQ(ConcatenateText("x", ""), "x");
}

} // namespace
