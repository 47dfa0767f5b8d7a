#include "codegen/frm_input_box.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "codegen/code_delivery.h"
#include "codegen/designer_state.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

FrmInputBox::FrmInputBox(AddIn& addin)
    : Form(addin.runtime, "frmInputBox", "Tinkerly Input Box Designer"), addin_(addin) {}

InputBoxDesign FrmInputBox::design() const {
    // The braces fill InputBoxDesign by position: prompt, caption, default text. All three are
    // strings, so a changed member order would still compile and swap the texts.
    return {ctl("txtPromptText").text(), ctl("txtWindowCaption").text(),
            ctl("txtDefaultInputText").text()};
}

// In the window's order; each label sits left of its box.
void FrmInputBox::Declare() {
    move(left(), top(), 6060, 3480);
    ControlDecl prompt = Decl("txtPromptText", ControlKind::TextBox, "", 1800, 540, 3975, 1215);
    prompt.multiLine = true;
    prompt.scrollBars = 2;
    add(prompt);
    add(Decl("txtDefaultInputText", ControlKind::TextBox, "", 1800, 1920, 3975, 315));
    add(Decl("txtWindowCaption", ControlKind::TextBox, "", 1800, 120, 3975, 315));
    ControlDecl image = Decl("Image1", ControlKind::Image, "", 120, 1200, 480, 480);
    image.picture = "tinkerly";
    add(image);
    add(Decl("pbShowCode", ControlKind::CommandButton, "Show Code", 1560, 2520, 1335, 375));
    ControlDecl cancel =
        Decl("pbCancel", ControlKind::CommandButton, "Cancel", 4440, 2520, 1335, 375);
    cancel.cancel = true;
    add(cancel);
    add(Decl("pbPaintIt", ControlKind::CommandButton, "Paint It", 3000, 2520, 1335, 375));
    add(Decl("pbTest", ControlKind::CommandButton, "Test", 120, 2520, 1335, 375));
    add(Decl("Label3", ControlKind::Label, "Prompt Text", 120, 570, 1575, 255));
    add(Decl("Label2", ControlKind::Label, "Default Input Text", 120, 1950, 1575, 255));
    add(Decl("Label1", ControlKind::Label, "Window Caption", 120, 150, 1575, 255));

    on("pbTest", Event::Click, [this](Control&, EventArgs&) { test(); });
    on("pbShowCode", Event::Click, [this](Control&, EventArgs&) { showCode(); });
    on("pbPaintIt", Event::Click, [this](Control&, EventArgs&) { paintIt(); });
    on("pbCancel", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

void FrmInputBox::OnLoad() {
    CenterForm(*this);
    Designers(addin_).InputBoxLoaded = true;
    ResumeNext([&] { SetFocus(ctl("txtWindowCaption")); }); // the top field
}

void FrmInputBox::OnUnload(bool&) {
    Designers(addin_).InputBoxLoaded = false;
}

// The texts untrimmed, as the generated call would pass them at run time;
// the answer is of no use here.
void FrmInputBox::test() {
    const InputBoxDesign d = design();
    runtime().dialogs().InputBox(d.prompt, d.caption, d.defaultText);
}

void FrmInputBox::showCode() {
    // The text is stored before the preview opens, because the preview window fills its box from
    // this shared text.
    GeneratedCodeText(addin_) = InputBoxCode(design());
    ShowCodePreview(addin_);
}

void FrmInputBox::paintIt() {
    // Built once, so the shared text and the pasted text are the same.
    const std::string code = InputBoxCode(design());
    GeneratedCodeText(addin_) = code;
    PasteGeneratedCode(addin_, *this, code);
}

void ShowInputBoxDesigner(AddIn& addin) {
    addin.unloadAtDisconnect("frmInputBox", Designers(addin).InputBoxLoaded);
    addin.toolWindow<FrmInputBox>("frmInputBox", addin).Show(false);
}

} // namespace tk
