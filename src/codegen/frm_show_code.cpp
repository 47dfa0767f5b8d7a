/*
 * Shows the text GeneratedCodeText returns, fetching it again on load, in OnActivate and when the
 * desktop reports this window active. The desktop observer stays registered from load until unload
 * or destruction, whichever comes first.
 */
#include "codegen/frm_show_code.h"

#include "addin/addin.h"
#include "codegen/code_delivery.h"
#include "platform/runtime.h"

namespace tk {

FrmShowCode::FrmShowCode(AddIn& addin)
    : Form(addin.runtime, "frmShowCode", "Tb Tinkerly Preview Code"), addin_(addin) {}

FrmShowCode::~FrmShowCode() {
    // Covers destruction without an unload, which would leave the desktop pointing at a destroyed
    // watch_.
    watch(false);
}

void FrmShowCode::Declare() {
    move(1440, 1440, 7215, 5025);
    ControlDecl text = Decl("Text1", ControlKind::TextBox, "", 120, 120, 6855, 3855);
    text.multiLine = true;
    text.scrollBars = 3;
    add(text);
    ControlDecl image = Decl("Image1", ControlKind::Image, "", 240, 4080, 480, 480);
    image.picture = "tinkerly";
    add(image);
    // Enter and Esc both close the preview.
    ControlDecl close = Decl("pbClose", ControlKind::CommandButton, "Close", 5760, 4140, 1215, 375);
    close.isDefault = true;
    close.cancel = true;
    add(close);
    on("pbClose", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

void FrmShowCode::OnLoad() {
    refresh();
    watch(true);
}

void FrmShowCode::OnActivate() {
    refresh();
}

void FrmShowCode::OnUnload(bool&) {
    watch(false);
}

void FrmShowCode::ActivationWatch::ActiveChanged(Window* w) {
    // A change to another window, or one while the form is not loaded, is ignored.
    if (w == &form && form.loaded())
        form.refresh();
}

void FrmShowCode::refresh() {
    ctl("Text1").setText(GeneratedCodeText(addin_));
}

void FrmShowCode::watch(bool on) {
    // A call that changes nothing returns here, so unload followed by destruction removes the
    // observer once.
    if (on == watching_)
        return;
    watching_ = on;
    if (on)
        desktop().addObserver(&watch_);
    else
        desktop().removeObserver(&watch_);
}

} // namespace tk
