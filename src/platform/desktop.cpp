#include "platform/desktop.h"

#include <algorithm>

#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

Desktop::Desktop() = default;

// Values that are not positive fall back to 15, which keeps the divisors in pixelRect from being
// zero.
void Desktop::setTwipsPerPixel(int x, int y) {
    twipsPerPixelX_ = x > 0 ? x : 15;
    twipsPerPixelY_ = y > 0 ? y : 15;
}

void Desktop::setScreenSize(int widthPixels, int heightPixels) {
    screenW_ = widthPixels;
    screenH_ = heightPixels;
}

// 0 means no window and is refused before the search. Hidden windows are found as well.
Window* Desktop::find(Hwnd hwnd) const {
    if (hwnd == 0)
        return nullptr;
    for (Window* w : zorder_)
        if (w->hwnd_ == hwnd)
            return w;
    return nullptr;
}

// The first and last commands ignore from. With the order A, B, C, next from B is C and previous
// is A; stepping off either end, or from an unknown handle, gives 0.
Hwnd Desktop::GetWindow(Hwnd from, int command) const {
    if (zorder_.empty())
        return 0;
    switch (command) {
    case GW_HWNDFIRST:
        return zorder_.front()->hwnd_;
    case GW_HWNDLAST:
        return zorder_.back()->hwnd_;
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        auto it = std::find_if(zorder_.begin(), zorder_.end(),
                               [&](Window* w) { return w->hwnd_ == from; });
        if (it == zorder_.end())
            return 0;
        if (command == GW_HWNDNEXT) {
            ++it;
            return it == zorder_.end() ? 0 : (*it)->hwnd_;
        }
        return it == zorder_.begin() ? 0 : (*(it - 1))->hwnd_;
    }
    default:
        return 0;
    }
}

int Desktop::GetWindowTextLength(Hwnd hwnd) const {
    Window* w = find(hwnd);
    return w ? static_cast<int>(w->caption_.size()) : 0;
}

std::string Desktop::GetWindowText(Hwnd hwnd) const {
    Window* w = find(hwnd);
    return w ? w->caption_ : std::string();
}

std::string Desktop::GetClassName(Hwnd hwnd) const {
    Window* w = find(hwnd);
    return w ? w->className_ : std::string();
}

// An empty argument matches anything. The class is compared without regard to case, the caption
// exactly, and the frontmost match wins, hidden windows included.
Hwnd Desktop::FindWindow(const std::string& className, const std::string& caption) const {
    for (Window* w : zorder_) {
        if (!className.empty() && !EqualsNoCase(w->className_, className))
            continue;
        if (!caption.empty() && w->caption_ != caption)
            continue;
        return w->hwnd_;
    }
    return 0;
}

// Position and size are divided separately, each dropping its fraction: at 15 twips per pixel,
// left 100 and width 1500 give 6 and 106. right and bottom lie just outside the window.
PixelRect Desktop::pixelRect(const Window& w) const {
    PixelRect r;
    r.left = w.left_ / twipsPerPixelX_;
    r.top = w.top_ / twipsPerPixelY_;
    r.right = r.left + w.width_ / twipsPerPixelX_;
    r.bottom = r.top + w.height_ / twipsPerPixelY_;
    return r;
}

PixelRect Desktop::GetWindowRect(Hwnd hwnd) const {
    Window* w = find(hwnd);
    return w ? pixelRect(*w) : PixelRect{};
}

// Takes the window out first so it can't be listed twice; pos is looked up afterwards because
// erasing invalidates iterators.
void Desktop::moveInZOrder(Window& w, bool toTop) {
    auto it = std::find(zorder_.begin(), zorder_.end(), &w);
    if (it != zorder_.end())
        zorder_.erase(it);
    if (!toTop) {
        zorder_.push_back(&w);
        return;
    }
    // Topmost windows stay above the others.
    auto pos = zorder_.begin();
    // Relies on topmost windows forming one run at the front. With T1, T2, A, B, moving B up gives
    // T1, T2, B, A.
    if (!w.topmost_)
        while (pos != zorder_.end() && (*pos)->topmost_)
            ++pos;
    zorder_.insert(pos, &w);
}

bool Desktop::SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, int flags) {
    Window* w = find(hwnd);
    if (!w)
        return false;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) {
            w->topmost_ = true;
            moveInZOrder(*w, true);
        } else if (insertAfter == HWND_NOTOPMOST) {
            w->topmost_ = false;
            moveInZOrder(*w, true);
        } else if (insertAfter == HWND_TOP) {
            moveInZOrder(*w, true);
        }
        for (auto* o : observers_)
            o->ZOrderChanged();
    }
    // Starting from the present geometry lets one move call serve either flag: with SWP_NOSIZE the
    // old size is passed on.
    int left = w->left_, top = w->top_, width = w->width_, height = w->height_;
    if (!(flags & SWP_NOMOVE)) {
        left = x * twipsPerPixelX_;
        top = y * twipsPerPixelY_;
    }
    if (!(flags & SWP_NOSIZE)) {
        width = cx * twipsPerPixelX_;
        height = cy * twipsPerPixelY_;
    }
    w->move(left, top, width, height);
    if (flags & SWP_SHOWWINDOW) {
        w->visible_ = true;
        changed(*w);
    }
    // Tested after the show flag, so hiding wins when both are set, and the visibility test below
    // then skips activation.
    if (flags & SWP_HIDEWINDOW) {
        w->visible_ = false;
        changed(*w);
    }
    if (!(flags & SWP_NOACTIVATE) && w->visible_)
        Activate(*w);
    return true;
}

// Returns whether the window was visible before, not whether the call worked; an unknown handle
// also gives false.
bool Desktop::ShowWindow(Hwnd hwnd, int command) {
    Window* w = find(hwnd);
    if (!w)
        return false;
    bool was = w->visible_;
    switch (command) {
    case SW_HIDE:
        w->visible_ = false;
        if (active_ == w)
            active_ = nullptr;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->visible_ = true;
        w->state_ = WindowState::Minimized;
        break;
    case SW_SHOWMAXIMIZED:
        w->visible_ = true;
        w->state_ = WindowState::Maximized;
        Activate(*w);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        w->visible_ = true;
        w->state_ = WindowState::Normal;
        Activate(*w);
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        w->visible_ = true;
        break;
    // Other commands, SW_SHOW among them, show and activate the window but leave its state as it
    // was.
    default:
        w->visible_ = true;
        Activate(*w);
        break;
    }
    changed(*w);
    return was;
}

// Returns the handle that was active before, or 0. An unknown handle changes nothing but still
// gets that answer.
Hwnd Desktop::SetFocus(Hwnd hwnd) {
    Hwnd before = active_ ? active_->hwnd_ : 0;
    if (Window* w = find(hwnd))
        Activate(*w);
    return before;
}

Hwnd Desktop::WindowFromPoint(Point p) const {
    for (Window* w : zorder_) {
        if (!w->visible_ || w->state_ == WindowState::Minimized)
            continue;
        PixelRect r = pixelRect(*w);
        // Right and bottom edges are excluded, so windows placed side by side don't both claim the
        // shared edge.
        if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom)
            continue;
        // The hit test is optional. Its 0 means no child at that point, and the window itself is
        // the answer.
        if (childHitTest_) {
            Hwnd child = childHitTest_(*w, p);
            if (child != 0)
                return child;
        }
        return w->hwnd_;
    }
    return 0;
}

// Exact captions are tried over the whole list before prefixes, so "Note" picks a window of that
// name even when "Notepad" lies above it. Hidden windows are skipped in both passes.
void Desktop::AppActivate(const std::string& caption) {
    Window* hit = nullptr;
    for (Window* w : zorder_)
        if (w->visible_ && w->caption_ == caption) {
            hit = w;
            break;
        }
    if (!hit)
        for (Window* w : zorder_)
            if (w->visible_ && !caption.empty() && StartsWith(w->caption_, caption)) {
                hit = w;
                break;
            }
    if (!hit)
        Raise(err::InvalidProcedureCall);
    Activate(*hit);
}

void Desktop::Activate(Window& w) {
    // Raising comes before the check, so a window that is already active still comes forward;
    // ActiveChanged is sent just when the active window differs.
    raise(w);
    if (active_ == &w)
        return;
    active_ = &w;
    for (auto* o : observers_)
        o->ActiveChanged(&w);
}

void Desktop::addObserver(DesktopObserver* o) {
    observers_.push_back(o);
}

// Removes each entry for o, so an observer added twice is gone after one call.
void Desktop::removeObserver(DesktopObserver* o) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

void Desktop::add(Window& w) {
    // The handle is set before WindowOpened so that observers can use it.
    w.hwnd_ = NewHandle();
    // A window loaded hidden starts at the bottom; showing it raises it.
    zorder_.push_back(&w);
    for (auto* o : observers_)
        o->WindowOpened(w);
}

void Desktop::remove(Window& w) {
    auto it = std::find(zorder_.begin(), zorder_.end(), &w);
    if (it != zorder_.end())
        zorder_.erase(it);
    // The window still carries its handle during WindowClosed, so observers can identify it, but
    // it has left the list and find no longer returns it.
    for (auto* o : observers_)
        o->WindowClosed(w);
    w.hwnd_ = 0;
    if (active_ == &w) {
        active_ = nullptr;
        // The frontmost visible window takes over without being raised. When none is visible,
        // observers receive null.
        for (Window* next : zorder_)
            if (next->visible_) {
                active_ = next;
                break;
            }
        for (auto* o : observers_)
            o->ActiveChanged(active_);
    }
}

void Desktop::raise(Window& w) {
    // A handle of 0 marks a window that isn't on the desktop; going on would put it into the list.
    if (w.hwnd_ == 0)
        return;
    if (!zorder_.empty() && zorder_.front() == &w)
        return;
    moveInZOrder(w, true);
    for (auto* o : observers_)
        o->ZOrderChanged();
}

void Desktop::changed(Window& w) {
    for (auto* o : observers_)
        o->WindowChanged(w);
}

} // namespace tk
