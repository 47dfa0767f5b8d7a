/*
 * Holds a window's state and reports changes to the desktop only while the window is registered,
 * that is, while hwnd_ is not 0. Changes made before that are simply stored.
 */
#include "platform/window.h"

#include "platform/desktop.h"

namespace tk {

Window::Window(Desktop& desktop, std::string className, std::string caption)
    : desktop_(desktop), className_(std::move(className)), caption_(std::move(caption)) {}

Window::~Window() {
    if (hwnd_ != 0)
        desktop_.remove(*this);
}

void Window::setCaption(std::string caption) {
    caption_ = std::move(caption);
    if (hwnd_ != 0)
        desktop_.changed(*this);
}

void Window::move(int left, int top, int width, int height) {
    bool same = left == left_ && top == top_ && width == width_ && height == height_;
    // Worked out before the fields are overwritten. A move that keeps the size tells the desktop
    // but does not call OnSizeChanged.
    bool sized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (same)
        return;
    if (hwnd_ != 0)
        desktop_.changed(*this);
    if (sized)
        OnSizeChanged();
}

void Window::setWindowState(WindowState s) {
    if (s == state_)
        return;
    state_ = s;
    if (hwnd_ != 0)
        desktop_.changed(*this);
    OnSizeChanged();
}

void Window::OnKeys(const std::vector<KeyStroke>&) {}

void Window::RequestClose() {
    closeWindow();
}

void Window::openWindow() {
    if (hwnd_ == 0)
        desktop_.add(*this);
}

void Window::closeWindow() {
    if (hwnd_ != 0)
        desktop_.remove(*this);
    // Cleared even if the window was not open, so a window opened again starts hidden.
    visible_ = false;
}

void Window::setVisibleFlag(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    if (hwnd_ == 0)
        return;
    // Only showing raises the window; hiding just reports the change.
    if (v)
        desktop_.raise(*this);
    desktop_.changed(*this);
}

} // namespace tk
