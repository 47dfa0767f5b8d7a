#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/window_discovery.h"
#include "arrange/arrange_flows.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

void SetTimer(AddIn& addin, int ms) {
    if (addin.frmTimer)
        ResumeNext([&] { addin.frmTimer->timerTinkerly().setInterval(ms); });
}

// The next entry of the list whose window still exists, cleared as it is
// taken. An entry whose window has gone is passed over: the close keys
// would otherwise land on whatever window is active, the IDE's main
// window included.
Hwnd TakeNextWindow(AddIn& addin) {
    Desktop& desktop = addin.runtime.desktop();
    for (Hwnd& entry : addin.WindowList) {
        if (entry == 0)
            continue;
        Hwnd h = entry;
        entry = 0;
        if (desktop.find(h))
            return h;
    }
    return 0;
}

} // namespace

void CloseAllWindows(AddIn& addin) {
    addin.WindowCursor = 0;
    if (CollectIDEWindows(addin) == 0) {
        ResumeNext([&] {
            addin.runtime.dialogs().MsgBox("No Windows to Close!", mb::OKOnly, "Tinkerly");
        });
        return;
    }
    CloseNextWindow(addin);
}

void CloseNextWindow(AddIn& addin) {
    Hwnd next = TakeNextWindow(addin);
    if (next == 0) {
        SetTimer(addin, 0);
        addin.PendingAction = Pending::None;
        return;
    }
    addin.PendingAction = Pending::CloseNextWindow;
    SetTimer(addin, kCloseStepMs);
    addin.runtime.desktop().SetFocus(next);
    ResumeNext([&] { addin.runtime.SendKeys(kControlMenuCloseKeys, false); });
}

void RegisterWindowWork(AddIn& addin) {
    addin.deferredWork[Pending::CloseNextWindow] = [&addin] { CloseNextWindow(addin); };
}

} // namespace tk
