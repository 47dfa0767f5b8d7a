/*
 * Builds the options dialog and reduces its three buttons to one recorded number. Display clears
 * the number, shows the form modally and reads it back once the form has unloaded, so the object
 * has to outlive its own window. Loading clears it as well and fits the wording to the bar's
 * current width.
 */
#include "toolbar/frm_hb_options.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "toolbar/toolbar_flows.h"

namespace tk {

FrmHBOptions::FrmHBOptions(AddIn& addin)
    : Form(addin.runtime, "frmHBOptions", "Hot Button Options"), addin_(addin) {}

void FrmHBOptions::Declare() {
    move(left(), top(), 4815, 1680);
    ControlDecl image = Decl("Image1", ControlKind::Image, "", 120, 120, 480, 480);
    image.picture = "hbOptions";
    add(image);
    add(Decl("SSCommand1", ControlKind::CommandButton, "Minimize", 240, 840, 1215, 375));
    add(Decl("pbExtend", ControlKind::CommandButton, "Extend", 1680, 840, 1215, 375));
    add(Decl("SSCommand3", ControlKind::CommandButton, "Unload", 3120, 840, 1215, 375));
    add(Decl("lblMessage", ControlKind::Label,
             "You can Minimize, Extend, or Unload the Hot Button Bar.", 720, 180, 3855, 495));
    on("SSCommand1", Event::Click, [this](Control&, EventArgs&) { choose(hb_choice::Minimize); });
    on("pbExtend", Event::Click,
       [this](Control&, EventArgs&) { choose(hb_choice::ExtendOrShorten); });
    on("SSCommand3", Event::Click, [this](Control&, EventArgs&) { choose(hb_choice::Unload); });
}

void FrmHBOptions::OnLoad() {
    choice_ = hb_choice::None;
    CenterForm(*this);
    // Declare words the dialog for a short bar, so only an extended one needs other text. The
    // button keeps its id and its choice, and the toolbar decides from the same flag which way to
    // go.
    if (HotButtons(addin_).Extended) {
        ctl("lblMessage").setCaption("You can Minimize, Shorten, or Unload the Hot Button Bar.");
        ctl("pbExtend").setCaption("Shorten");
    }
}

void FrmHBOptions::choose(int choice) {
    choice_ = choice;
    Unload();
}

int FrmHBOptions::Display() {
    choice_ = hb_choice::None;
    Show(true);
    return choice_;
}

} // namespace tk
