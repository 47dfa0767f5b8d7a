/*
 * Builds a small fixed window whose Close button unloads it. ShowAbout gets the window from the
 * add-in under the name frmAbout, passing the runtime its constructor needs, and shows it modally.
 */
#include "help/frm_about.h"

#include "addin/addin.h"
#include "addin/shared_services.h"

namespace tk {

FrmAbout::FrmAbout(Runtime& runtime) : Form(runtime, "frmAbout", "") {}

void FrmAbout::Declare() {
    // Only the size is set here; left and top keep their values until OnLoad centres the window.
    move(left(), top(), 4215, 2760);
    ControlDecl icon = Decl("Image1", ControlKind::Image, "", 240, 240, 480, 480);
    icon.picture = "tinkerly";
    add(icon);
    add(Decl("Label1", ControlKind::Label, "Tinkerly", 960, 240, 2895, 375));
    add(Decl("Label7", ControlKind::Label, "Visual Basic 4.0", 960, 720, 2895, 255));
    add(Decl("Label8", ControlKind::Label, "Version 2.0", 960, 1020, 2895, 255));
    // Close answers Enter and Esc alike.
    ControlDecl close =
        Decl("Command3D2", ControlKind::CommandButton, "Close", 1440, 1680, 1215, 495);
    close.isDefault = true;
    close.cancel = true;
    add(close);
    on("Command3D2", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

void FrmAbout::OnLoad() {
    CenterForm(*this);
}

void ShowAbout(AddIn& addin) {
    addin.toolWindow<FrmAbout>("frmAbout", addin.runtime).Show(true);
}

} // namespace tk
