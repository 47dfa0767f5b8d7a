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

// The message in CascadeWindows spells this number out, so the two must change together.
constexpr int kMaxCascade = 15;
// Also named in Tile's message, and GridLayout returns no placements above six.
constexpr int kMaxTile = 6;

// Where the code windows go: the screen below the IDE's main window (and
// room for a title bar), so none covers its menus; the whole screen when
// the main window is gone or takes most of it.
struct FreeArea {
    ScreenPixels size;
    int top = 0;
};

FreeArea FreeAreaOf(AddIn& addin) {
    Runtime& rt = addin.runtime;
    Desktop& d = rt.desktop();
    double width = static_cast<double>(rt.screenWidth()) / d.twipsPerPixelX();
    double height = static_cast<double>(rt.screenHeight()) / d.twipsPerPixelY();
    int top = 0;
    if (addin.VBWindowHandle && d.find(addin.VBWindowHandle)) {
        int below = d.GetWindowRect(addin.VBWindowHandle).bottom + d.captionHeightPixels();
        if (below > 0 && below < height / 2)
            top = below;
    }
    return {{width, height - top}, top};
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

// Window i of the list takes placement i, moved down into the free area;
// results are not checked.
void Place(AddIn& addin, const std::vector<Placement>& placements, const FreeArea& area) {
    Desktop& desktop = addin.runtime.desktop();
    for (std::size_t i = 0; i < placements.size() && i < addin.WindowList.size(); ++i) {
        const Placement& p = placements[i];
        desktop.SetWindowPos(addin.WindowList[i], HWND_TOP, p.left, p.top + area.top, p.width,
                             p.height, p.flags);
    }
}

void Tile(AddIn& addin, bool sideBySide) {
    int n = CollectCodeWindows(addin);
    if (n > kMaxTile) {
        Tell(addin, "Can't tile more than 6 windows!", "Too Many Windows Open");
    } else if (n >= 4) {
        FreeArea area = FreeAreaOf(addin);
        Place(addin, GridLayout(n, area.size), area);
    } else if (n >= 2) {
        FreeArea area = FreeAreaOf(addin);
        Place(addin, sideBySide ? SideBySideLayout(n, area.size) : StackedLayout(n, area.size),
              area);
        if (sideBySide && n == 2)
            addin.runtime.desktop().SetFocus(addin.WindowList[0]);
    } else {
        NoWindows(addin);
    }
}

} // namespace

void ArrangementPrologue(AddIn& addin, PrologueOrder order) {
    // A failed scan keeps the old caption and does not stop PrepareCommand from running.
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
    FreeArea area = FreeAreaOf(addin);
    Place(addin, CascadeLayout(n, area.size), area);
    addin.runtime.desktop().SetFocus(addin.WindowList[static_cast<std::size_t>(n) - 1]);
}

void TileWindowsVertical(AddIn& addin) {
    Tile(addin, true);
}

void TileWindowsHorizontal(AddIn& addin) {
    Tile(addin, false);
}

} // namespace tk
