#pragma once
// A top-level window of the desktop: the state both backends share.
// Positions and sizes are kept in twips, as the run time gives them to the
// program; the desktop converts to pixels for the window functions.

#include <string>
#include <vector>

namespace tk {

struct KeyStroke;
class Desktop;

using Hwnd = int; // 0 is "no window"

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Window {
public:
    Window(Desktop& desktop, std::string className, std::string caption);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Desktop& desktop() const { return desktop_; }
    Hwnd hwnd() const { return hwnd_; }
    bool open() const { return hwnd_ != 0; } // registered on the desktop
    const std::string& className() const { return className_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void move(int left, int top, int width, int height);
    void setLeft(int v) { move(v, top_, width_, height_); }
    void setTop(int v) { move(left_, v, width_, height_); }
    void setWidth(int v) { move(left_, top_, v, height_); }
    void setHeight(int v) { move(left_, top_, width_, v); }

    bool visible() const { return visible_; }
    bool topmost() const { return topmost_; }
    WindowState windowState() const { return state_; }
    void setWindowState(WindowState s);

    // Keystrokes sent to this window while it is active.
    virtual void OnKeys(const std::vector<KeyStroke>& strokes);
    // The window's size or state changed (by the program or the user).
    virtual void OnSizeChanged() {}
    // The user (or the control menu) asks the window to close.
    virtual void RequestClose();

protected:
    // Registers the window on the desktop (hidden) / removes it.
    void openWindow();
    void closeWindow();
    void setVisibleFlag(bool v);

private:
    friend class Desktop;
    Desktop& desktop_;
    Hwnd hwnd_ = 0;
    std::string className_;
    std::string caption_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    bool visible_ = false;
    bool topmost_ = false;
    WindowState state_ = WindowState::Normal;
};

} // namespace tk
