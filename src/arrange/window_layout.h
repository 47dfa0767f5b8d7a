#pragma once
// Where the arrangements put the code windows: pixel rectangles and the
// SetWindowPos flags, computed from the screen size alone.

#include <vector>

namespace tk {

struct Placement {
    int left = 0, top = 0, width = 0, height = 0;
    int flags = 0;
};

// The screen in pixels. Each position and size is a quotient of these,
// rounded to the nearest integer (ties to even, as Basic assigns).
struct ScreenPixels {
    double width = 0, height = 0;
};

// n from 1 to 15: each window one step right and down from the last.
std::vector<Placement> CascadeLayout(int n, ScreenPixels screen);
// n 2 or 3: full-height columns (Tile Vertical).
std::vector<Placement> SideBySideLayout(int n, ScreenPixels screen);
// n 2 or 3: full-width rows (Tile Horizontal).
std::vector<Placement> StackedLayout(int n, ScreenPixels screen);
// n from 4 to 6: two half-width columns, filled column by column.
std::vector<Placement> GridLayout(int n, ScreenPixels screen);

} // namespace tk
