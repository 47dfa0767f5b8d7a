#pragma once
// The mouse pointer as Qt's override cursor (11, the hourglass, is the wait
// cursor), the screen's size and twips per pixel read from QScreen, and
// text measured with Qt's font metrics.

#include "platform/services.h"

namespace tk {
class Desktop;
}

namespace tk::qt {

// What a window manager's title bar and top edge are taken to need.
inline constexpr int kCaptionAllowance = 32;
// And its side and bottom edges.
inline constexpr int kEdgeAllowance = 4;

class QtScreen : public Screen {
public:
    ~QtScreen() override;
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override;
    // Measured in the font the label's widget is given, with a pixel to
    // spare on each side so nothing is cut off or wrapped.
    TextExtent MeasureText(const std::string& text, const FontChoice& font) const override;

    // Gives the desktop the primary screen's size in pixels and its twips
    // per pixel (1440 / dots per inch: 15 at 96 dpi).
    static void Measure(Desktop& desktop);

private:
    int pointer_ = 0;
    bool overridden_ = false;
};

} // namespace tk::qt
