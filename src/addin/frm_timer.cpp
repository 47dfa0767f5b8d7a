#include "addin/frm_timer.h"

#include "addin/addin.h"
#include "platform/runtime.h"

namespace tk {

FrmTimer::FrmTimer(AddIn& addin)
    : Form(addin.runtime, "frmTimer", "TKTimer"), CommonDialog1(addin.runtime), addin_(addin) {
    attachDialog("CommonDialog1", CommonDialog1);
}

void FrmTimer::Declare() {
    ControlDecl timer;
    timer.name = "timerTinkerly";
    timer.kind = ControlKind::Timer;
    add(timer);
    ControlDecl dialog;
    dialog.name = "CommonDialog1";
    dialog.kind = ControlKind::CommonDialog;
    add(dialog);
    on("timerTinkerly", Event::Timer, [this](Control&, EventArgs&) { Tick(); });
}

void FrmTimer::Tick() {
    // Stopped first, so each start gives exactly one tick; the work may
    // start it again.
    timerTinkerly().setInterval(0);
    auto it = addin_.deferredWork.find(addin_.PendingAction);
    if (it != addin_.deferredWork.end() && it->second)
        it->second();
}

} // namespace tk
