#include "addin/addin.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "arrange/arrange_flows.h"
#include "arrange/window_layout.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

constexpr int kMaxCascade = 15;
constexpr int kMaxTile = 6;

ScreenPixels ScreenSize(AddIn& addin) {
    Runtime& rt = addin.runtime;
    return {static_cast<double>(rt.screenWidth()) / rt.desktop().twipsPerPixelX(),
            static_cast<double>(rt.screenHeight()) / rt.desktop().twipsPerPixelY()};
}

int CollectCodeWindows(AddIn& addin) {
    addin.WindowCursor = 0;
    return CollectIDEWindows(addin, 1);
}

void Tell(AddIn& addin, const char* text, const char* title) {
    ResumeNext([&] { addin.runtime.dialogs().MsgBox(text, mb::Critical, title); });
}

void NoWindows(AddIn& addin) {
    Tell(addin, "No Windows to Tile!", "No Open Code Windows");
}

// Window i of the list takes placement i; results are not checked.
void Place(AddIn& addin, const std::vector<Placement>& placements) {
    Desktop& desktop = addin.runtime.desktop();
    for (std::size_t i = 0; i < placements.size() && i < addin.WindowList.size(); ++i) {
        const Placement& p = placements[i];
        desktop.SetWindowPos(addin.WindowList[i], HWND_TOP, p.left, p.top, p.width, p.height,
                             p.flags);
    }
}

void Tile(AddIn& addin, bool sideBySide) {
    int n = CollectCodeWindows(addin);
    if (n > kMaxTile) {
        Tell(addin, "Can't tile more than 6 windows!", "Too Many Windows Open");
    } else if (n >= 4) {
        Place(addin, GridLayout(n, ScreenSize(addin)));
    } else if (n >= 2) {
        Place(addin, sideBySide ? SideBySideLayout(n, ScreenSize(addin))
                                : StackedLayout(n, ScreenSize(addin)));
        if (sideBySide && n == 2)
            addin.runtime.desktop().SetFocus(addin.WindowList[0]);
    } else {
        NoWindows(addin);
    }
}

} // namespace

void ArrangementPrologue(AddIn& addin, PrologueOrder order) {
    auto caption = [&] { ResumeNext([&] { addin.VBWindowCaption = FindVBWindow(addin); }); };
    if (order == PrologueOrder::CaptionFirst)
        caption();
    PrepareCommand(addin);
    if (order == PrologueOrder::PrepareFirst)
        caption();
}

void CascadeWindows(AddIn& addin, CascadeSource source) {
    int n = CollectCodeWindows(addin);
    int fewest = source == CascadeSource::Toolbar ? 2 : 1;
    if (n > kMaxCascade) {
        Tell(addin, "Can't tile more than 15 windows!", "Too Many Windows Open");
        return;
    }
    if (n < fewest) {
        NoWindows(addin);
        return;
    }
    Place(addin, CascadeLayout(n, ScreenSize(addin)));
    addin.runtime.desktop().SetFocus(addin.WindowList[static_cast<std::size_t>(n) - 1]);
}

void TileWindowsVertical(AddIn& addin) {
    Tile(addin, true);
}

void TileWindowsHorizontal(AddIn& addin) {
    Tile(addin, false);
}

} // namespace tk
