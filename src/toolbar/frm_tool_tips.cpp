/*
 * Polls the pointer on a timer and shows the tip of the control beneath it in a window that takes
 * the label's size. A tick acts only when the window handle under the pointer has changed; the new
 * handle is looked up among the add-in's own forms, and the result either shows a tip or hides the
 * window. Showing and hiding also set the pace of the timer: 5 while a tip is up, so it follows
 * the pointer closely, and 1000 otherwise.
 */
#include "toolbar/frm_tool_tips.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "platform/runtime.h"
#include "text/strings.h"
#include "toolbar/tool_tip_text.h"

namespace tk {

FrmToolTips::FrmToolTips(AddIn& addin) : Form(addin.runtime, "frmToolTips", ""), addin_(addin) {}

void FrmToolTips::Declare() {
    ControlDecl timer = Decl("Timer1", ControlKind::Timer);
    timer.interval = kIdleInterval;
    add(timer);
    ControlDecl label = Decl("lblToolTips", ControlKind::Label, "", 0, 0, 0, 0);
    label.autoSize = true;
    add(label);
    ctl("lblToolTips").font().name = "MS Sans Serif";
    ctl("lblToolTips").fontChanged();
    move(left(), top(), 0, 0);
    on("Timer1", Event::Timer, [this](Control&, EventArgs&) { Tick(); });
}

void FrmToolTips::OnLoad() {
    LastTipWindow = 0;
    TipControl = nullptr;
}

void FrmToolTips::Tick() {
    Desktop& desktop = runtime().desktop();
    Point p = desktop.GetCursorPos();
    Hwnd under = desktop.WindowFromPoint(p);
    if (under == LastTipWindow)
        return;
    // Stored before the lookup, so a window without a tip is searched for only once while the
    // pointer rests on it.
    LastTipWindow = under;
    // The search must come first: a failed one leaves TipControl at the control found earlier, and
    // the && keeps that from being used.
    if (FindTipControl(under) && Contains(TipControl->tag(), kTipTagStart))
        ShowTip(p.x, p.y, *TipControl);
    else
        HideTip();
}

// The add-in's own windows: the polling-timer window and the tool windows.
// The run time also holds the IDE's windows, which are no Tinkerly forms.
bool FrmToolTips::isTinkerlyForm(const Form& form) const {
    if (addin_.frmTimer.get() == &form)
        return true;
    for (const auto& [name, window] : addin_.windows)
        if (window.get() == &form)
            return true;
    return false;
}

bool FrmToolTips::FindTipControl(Hwnd hwnd) {
    for (Form* form : runtime().forms()) {
        if (!isTinkerlyForm(*form))
            continue;
        for (const auto& c : form->controls()) {
            if (c->hwnd() == 0)
                continue; // labels, images, timers have no window
            if (c->hwnd() == hwnd) {
                TipControl = c.get();
                return true;
            }
        }
    }
    return false;
}

void FrmToolTips::ShowTip(int x, int y, Control& control) {
    std::string text = TipText(control.tag()).value_or("");
    Desktop& desktop = runtime().desktop();
    const int tppx = desktop.twipsPerPixelX(), tppy = desktop.twipsPerPixelY();
    Hide();
    Control& label = ctl("lblToolTips");
    label.setCaption("  " + text + "  "); // the label sizes itself to it
    const int width = label.width(), height = label.height();
    int tipLeft = (x + 10) * tppx;
    int tipTop = (y + 30) * tppy;
    const int screenW = runtime().screenWidth(), screenH = runtime().screenHeight();
    if (tipLeft + width > screenW)
        tipLeft = screenW - width;
    // At the bottom edge the tip moves up until 60 pixels stay free beneath it.
    if (tipTop + height > screenH)
        tipTop = screenH - (height + 60 * tppy);
    move(tipLeft, tipTop, width, height);
    // SWP_NOACTIVATE and SW_SHOWNOACTIVATE leave the focus in the window the user is working in.
    desktop.SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    desktop.ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    ctl("Timer1").setInterval(kShowingInterval);
}

void FrmToolTips::HideTip() {
    Hide();
    ctl("Timer1").setInterval(kIdleInterval);
}

} // namespace tk
