#include "arrange/window_layout.h"

#include <cmath>

#include "platform/desktop.h"

namespace tk {

namespace {

// Basic rounds a value to an integer variable to the nearest, ties to even;
// nearbyint does the same in the default rounding mode.
int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr int kNoZOrderNoActivate = SWP_NOZORDER | SWP_NOACTIVATE; // 20

// One column of k windows at x, sharing the screen's height.
void Column(std::vector<Placement>& out, int k, double x, double width, double screenHeight) {
    for (int i = 0; i < k; ++i)
        out.push_back(
            {Round(x), Round(i * (screenHeight / k)), Round(width), Round(screenHeight / k), 0});
}

} // namespace

std::vector<Placement> CascadeLayout(int n, ScreenPixels s) {
    std::vector<Placement> out;
    int x = Round(s.width / 30), dx = Round(s.width / 30);
    int y = Round(s.height / 10), dy = Round(s.height / 25);
    int width = Round(s.width / 4 * 3), height = Round(s.height / 5 * 3);
    for (int i = 0; i < n; ++i) {
        x += dx;
        y += dy;
        out.push_back({x, y, width, height, SWP_NOACTIVATE});
    }
    return out;
}

std::vector<Placement> SideBySideLayout(int n, ScreenPixels s) {
    int H = Round(s.height);
    if (n == 2)
        return {{0, 0, Round(s.width / 2), H, kNoZOrderNoActivate},
                {Round(s.width / 2), 0, Round(s.width / 2), H, 0}};
    if (n == 3)
        return {{0, 0, Round(s.width / 3), H, 0},
                {Round(s.width / 3), 0, Round(s.width / 3), H, 0},
                {Round(2 * (s.width / 3)), 0, Round(s.width / 3), H, 0}};
    return {};
}

std::vector<Placement> StackedLayout(int n, ScreenPixels s) {
    int W = Round(s.width);
    if (n == 2)
        return {{0, 0, W, Round(s.height / 2), kNoZOrderNoActivate},
                {0, Round(s.height / 2), W, Round(s.height / 2), 0}};
    if (n == 3)
        return {{0, 0, W, Round(s.height / 3), 0},
                {0, Round(s.height / 3), W, Round(s.height / 3), 0},
                {0, Round(2 * (s.height / 3)), W, Round(s.height / 3), 0}};
    return {};
}

std::vector<Placement> GridLayout(int n, ScreenPixels s) {
    std::vector<Placement> out;
    if (n < 4 || n > 6)
        return out;
    int left = n == 4 ? 2 : 3; // the left column takes the larger half
    Column(out, left, 0, s.width / 2, s.height);
    Column(out, n - left, s.width / 2, s.width / 2, s.height);
    return out;
}

} // namespace tk
