// The layout arithmetic as tables: reading values into Integers and Longs,
// the align reference, the sized properties, and the spacer's ordering and
// even spacing.

#include <gtest/gtest.h>

#include "layout/align_size.h"
#include "layout/layout_numbers.h"
#include "layout/spacer.h"
#include "support/case_table.h"

namespace tk {
namespace {

using Opt16 = std::optional<std::int16_t>;
using Opt32 = std::optional<std::int32_t>;

// Rounding comes before the range check: "32767.5" becomes 32768, which a Long holds and an
// Integer does not. Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks around a
// number are accepted, but a blank inside it, trailing letters, exponents and hex refuse the whole
// text instead of yielding a leading part.
TEST(LayoutNumbers, IntegerReadsRoundTiesToEvenAndRefuseWhatDoesNotFit) {
    struct Row {
        const char* text;
        Opt16 integer;
        Opt32 longValue;
    } rows[] = {
        {"1200", 1200, 1200},
        {" -120 ", -120, -120},
        {"+7", 7, 7},
        {"2.5", 2, 2},
        {"3.5", 4, 4},
        {"-2.5", -2, -2},
        {"120.4", 120, 120},
        {"32767", 32767, 32767},
        {"32767.5", std::nullopt, 32768},
        {"-32768", -32768, -32768},
        {"-32769", std::nullopt, -32769},
        {"100000", std::nullopt, 100000},
        {"2147483647", std::nullopt, 2147483647},
        {"2147483648", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ToInteger(r.text), r.integer) << '"' << r.text << '"';
        EXPECT_EQ(ToLong(r.text), r.longValue) << '"' << r.text << '"';
    }
}

// Each reading is an edge followed by a size. With twoProperty the edge compared is their sum,
// otherwise the first value alone. Targets match the controls by index, and none means the control
// is not to be written.
struct AlignCase {
    const char* name;
    bool twoProperty;
    std::vector<AlignReading> controls;
    std::vector<Opt32> targets;
};
TK_NAMED_ROW(AlignCase)

class AlignTargetsTable : public ::testing::TestWithParam<AlignCase> {};

TEST_P(AlignTargetsTable, GivesEachMeasuredControlTheCommonEdge) {
    const AlignCase& c = GetParam();
    EXPECT_EQ(AlignTargets(c.controls, c.twoProperty), c.targets);
}

const Opt32 none = std::nullopt;

// In RightOntoLargestFarEdge the far edges are 120 + 1000 = 1120 and 500 + 300 = 800; the larger
// wins, so the second control goes to 1120 - 300 = 820. NegativeFarEdges compares -5000 with
// -3500, which fails if the search for the largest starts from 0. A lone control gets none, yet
// one measurable control among two gets its own edge back, so it is the number of controls that
// counts there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTargetsTable,
    ::testing::Values(
        AlignCase{"LeftToSmallest", false, {{1800, 735}, {960, 735}, {120, 735}}, {120, 120, 120}},
        AlignCase{"RightOntoLargestFarEdge", true, {{120, 1000}, {500, 300}}, {120, 820}},
        AlignCase{"FirstControlIsNotTheReference", true, {{500, 300}, {120, 1000}}, {820, 120}},
        AlignCase{"SingleControlUntouched", false, {{500, 300}}, {none}},
        AlignCase{"SingleControlUntouchedTwoProperty", true, {{500, 300}}, {none}},
        AlignCase{"NoControls", false, {}, {}},
        AlignCase{"LackingEdgeNeitherMeasuredNorMoved",
                  false,
                  {{none, none}, {900, 10}, {400, 10}},
                  {none, 400, 400}},
        AlignCase{"LackingSizeNeitherMeasuredNorMoved",
                  true,
                  {{0, none}, {900, 100}, {400, 100}},
                  {none, 900, 900}},
        AlignCase{"OnlyOneMeasurableMovesNothingElse", true, {{0, none}, {900, 100}}, {none, 900}},
        AlignCase{"NothingMeasurable", false, {{none, none}, {none, none}}, {none, none}},
        // Controls parked past the left edge line up with each other.
        AlignCase{"NegativeFarEdges", true, {{-6000, 1000}, {-4000, 500}}, {-4500, -4000}},
        AlignCase{"EdgesBeyond99999", false, {{120000, 10}, {130000, 10}}, {120000, 120000}},
        AlignCase{"FarEdgeAsLongSum", true, {{40000, 30000}, {0, 100}}, {40000, 69900}}));

// The value 4 has neither bit set and so names no property. Width comes before Height when both
// are asked for.
TEST(SizedProperties, BitOneIsWidthBitTwoHeight) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SizedProperties(1), (V{"Width"}));
    EXPECT_EQ(SizedProperties(2), (V{"Height"}));
    EXPECT_EQ(SizedProperties(3), (V{"Width", "Height"}));
    EXPECT_EQ(SizedProperties(0), V{});
    EXPECT_EQ(SizedProperties(4), V{});
}

// Padding applies to the digits alone, which makes negative keys six characters long. The digits
// of -32768 are one more than an Integer can hold, so the sign cannot be dropped in 16 bits.
TEST(SpacerKey, FiveDigitsZeroPaddedWithTheSignInFront) {
    EXPECT_EQ(SpacerKey(0), "00000");
    EXPECT_EQ(SpacerKey(120), "00120");
    EXPECT_EQ(SpacerKey(32767), "32767");
    EXPECT_EQ(SpacerKey(-120), "-00120");
    EXPECT_EQ(SpacerKey(-32768), "-32768");
}

// OrigTop starts equal to Top, as it is the position by which a record is looked up after spacing.
SpacerData At(std::int16_t top, std::int16_t height, std::int16_t left = 0,
              std::int16_t width = 0) {
    SpacerData r;
    r.Top = top;
    r.OrigTop = top;
    r.Height = height;
    r.Left = left;
    r.Width = width;
    return r;
}

std::vector<std::int16_t> Positions(const SpacerCollection& c) {
    std::vector<std::int16_t> out;
    for (const auto& item : c.items())
        out.push_back(Position(item.second, c.axis()));
    return out;
}

std::vector<std::string> Keys(const SpacerCollection& c) {
    std::vector<std::string> out;
    for (const auto& item : c.items())
        out.push_back(item.first);
    return out;
}

// Sorting the keys as text would put "-00120" before "-00500"; the expected order is by number,
// with -500 first.
TEST(SpacerCollection, OrdersAlongTheAxisWhateverTheOrderAdded) {
    SpacerCollection c(SpacerAxis::Vertical);
    for (std::int16_t top : {2000, 100, 32767, 600, -500, 0, -120})
        EXPECT_TRUE(c.Add(At(top, 300)));
    EXPECT_EQ(Positions(c), (std::vector<std::int16_t>{-500, -120, 0, 100, 600, 2000, 32767}));
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"-00500", "-00120", "00000", "00100", "00600",
                                                 "02000", "32767"}));
}

TEST(SpacerCollection, RefusesASecondRecordAtTheSamePosition) {
    SpacerCollection c(SpacerAxis::Vertical);
    EXPECT_TRUE(c.Add(At(600, 300)));
    EXPECT_FALSE(c.Add(At(600, 999)));
    ASSERT_EQ(c.items().size(), 1u);
    EXPECT_EQ(c.items()[0].second.Height, 300); // the first one stays
}

// The third record differs in Top but repeats Left 3000, so it is refused: on this axis Top plays
// no part in the key.
TEST(SpacerCollection, HorizontalKeysAndOrdersByLeft) {
    SpacerCollection c(SpacerAxis::Horizontal);
    EXPECT_TRUE(c.Add(At(100, 0, 3000, 600)));
    EXPECT_TRUE(c.Add(At(100, 0, 120, 600))); // same Top, other Left: both kept
    EXPECT_FALSE(c.Add(At(900, 0, 3000, 10)));
    EXPECT_EQ(Keys(c), (std::vector<std::string>{"00120", "03000"}));
}

struct SpaceCase {
    const char* name;
    SpacerAxis axis;
    std::vector<SpacerData> added;
    std::vector<std::int16_t> positions; // in order along the axis, after spacing
};
TK_NAMED_ROW(SpaceCase)

class SpaceEvenlyTable : public ::testing::TestWithParam<SpaceCase> {};

// Checks the new positions twice, once in axis order and once through the lookup a caller uses to
// find a control's new place.
TEST_P(SpaceEvenlyTable, KeepsTheFirstTwoAndRepeatsTheirGap) {
    const SpaceCase& c = GetParam();
    SpacerCollection records(c.axis);
    for (const SpacerData& r : c.added)
        records.Add(r);
    records.SpaceEvenly();
    EXPECT_EQ(Positions(records), c.positions);
    // OrigTop still finds each record's control by where it was.
    for (std::size_t i = 0; i < records.items().size(); ++i)
        EXPECT_EQ(records.NewPositionOf(records.items()[i].second.OrigTop), c.positions[i]);
}

// OrigTop holds the old position along the axis in use, here Left, despite its name. Top 50 and
// height 999 are the same for all records, so code that mixed up the axes would give different
// results.
SpacerData AtLeft(std::int16_t left, std::int16_t width) {
    SpacerData r = At(50, 999, left, width);
    r.OrigTop = left;
    return r;
}

// The gap is the second position less the far end of the first: 600 - (100 + 300) = 200 in the
// first case, so the third goes to 600 + 300 + 200 = 1100. In EachUsesTheMovedPredecessor the gap
// is 50, and the last lands at 400 + 50 + 50 = 500, counted from the new 400 and not the old 900.
// The horizontal case has gap 1800 - 4335 = -2535 and ends with 480 after 1800, so records are not
// sorted again once moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceEvenlyTable,
    ::testing::Values(SpaceCase{"ThirdFollowsWithTheGap",
                                SpacerAxis::Vertical,
                                {At(2000, 300), At(100, 300), At(600, 300)},
                                {100, 600, 1100}},
                      SpaceCase{"EachUsesTheMovedPredecessor",
                                SpacerAxis::Vertical,
                                {At(0, 100), At(150, 200), At(900, 50), At(1000, 400)},
                                {0, 150, 400, 500}},
                      SpaceCase{"TwoKeepTheirPlaces",
                                SpacerAxis::Vertical,
                                {At(600, 300), At(100, 300)},
                                {100, 600}},
                      SpaceCase{"OneKeepsItsPlace", SpacerAxis::Vertical, {At(600, 300)}, {600}},
                      SpaceCase{"OverlapGivesANegativeGap",
                                SpacerAxis::Vertical,
                                {At(0, 500), At(300, 500), At(2000, 500)},
                                {0, 300, 600}},
                      SpaceCase{"NegativePositionsInNumericOrder",
                                SpacerAxis::Vertical,
                                {At(100, 300), At(-500, 300), At(-120, 300)},
                                {-500, -120, 260}},
                      // 31800 + 1000 + 100 does not fit an Integer: that record stays, and
                      // the next follows it from where it is.
                      SpaceCase{"PositionThatDoesNotFitStays",
                                SpacerAxis::Vertical,
                                {At(31000, 700), At(31800, 1000), At(32000, 100), At(32100, 10)},
                                {31000, 31800, 32000, 32200}},
                      SpaceCase{"HorizontalUsesLeftAndWidth",
                                SpacerAxis::Horizontal,
                                {AtLeft(3120, 1215), AtLeft(1800, 1215), AtLeft(120, 4215)},
                                {120, 1800, 480}}));

// The lookup wants an exact match; 101 does not fall back on the record at 100.
TEST(SpacerCollection, NewPositionOfAPositionNotReadIsNone) {
    SpacerCollection c(SpacerAxis::Vertical);
    c.Add(At(100, 300));
    EXPECT_EQ(c.NewPositionOf(101), std::nullopt);
}

} // namespace
} // namespace tk
