#include "codewin/selection_transfer.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/window_discovery.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

void BringIdeForward(AddIn& addin) {
    ResumeNext([&] { addin.runtime.desktop().AppActivate(addin.VBWindowCaption); });
}

} // namespace

void DeferredCapture(AddIn& addin, Pending action) {
    addin.PendingAction = action;
    ResumeNext([&] { addin.VBWindowCaption = FindVBWindow(addin); });
    ResumeNext([&] { addin.frmTimer->timerTinkerly().setInterval(kCaptureDelayMs); });
    BringIdeForward(addin);
    addin.runtime.DoEvents();
    ResumeNext([&] { addin.runtime.SendKeys(kEditCopyKeys, false); });
}

void ImmediateCapture(AddIn& addin) {
    BringIdeForward(addin);
    addin.runtime.DoEvents();
    ResumeNext([&] { addin.runtime.SendKeys(kEditCopyKeys, true); });
}

void PasteBack(AddIn& addin, const std::string& text, PasteOrder order) {
    ResumeNext([&] { addin.runtime.clipboard().SetText(text); });
    if (order == PasteOrder::MessagesFirst) {
        addin.runtime.DoEvents();
        BringIdeForward(addin);
    } else {
        BringIdeForward(addin);
        addin.runtime.DoEvents();
    }
    ResumeNext([&] { addin.runtime.SendKeys(kEditPasteKeys, false); });
}

} // namespace tk
