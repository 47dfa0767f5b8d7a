// The tip text a control's tag carries.

#include <gtest/gtest.h>

#include "toolbar/tool_tip_text.h"

namespace tk {
namespace {

// Runs TipText over a table of tags and expects the tip text, or nullopt where a tag lacks the
// exact "TT:[" marker.
struct TagCase {
    const char* tag;
    std::optional<std::string> tip;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in TagCase's namespace.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << c.tag;
}

class TipTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(TipTag, TextBetweenTheMarkerAndTheFirstBracket) {
    EXPECT_EQ(TipText(GetParam().tag), GetParam().tip) << "tag: " << GetParam().tag;
}

// A bracket before the marker doesn't count, a missing one lets the text run to the end, and
// "TT:[]" gives an empty string, not nullopt.
INSTANTIATE_TEST_SUITE_P(
    Tags, TipTag,
    ::testing::Values(TagCase{"TT:[Comment]", "Comment"},
                      TagCase{"TT:[Close All Windows]", "Close All Windows"},
                      TagCase{"TT:[no end", "no end"}, TagCase{"id=7 TT:[Move] rest", "Move"},
                      TagCase{"TT:[a]b]", "a"}, TagCase{"]x TT:[after]", "after"},
                      TagCase{"TT:[]", ""}, TagCase{"TT:[", ""},
                      TagCase{"tt:[lower case]", std::nullopt}, TagCase{"TT:Comment", std::nullopt},
                      TagCase{"", std::nullopt}));

} // namespace
} // namespace tk
