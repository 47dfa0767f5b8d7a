#pragma once
// The desktop's top-level windows with their z-order, activation and the
// window functions the add-in calls. Handles are small positive integers.

#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace tk {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct Point {
    int x = 0, y = 0;
};

inline constexpr int GW_HWNDFIRST = 0;
inline constexpr int GW_HWNDLAST = 1;
inline constexpr int GW_HWNDNEXT = 2;
inline constexpr int GW_HWNDPREV = 3;
inline constexpr Hwnd HWND_TOP = 0;
inline constexpr Hwnd HWND_TOPMOST = -1;
inline constexpr Hwnd HWND_NOTOPMOST = -2;
inline constexpr int SWP_NOSIZE = 1;
inline constexpr int SWP_NOMOVE = 2;
inline constexpr int SWP_NOZORDER = 4;
inline constexpr int SWP_NOACTIVATE = 16;
inline constexpr int SWP_SHOWWINDOW = 64;
inline constexpr int SWP_HIDEWINDOW = 128;
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// Something that is told when windows change, so a GUI can follow.
struct DesktopObserver {
    virtual ~DesktopObserver() = default;
    virtual void WindowOpened(Window&) {}
    virtual void WindowClosed(Window&) {}
    virtual void WindowChanged(Window&) {} // caption, geometry, visibility, state
    virtual void ZOrderChanged() {}
    virtual void ActiveChanged(Window*) {}
};

class Desktop {
public:
    Desktop();

    int twipsPerPixelX() const { return twipsPerPixelX_; }
    int twipsPerPixelY() const { return twipsPerPixelY_; }
    void setTwipsPerPixel(int x, int y);

    // Screen size in pixels.
    int screenWidthPixels() const { return screenW_; }
    int screenHeightPixels() const { return screenH_; }
    void setScreenSize(int widthPixels, int heightPixels);

    // The pixels a window manager's title bar and top edge add above a
    // window's client area; 0 where no frames are drawn.
    int captionHeightPixels() const { return captionH_; }
    void setCaptionHeight(int pixels) { captionH_ = pixels > 0 ? pixels : 0; }

    Hwnd NewHandle() { return nextHandle_++; }

    // Window functions.
    Hwnd GetWindow(Hwnd from, int command) const;
    int GetWindowTextLength(Hwnd hwnd) const;
    std::string GetWindowText(Hwnd hwnd) const;
    std::string GetClassName(Hwnd hwnd) const;
    Hwnd FindWindow(const std::string& className, const std::string& caption) const;
    bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, int flags);
    bool ShowWindow(Hwnd hwnd, int command);
    Hwnd SetFocus(Hwnd hwnd);
    Hwnd WindowFromPoint(Point p) const;
    Point GetCursorPos() const { return cursor_; }
    void SetCursorPos(Point p) { cursor_ = p; }
    PixelRect GetWindowRect(Hwnd hwnd) const;

    // Activation by caption: the exact caption, else the first caption
    // (topmost first) that begins with the text. Raises error 5 when none.
    void AppActivate(const std::string& caption);
    void Activate(Window& w);
    Window* active() const { return active_; }

    // Windows in z-order, topmost first (hidden ones included).
    const std::vector<Window*>& windows() const { return zorder_; }
    Window* find(Hwnd hwnd) const;

    // Child handles (controls that have a window) for WindowFromPoint: the
    // owner reports their pixel rectangles on request.
    using ChildHitTest = std::function<Hwnd(const Window&, Point)>;
    void setChildHitTest(ChildHitTest f) { childHitTest_ = std::move(f); }

    void addObserver(DesktopObserver* o);
    void removeObserver(DesktopObserver* o);

    PixelRect pixelRect(const Window& w) const;

private:
    friend class Window;
    void add(Window& w);
    void remove(Window& w);
    void raise(Window& w);
    void changed(Window& w);
    void moveInZOrder(Window& w, bool toTop);

    std::vector<Window*> zorder_;
    Window* active_ = nullptr;
    Hwnd nextHandle_ = 0x100;
    int twipsPerPixelX_ = 15, twipsPerPixelY_ = 15;
    int screenW_ = 1024, screenH_ = 768;
    int captionH_ = 0;
    Point cursor_;
    ChildHitTest childHitTest_;
    std::vector<DesktopObserver*> observers_;
};

} // namespace tk
