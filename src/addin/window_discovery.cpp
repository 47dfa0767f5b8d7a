/*
 * Walks the desktop's windows from the first one onward. FindVBWindow stops at the first caption
 * that marks the IDE's main window and notes a fallback on the way, while CollectIDEWindows
 * follows the chain to its end and picks by window class. Their results stay in the add-in as
 * VBWindowHandle and WindowList for later commands.
 */
#include "addin/window_discovery.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "platform/runtime.h"
#include "text/strings.h"

namespace tk {

namespace {

// GetWindow needs a window to start from; the timer window serves once it exists, otherwise 0 is
// passed.
Hwnd FirstWindow(AddIn& addin) {
    Hwnd start = addin.frmTimer ? addin.frmTimer->hwnd() : 0;
    return addin.runtime.desktop().GetWindow(start, GW_HWNDFIRST);
}

} // namespace

std::string FindVBWindow(AddIn& addin) {
    Desktop& desktop = addin.runtime.desktop();
    std::string result, fallback;
    Hwnd hwnd = FirstWindow(addin);
    while (hwnd != 0) {
        int length = desktop.GetWindowTextLength(hwnd);
        std::string caption =
            desktop.GetWindowText(hwnd).substr(0, static_cast<std::size_t>(length));
        std::size_t nul = caption.find('\0');
        if (nul != std::string::npos)
            caption.resize(nul);
        // An empty caption leaves fallback empty, so the next window is tried and VBWindowHandle
        // is overwritten with it.
        if (fallback.empty() && !ContainsNoCase(caption, "Microsoft Office")) {
            fallback = caption;
            result = caption;
            addin.VBWindowHandle = hwnd;
        }
        // The position must exceed 1, so some text, such as a project name, has to stand before
        // the marker.
        if (InStrNoCase(caption, "Microsoft Visual Basic [design]") > 1 ||
            InStrNoCase(caption, "Microsoft Visual Basic [break]") > 1) {
            addin.VBWindowHandle = hwnd;
            return caption;
        }
        hwnd = desktop.GetWindow(hwnd, GW_HWNDNEXT);
        addin.runtime.DoEvents();
    }
    return result;
}

int CollectIDEWindows(AddIn& addin, std::optional<int> mode) {
    Desktop& desktop = addin.runtime.desktop();
    addin.WindowList.clear();
    addin.WindowCursor = FirstWindow(addin);
    while (addin.WindowCursor != 0) {
        std::string cls = desktop.GetClassName(addin.WindowCursor).substr(0, 255);
        bool match;
        // A mode other than 1 matches nothing and gives an empty list.
        if (mode)
            match = *mode == 1 && cls == "VBCodeWin";
        else
            match = cls == "ThunderForm" || cls == "VBCodeWin" || cls == "PROJECT" ||
                    cls == "ToolsPalette" || cls == "wndclass_pbrs";
        if (match && !ContainsNoCase(desktop.GetWindowText(addin.WindowCursor), "TKTimer"))
            addin.WindowList.push_back(addin.WindowCursor);
        addin.WindowCursor = desktop.GetWindow(addin.WindowCursor, GW_HWNDNEXT);
    }
    return addin.WindowCount();
}

} // namespace tk
