/*
 * Runs the floating button bar: it lays out one square button for each toolbar row of the command
 * table, restores width and place from the settings on load and writes them back on unload.
 * Whether the bar is loaded and extended is kept in the shared HotButtonState, so code that
 * changes the window must change those flags with it. A drag begins with the Move button's
 * command, and the mouse-move handler then shifts the bar until the button is released.
 */
#include "toolbar/frm_tab2.h"

#include <memory>
#include <string>

#include "addin/addin.h"
#include "addin/command_row.h"
#include "addin/settings.h"
#include "addin/shared_services.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "toolbar/frm_hb_options.h"
#include "toolbar/frm_tool_tips.h"
#include "toolbar/tool_tip_text.h"
#include "toolbar/toolbar_flows.h"

namespace tk {

namespace {

// The Move button: the pointer is brought back to this point of it.
constexpr int kDragCentre = 165;

} // namespace

FrmTAB2::FrmTAB2(AddIn& addin) : Form(addin.runtime, "frmTAB2", ""), addin_(addin) {}

void FrmTAB2::Declare() {
    setWindowState(WindowState::Normal);
    move(kDesignLeft, kDesignTop, kExtendedWidth, kButtonSide);
    declareButtons();
}

// The toolbar's rows of the command table, from left to right; the first
// ten stay visible when the bar is short.
void FrmTAB2::declareButtons() {
    // Each button starts where the last one ended: 0, 330, 660 and so on. Ten fill the shortened
    // width of 3300 and sixteen the extended 5280, so the order of the rows decides which buttons
    // a short bar shows.
    int left = 0;
    for (const CommandRow& row : addin_.commands) {
        if (row.place != CommandPlace::Toolbar)
            continue;
        ControlDecl d = Decl(row.id, ControlKind::CommandButton, row.button.text, left, 0,
                             kButtonSide, kButtonSide);
        // The tip is read up to the first "]", so a caption holding one would be cut there.
        d.tag = std::string(kTipTagStart) + row.caption + "]";
        d.picture = row.button.picture;
        add(d);
        left += kButtonSide;
        CommandHandler run = row.run;
        if (!row.button.dragsTheBar) {
            on(row.id, Event::Click, [this, run](Control&, EventArgs&) { run(addin_); });
            continue;
        }
        // The drag has to begin while the button is still down, so this command runs on the press;
        // a click would come only after the release.
        on(row.id, Event::MouseDown, [this, run](Control&, EventArgs&) { run(addin_); });
        on(row.id, Event::MouseUp, [this](Control&, EventArgs&) { DragActive = false; });
        on(row.id, Event::MouseMove, [this](Control&, EventArgs& e) {
            if (DragActive)
                moveBy(e.x, e.y);
        });
    }
}

void FrmTAB2::OnLoad() {
    FirstActivation = true;
    DragActive = false;
    HotButtons(addin_).Loaded = true;
    // A saved left of 0 counts as no saved place: the declared position then stays, top included.
    if (addin_.settings.toolbarLeft != 0)
        move(addin_.settings.toolbarLeft, addin_.settings.toolbarTop, width(), height());
    if (addin_.settings.toolbarState == "E") {
        setWidth(kExtendedWidth);
        HotButtons(addin_).Extended = true;
    } else if (addin_.settings.toolbarState == "S") {
        setWidth(kShortenedWidth);
        HotButtons(addin_).Extended = false;
    } else {
        // Reached for a state other than "E" or "S", such as the "N" that hiding the bar records.
        // Only the left is replaced; a top restored above stays.
        setWidth(kShortenedWidth);
        setLeft(kUnknownStateLeft);
        // The bar is short, so the flag says so; otherwise the options
        // would offer to shorten it and the unload would save it extended.
        HotButtons(addin_).Extended = false;
    }
}

void FrmTAB2::OnActivate() {
    if (FirstActivation) {
        FirstActivation = false;
        SetOnTop();
    }
    loadToolTips();
}

void FrmTAB2::OnEvent(Control& control, Event event, EventArgs& args) {
    if (event == Event::MouseDown)
        if (Form* tips = addin_.window<Form>("frmToolTips"); tips && tips->loaded())
            ResumeNext([&] { tips->Hide(); });
    Form::OnEvent(control, event, args);
}

void FrmTAB2::loadToolTips() {
    ResumeNext([&] { addin_.toolWindow<FrmToolTips>("frmToolTips", addin_).Load(); });
}

void FrmTAB2::SetOnTop() {
    const int l = left(), t = top(), w = width(), h = height();
    // The call passes zeros for place and size without the flags that would make it ignore them,
    // so the four values read beforehand are put back afterwards.
    desktop().SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    setLeft(l);
    setHeight(h);
    setTop(t);
    setWidth(w);
}

void FrmTAB2::OnResize() {
    // The caption set on minimising goes once the bar is restored.
    if (windowState() != WindowState::Minimized)
        setCaption("");
}

void FrmTAB2::OnQueryUnload(bool&, UnloadMode) {
    if (Form* tips = addin_.window<Form>("frmToolTips"))
        ResumeNext([&] { tips->Unload(); });
    if (windowState() == WindowState::Normal)
        saveSettings();
}

void FrmTAB2::OnUnload(bool&) {
    DragActive = false;
    HotButtons(addin_).Loaded = false;
}

void FrmTAB2::saveSettings() {
    ResumeNext([&] {
        // The new line is built from the one now in the file, which keeps whatever follows the
        // fixed fields.
        UpdateSettingsLine(runtime().files(), addin_.settingsPath(), [&](const std::string& old) {
            return ToolbarSettingsLine(old, addin_.settings.indentWidth,
                                       HotButtons(addin_).Extended, left(), top());
        });
    });
}

void FrmTAB2::moveBy(int x, int y) {
    // The pointer's distance from the button's centre is added to the bar's place: a pointer at
    // (200, 150) moves it by 35 to the right and 15 up, which brings the centre back under the
    // pointer.
    move(left() + (x - kDragCentre), top() + (y - kDragCentre), width(), height());
}

void FrmTAB2::Options() {
    int choice = hb_choice::None;
    ResumeNext([&] { choice = addin_.toolWindow<FrmHBOptions>("frmHBOptions", addin_).Display(); });
    switch (choice) {
    case hb_choice::Minimize:
        ResumeNext([&] { setWindowState(WindowState::Minimized); });
        ResumeNext([&] { setCaption("Tinkerly"); });
        break;
    case hb_choice::ExtendOrShorten:
        if (HotButtons(addin_).Extended) {
            setWidth(kShortenedWidth);
            HotButtons(addin_).Extended = false;
        } else {
            setWidth(kExtendedWidth);
            HotButtons(addin_).Extended = true;
        }
        break;
    case hb_choice::Unload:
        // Unloading saves the bar as "E" or "S", and nothing here turns that into "N" as the menu
        // line does.
        ResumeNext([&] { Unload(); });
        // Repeats what OnUnload does, so that the flag is off even when the unload failed.
        HotButtons(addin_).Loaded = false;
        break;
    default:
        break;
    }
}

} // namespace tk
