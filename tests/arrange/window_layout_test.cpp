// The rectangles the arrangements give, worked out by hand for two screens.

#include <gtest/gtest.h>

#include "arrange/window_layout.h"
#include "support/case_table.h"

namespace tk {

// This and PrintTo stand in tk itself and not in the unnamed namespace below, because the vector
// comparison and GoogleTest find them through the namespace of their argument. The flags are
// compared too, so a right rectangle with wrong flags fails.
static bool operator==(const Placement& a, const Placement& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
           a.flags == b.flags;
}
// Lets GoogleTest print the fields of a mismatch instead of raw bytes.
static void PrintTo(const Placement& p, std::ostream* os) {
    *os << "{" << p.left << "," << p.top << "," << p.width << "," << p.height << " flags "
        << p.flags << "}";
}

namespace {

constexpr ScreenPixels kVga{640, 480};
constexpr ScreenPixels kSim{1024, 768};

TEST(CascadeLayout, StepsFromTheTopLeftOnBothScreens) {
    // 640 x 480: first at (42, 67), steps of 21 and 19, 480 x 288.
    std::vector<Placement> vga = CascadeLayout(3, kVga);
    ASSERT_EQ(vga.size(), 3u);
    EXPECT_EQ(vga[0], (Placement{42, 67, 480, 288, 16}));
    // The third window is three steps from (21, 48): 21 + 3 * 21 = 84 and 48 + 3 * 19 = 105.
    EXPECT_EQ(vga[2], (Placement{84, 105, 480, 288, 16}));
    // 1024 x 768: W/30 = 34.13, H/10 = 76.8, H/25 = 30.72, H/5*3 = 460.8.
    std::vector<Placement> sim = CascadeLayout(15, kSim);
    ASSERT_EQ(sim.size(), 15u);
    EXPECT_EQ(sim[0], (Placement{68, 108, 768, 461, 16}));
    // Each step is rounded before it is multiplied: 34 + 15 * 34 = 544, where the unrounded 34.13
    // would lead to 546.
    EXPECT_EQ(sim[14], (Placement{34 + 15 * 34, 77 + 15 * 31, 768, 461, 16}));
}

// The layout is a function pointer, so one test body serves all three tilings.
struct TileCase {
    const char* name;
    std::vector<Placement> (*layout)(int, ScreenPixels);
    int n;
    std::vector<Placement> want;
};
TK_NAMED_ROW(TileCase)

class TileLayout : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileLayout, CoversTheScreen) {
    const TileCase& c = GetParam();
    EXPECT_EQ(c.layout(c.n, kSim), c.want);
}

// Flags of 20 are SWP_NOZORDER (4) plus SWP_NOACTIVATE (16). The grid fills column by column: five
// windows give three of height 256 on the left and two of 384 on the right. A count outside a
// layout's range gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Sim, TileLayout,
    ::testing::Values(
        // The first of two is placed without z-order change or activation.
        TileCase{"SideBySide2", SideBySideLayout, 2, {{0, 0, 512, 768, 20}, {512, 0, 512, 768, 0}}},
        // 1024 / 3 = 341.33; 2 * (1024 / 3) = 682.67.
        TileCase{"SideBySide3",
                 SideBySideLayout,
                 3,
                 {{0, 0, 341, 768, 0}, {341, 0, 341, 768, 0}, {683, 0, 341, 768, 0}}},
        TileCase{"Stacked2", StackedLayout, 2, {{0, 0, 1024, 384, 20}, {0, 384, 1024, 384, 0}}},
        TileCase{"Stacked3",
                 StackedLayout,
                 3,
                 {{0, 0, 1024, 256, 0}, {0, 256, 1024, 256, 0}, {0, 512, 1024, 256, 0}}},
        TileCase{"Grid4",
                 GridLayout,
                 4,
                 {{0, 0, 512, 384, 0},
                  {0, 384, 512, 384, 0},
                  {512, 0, 512, 384, 0},
                  {512, 384, 512, 384, 0}}},
        TileCase{"Grid5",
                 GridLayout,
                 5,
                 {{0, 0, 512, 256, 0},
                  {0, 256, 512, 256, 0},
                  {0, 512, 512, 256, 0},
                  {512, 0, 512, 384, 0},
                  {512, 384, 512, 384, 0}}},
        TileCase{"Grid6",
                 GridLayout,
                 6,
                 {{0, 0, 512, 256, 0},
                  {0, 256, 512, 256, 0},
                  {0, 512, 512, 256, 0},
                  {512, 0, 512, 256, 0},
                  {512, 256, 512, 256, 0},
                  {512, 512, 512, 256, 0}}},
        TileCase{"GridOutsideItsRange", GridLayout, 7, {}},
        TileCase{"SideBySideOutsideItsRange", SideBySideLayout, 4, {}}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

// The first screen would also pass if halves were rounded up; the width of 1025 tells the two
// rules apart, since rounding up would give 513.
TEST(TileLayout, HalvesOfAnOddScreenRoundTiesToEven) {
    // 1023 / 2 = 511.5 and 767 / 2 = 383.5: Basic gives 512 and 384.
    std::vector<Placement> grid = GridLayout(4, ScreenPixels{1023, 767});
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[3], (Placement{512, 384, 512, 384, 0}));
    // 1025 / 2 = 512.5 gives 512.
    EXPECT_EQ(SideBySideLayout(2, ScreenPixels{1025, 768})[1], (Placement{512, 0, 512, 768, 0}));
}

} // namespace
} // namespace tk
