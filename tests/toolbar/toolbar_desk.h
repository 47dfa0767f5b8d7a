#pragma once
// A simulated desktop with the add-in's state, a settings file in a fresh
// directory, and a pointer that finds the windowed controls of forms.

#include <memory>
#include <string>

#include "../platform/temp_dir.h"
#include "common/addin.h"
#include "platform/form.h"
#include "platform/sim/sim_platform.h"

namespace tk::testing {

// The window under a point: the last declared windowed control of a form
// that covers it (a caption-less form's controls start at its corner).
inline Hwnd ControlUnder(const Window& w, Point p) {
    const auto* f = dynamic_cast<const Form*>(&w);
    if (!f) return 0;
    const Desktop& d = f->desktop();
    for (auto it = f->controls().rbegin(); it != f->controls().rend(); ++it) {
        const Control& c = **it;
        if (c.hwnd() == 0 || !c.visible()) continue;
        int x = (f->left() + c.left()) / d.twipsPerPixelX(), y = (f->top() + c.top()) / d.twipsPerPixelY();
        if (p.x >= x && p.y >= y && p.x < x + c.width() / d.twipsPerPixelX() &&
            p.y < y + c.height() / d.twipsPerPixelY())
            return c.hwnd();
    }
    return 0;
}

struct ToolbarDesk {
    TempDir dir;
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    ToolbarDesk() { sim.desktop.setChildHitTest(ControlUnder); }

    Desktop& desktop() { return sim.desktop; }
    void pointAt(int x, int y) { sim.desktop.SetCursorPos({x, y}); }
    void advance(int ms) { sim.clock().Advance(ms); }
    std::string settingsFile() { return FileBytes(addin.settingsPath()); }
    void writeSettings(const std::string& bytes) { PutFile(addin.settingsPath(), bytes); }
};

} // namespace tk::testing
