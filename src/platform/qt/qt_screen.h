#pragma once
// The mouse pointer as Qt's override cursor (11, the hourglass, is the wait
// cursor), and the screen's size and twips per pixel read from QScreen.

#include "platform/services.h"

namespace tk {
class Desktop;
}

namespace tk::qt {

class QtScreen : public Screen {
  public:
    ~QtScreen() override;
    int MousePointer() const override { return pointer_; }
    void SetMousePointer(int pointer) override;

    // Gives the desktop the primary screen's size in pixels and its twips
    // per pixel (1440 / dots per inch: 15 at 96 dpi).
    static void Measure(Desktop& desktop);

  private:
    int pointer_ = 0;
    bool overridden_ = false;
};

} // namespace tk::qt
