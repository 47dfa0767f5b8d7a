/*
 * Checks the rewriters that turn single xBase lines into Visual Basic text, with tables of source
 * lines and the exact text each must give. Lines that must come back unchanged count as much as
 * rewritten ones. Several expectations look odd but are deliberate: a replacement goes to the
 * first place where the text occurs, which may lie inside another word or inside a call written a
 * moment before, and later rounds then work on that result.
 */
#include "editor/xbase/rewriters.h"
#include "recording_reporter.h"

#include "support/case_table.h"
#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace tk;

namespace {

struct RewriteCase {
    const char* name;
    std::string line;
    std::string expected;
};
TK_NAMED_ROW(RewriteCase)

class FilterCommentTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(FilterCommentTable, KeepsOnlyCommentsWorthKeeping) {
    EXPECT_EQ(FilterComment(GetParam().line), GetParam().expected);
}

// The length that decides is taken without digits and outer blanks, and ten is the least that is
// kept. The quote, a blank and eight letters make ten; with seven letters they make nine. Adding
// 123456 to the latter doesn't help, since the digits go and the blank before them is then at the
// end. A comment that passes is returned with its digits and slashes, only trimmed.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterCommentTable,
    ::testing::Values(RewriteCase{"date_dropped", "' 12/01/95", ""},
                      RewriteCase{"sentence_kept", "' Print the report", "' Print the report"},
                      RewriteCase{"kept_comment_is_trimmed", "  '  counts the open orders  ",
                                  "'  counts the open orders"},
                      RewriteCase{"slashes_and_digits_kept_in_result", "' see page 12/3 of it",
                                  "' see page 12/3 of it"},
                      RewriteCase{"ten_characters_left_kept", "' abcdefgh", "' abcdefgh"},
                      RewriteCase{"nine_characters_left_dropped", "' abcdefg", ""},
                      RewriteCase{"digits_do_not_count", "' abcdefg 123456", ""}),
    tk::test::RowName());

class ConvertContainsTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ConvertContainsTable, RewritesAsInStr) {
    // A new reporter for each row, so the check below also shows that lines left alone, such as
    // those lacking an operand, are not reported as errors.
    RecordingReporter reporter;
    EXPECT_EQ(ConvertContains(GetParam().line, reporter), GetParam().expected);
    EXPECT_TRUE(reporter.entries.empty());
}

// The operands change places, since InStr takes the text to search before the text to find. The
// blanks beside the operands survive next to those the rewrite adds, hence two after IF. A line
// stays as it is when the left operand also occurs earlier: in a + a $ b, taking a as the operand
// leaves another a in front. That comparison ignores case, as the row with A shows.
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertContainsTable,
    ::testing::Values(
        RewriteCase{"blanks_of_the_line_stay_around", "x $ y", " InStr(1, y, x, 1) > 0 "},
        RewriteCase{"dollar_inside_quotes_stops", "\"$\" $ cStr", "\"$\" $ cStr"},
        RewriteCase{"left_operand_is_last_word_before", "IF \"A\" $ cList",
                    "IF  InStr(1, cList, \"A\", 1) > 0 "},
        RewriteCase{"bracketed_operands_whole", "Trim(a) $ Upper(b)",
                    " InStr(1, Upper(b), Trim(a), 1) > 0 "},
        RewriteCase{"each_operator_in_turn", "a $ b, c $ d",
                    " InStr(1, b, a, 1) > 0 ,  InStr(1, d, c, 1) > 0 "},
        RewriteCase{"operand_left_behind_is_unsafe", "a + a $ b", "a + a $ b"},
        RewriteCase{"operand_left_behind_in_other_case_is_unsafe", "A + a $ b", "A + a $ b"},
        RewriteCase{"no_right_operand", "x $", "x $"}, RewriteCase{"no_left_operand", "$ x", "$ x"},
        RewriteCase{"no_dollar", "x = y", "x = y"}),
    tk::test::RowName());

class ConvertIncDecTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ConvertIncDecTable, RewritesIncrementsAndDecrements) {
    EXPECT_EQ(ConvertIncDec(GetParam().line), GetParam().expected);
}

// A word with the operator in it loses its last two characters, or its first two if the operator
// leads, and is wrapped in a call; rounds repeat while operators remain. So a++bc gives IncA(a++),
// then IncA(IncA(a)). With six dashes, a blank and two dashes, the first word becomes DecB(----).
// The second word's search then hits the first two of those four dashes, giving DecB(DecB()--) and
// leaving the last word untouched. The next round turns both remaining pairs into DecB().
INSTANTIATE_TEST_SUITE_P(
    Table, ConvertIncDecTable,
    ::testing::Values(
        RewriteCase{"postfix_statement", "i++", "Inc i"},
        RewriteCase{"prefix_statement", "++i", "Inc i"},
        RewriteCase{"decrement_prefix_statement", "--i", "Dec i"},
        RewriteCase{"decrement_postfix_statement", "i--", "Dec i"},
        RewriteCase{"underscore_name", "n_count++", "Inc n_count"},
        RewriteCase{"postfix_in_expression", "a = b++ + c", "a = IncA(b) + c"},
        RewriteCase{"prefix_in_expression", "y = ++x", "y = IncB(x)"},
        RewriteCase{"decrements_in_expression", "y = x-- * --z", "y = DecA(x) * DecB(z)"},
        RewriteCase{"both_in_one_expression", "y = a++ + b--", "y = IncA(a) + DecA(b)"},
        RewriteCase{"operator_inside_a_word_drops_last_two_characters", "y = a++b", "y = IncA(a+)"},
        RewriteCase{"leftover_operator_rewritten_again", "y = a++bc", "y = IncA(IncA(a))"},
        RewriteCase{"every_word_rewritten_even_repeated", "y = a++ + b++ + a++",
                    "y = IncA(a) + IncA(b) + IncA(a)"},
        RewriteCase{"operators_inside_and_at_end", "y = a--b--c", "y = DecA(DecA(DecA(a)))"},
        RewriteCase{"run_in_string_nests_calls", "y = \"-------\"", "y = \"DecB(DecB(DecB(-)))\""},
        // The second word's search lands inside the first one's call.
        RewriteCase{"later_word_found_inside_earlier_one", "y = ------ --",
                    "y = DecB(DecB()DecB()) DecB()"},
        RewriteCase{"later_run_splits_earlier_one", "y = -------- ---",
                    "y = DecB(DecB(-)DecB(-)) DecB(-)"},
        RewriteCase{"runs_of_pluses_in_a_string", "y = \"+++++ ++ +++\" + x",
                    "y = \"IncB(IncB()+) IncB() IncB(+)\" + x"},
        RewriteCase{"later_named_word_found_inside_earlier_one", "y = a---- a--",
                    "y = DecA(DecA(a)) DecA(a)"},
        // Found inside the long word, the short one leaves a run of signs
        // behind, which the rounds after go on nesting.
        RewriteCase{"later_named_word_leaves_a_run_behind", "y = a-------- a--",
                    "y = DecA(DecA(a)DecB(DecB())) DecA(a)"},
        RewriteCase{"later_named_word_leaves_an_odd_run_behind", "y = a--------- a--",
                    "y = DecA(DecA(a)DecB(DecB(-))) DecA(a)"},
        RewriteCase{"first_word_decides_statement", "x-- + y++", "Inc x"},
        RewriteCase{"dashes_without_pair_unchanged", "x-y", "x-y"}),
    tk::test::RowName());

// Needed because the string constructor repeats a single character, not a piece such as DecB( with
// several.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out.append(piece);
    return out;
}

TEST(ConvertIncDec, LongRunsNestOneCallPerPair) {
    // Has to be divisible by four: the cases below use halves and quarters of it as exact counts
    // of calls.
    const std::size_t n = 20000;
    struct LongCase {
        std::string line;
        std::string expected;
    };
    // The first run has 20001 dashes, so 10000 calls close around one left over. In the last case
    // the first round takes two dashes off the long word, and the short word's search takes two
    // more, leaving 19996. Those nest as 9998 calls, which is n / 2 - 2, with nothing inside the
    // innermost.
    const LongCase cases[] = {
        {"x = \"" + std::string(n + 1, '-') + "\"",
         "x = \"" + Repeat("DecB(", n / 2) + "-" + std::string(n / 2, ')') + "\""},
        {"y = a" + std::string(n, '+'),
         "y = " + Repeat("IncA(", n / 2) + "a" + std::string(n / 2, ')')},
        {"y = " + Repeat("i-- ", n / 4), "y = " + Repeat("DecA(i) ", n / 4)},
        {"y = a" + std::string(n, '-') + " a--", "y = DecA(DecA(a)" + Repeat("DecB(", n / 2 - 2) +
                                                     std::string(n / 2 - 2, ')') + ") DecA(a)"},
    };
    // The start of the line is enough to tell which case failed.
    for (const LongCase& c : cases)
        EXPECT_EQ(ConvertIncDec(c.line), c.expected) << c.line.substr(0, 12);
}

struct AssignCase {
    const char* name;
    // The rewriter under test travels with the row, so one table covers both addition and
    // subtraction, including each one's refusal of an expression with another operator.
    std::string (*rewrite)(std::string_view);
    std::string line;
    std::string expected;
};
TK_NAMED_ROW(AssignCase)

class CompoundAssignTable : public ::testing::TestWithParam<AssignCase> {};

TEST_P(CompoundAssignTable, RewritesSimpleExpressionsOnly) {
    EXPECT_EQ(GetParam().rewrite(GetParam().line), GetParam().expected);
}

// A sum is accepted in brackets, while a product or quotient leaves the line alone. The operator
// must also be unbroken, so a blank between + and = prevents the rewrite.
INSTANTIATE_TEST_SUITE_P(
    Table, CompoundAssignTable,
    ::testing::Values(
        AssignCase{"add_number", ConvertAddAssign, "n += 1", "n = n + 1"},
        AssignCase{"add_bracketed_sum", ConvertAddAssign, "n_x += (a + b)", "n_x = n_x + (a + b)"},
        AssignCase{"add_other_operator_unchanged", ConvertAddAssign, "n += a * 2", "n += a * 2"},
        AssignCase{"add_no_expression_unchanged", ConvertAddAssign, "n +=", "n +="},
        AssignCase{"add_split_operator_unchanged", ConvertAddAssign, "n + = 1", "n + = 1"},
        AssignCase{"add_wrong_operator_unchanged", ConvertAddAssign, "n -= 1", "n -= 1"},
        AssignCase{"sub_number", ConvertSubAssign, "n -= 1", "n = n - 1"},
        AssignCase{"sub_other_operator_unchanged", ConvertSubAssign, "n -= a / 2", "n -= a / 2"}),
    [](const auto& info) { return std::string(info.param.name); });

class RenameReservedTable : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RenameReservedTable, RenamesClashingNames) {
    EXPECT_EQ(RenameReserved(GetParam().line), GetParam().expected);
    // The same without a copy, as the converter calls it.
    std::string renamed;
    // Both overloads run on the same row, so a change to one that isn't made to the other shows up
    // here.
    EXPECT_EQ(RenameReserved(GetParam().line, renamed), GetParam().expected);
}

// A name must stand as a whole word to count, but its replacement goes to the first occurrence of
// the text: in xcount = count the second word triggers the change and the first receives it. In
// the row with Right, line has already become a name ending in string when the word string is
// handled, so the c lands there and the argument keeps its name. The padding places names across
// the scan's boundaries: after 62 blanks, error covers offsets 62 to 66, and after 13 blanks,
// counted runs past 16 and must not be taken for count.
INSTANTIATE_TEST_SUITE_P(
    Table, RenameReservedTable,
    ::testing::Values(
        RewriteCase{"two_names", "count = left", "nCount = nLeft"},
        RewriteCase{"every_entry", "x(data, cstr, currency, empty, error, right)",
                    "x(cData, cstrg, currncy, emty, lError, nRight)"},
        RewriteCase{"any_case", "COUNT = Left", "nCount = nLeft"},
        RewriteCase{"first_occurrence_even_inside_a_word", "xcount = count", "xnCount = count"},
        RewriteCase{"renamed_text_is_searched_by_later_hits", "line = Right(string, 2)",
                    "pcString = nRight(string, 2)"},
        RewriteCase{"underscore_joins_words", "left_col = 1", "left_col = 1"},
        RewriteCase{"nothing_to_rename", "Dim total", "Dim total"},
        // Words are looked for 64 bytes at a time: a name in
        // the second block, or running into it, is still found.
        RewriteCase{"name_starting_a_block", std::string(64, ' ') + "data",
                    std::string(64, ' ') + "cData"},
        RewriteCase{"name_across_blocks", std::string(62, ' ') + "error",
                    std::string(62, ' ') + "lError"},
        // Within a block, sixteen bytes at a time and the rest
        // one by one.
        RewriteCase{"name_across_sixteen", std::string(14, ' ') + "count",
                    std::string(14, ' ') + "nCount"},
        RewriteCase{"name_after_sixteen", "a = b + c + d + e(left)", "a = b + c + d + e(nLeft)"},
        RewriteCase{"longer_word_across_sixteen", std::string(13, ' ') + "counted = 1",
                    std::string(13, ' ') + "counted = 1"}),
    tk::test::RowName());

} // namespace
