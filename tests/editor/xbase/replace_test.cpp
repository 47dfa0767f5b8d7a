/*
 * Pins down case-insensitive search and replace: changing the first hit in the caller's string,
 * changing every hit into a returned text, and asking whether there is a hit. One row type feeds
 * both replacement tables, and the edge rows fix what an empty search text and an empty source
 * give.
 */
#include "text/replace.h"

#include "support/case_table.h"
#include <gtest/gtest.h>

using namespace tk;

namespace {

struct ReplaceCase {
    const char* name;
    std::string text;
    std::string find;
    std::string replacement;
    std::string expected;
};
TK_NAMED_ROW(ReplaceCase)

class ReplaceFirstTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceFirstTable, ChangesTheCallersTextAndReturnsIt) {
    const auto& c = GetParam();
    // The row is const and ReplaceFirst edits its argument, so it gets a copy. The result and the
    // edited copy are checked separately.
    std::string text = c.text;
    EXPECT_EQ(ReplaceFirst(text, c.find, c.replacement), c.expected);
    EXPECT_EQ(text, c.expected);
}

// The Windows-1252 literals are split because a hex escape takes in every hex digit after it: C4
// followed directly by BC would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceFirstTable,
    ::testing::Values(ReplaceCase{"found_in_any_case", "END", "end", "End If", "End If"},
                      ReplaceCase{"absent_leaves_text", "abc", "x", "y", "abc"},
                      ReplaceCase{"only_the_first", "a.A.a", "a", "b", "b.A.a"},
                      ReplaceCase{"inside_a_longer_word", "xcount = count", "count", "nCount",
                                  "xnCount = count"},
                      ReplaceCase{"windows_1252_letters_fold",
                                  "\xC4"
                                  "BC",
                                  "\xE4"
                                  "b",
                                  "x", "xC"},
                      ReplaceCase{"removal", "DO Report", "DO ", "", "Report"},
                      ReplaceCase{"empty_find_inserts_at_start", "abc", "", "x", "xabc"},
                      ReplaceCase{"empty_text_holds_nothing", "", "", "x", ""}),
    tk::test::RowName());

class ReplaceAllTextTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTextTable, ReplacesEveryOccurrence) {
    const auto& c = GetParam();
    EXPECT_EQ(ReplaceAllText(c.text, c.find, c.replacement), c.expected);
}

// The search goes on behind each hit: in aaa, the first two letters become b and the single a left
// can't match aa, giving ba.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllTextTable,
    ::testing::Values(ReplaceCase{"every_occurrence_any_case", "Empty(a) .or. EMPTY(b)", "empty(",
                                  "Emty(", "Emty(a) .or. Emty(b)"},
                      ReplaceCase{"replacement_not_searched_again", "aa", "a", "aa", "aaaa"},
                      ReplaceCase{"occurrences_do_not_overlap", "aaa", "aa", "b", "ba"},
                      ReplaceCase{"at_both_ends", ".T.x.t.", ".T.", " True ", " True x True "},
                      ReplaceCase{"absent_leaves_source", "abc", "z", "y", "abc"},
                      ReplaceCase{"empty_source", "", "a", "b", ""}),
    tk::test::RowName());

// An empty text holds nothing, not even an empty search text, which is why ReplaceFirst leaves it
// empty instead of inserting at the start.
TEST(ContainsText, FollowsInStrForEmptyTexts) {
    EXPECT_TRUE(ContainsText("Alltrim(x)", "ALLTRIM"));
    EXPECT_FALSE(ContainsText("abc", "abd"));
    EXPECT_TRUE(ContainsText("abc", ""));
    EXPECT_FALSE(ContainsText("", ""));
}

} // namespace
