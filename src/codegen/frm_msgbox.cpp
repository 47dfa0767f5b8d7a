#include "codegen/frm_msgbox.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "codegen/code_delivery.h"
#include "codegen/designer_state.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

// The final CR LF adds no empty line, so this message counts as one line in the preview and in the
// source.
constexpr const char* kDefaultMessage = "Type lines and press Enter for Multiline\r\n";

// Left and top are measured inside the frame, not the window: rbRetryCancel at top 1740 and 255
// high ends at 1995, within the 2100 of Frame3D2.
ControlDecl Option(const char* name, const char* caption, const char* frame, int top, int width) {
    ControlDecl d = Decl(name, ControlKind::OptionButton, caption, 120, top, width, 255);
    d.container = frame;
    return d;
}

// Works on its own copy of the declaration and returns it, so it can wrap a Decl call directly
// inside add(). The tip travels in the tag, for example "TT:[Show generated code]".
ControlDecl Tipped(ControlDecl d, const char* tip) {
    d.tag = std::string("TT:[") + tip + "]";
    return d;
}

// The icon buttons share one row and size; their left edges run from 3000 to 4800 in steps of 600,
// which leaves 105 between neighbours.
ControlDecl IconButton(const char* name, const char* picture, int left) {
    ControlDecl d = Tipped(Decl(name, ControlKind::CommandButton, "", left, 3660, 495, 495),
                           "Select MsgBox Icon");
    d.picture = picture;
    return d;
}

} // namespace

FrmMsgBox::FrmMsgBox(AddIn& addin)
    : Form(addin.runtime, "frmMsgBox", "Tinkerly MsgBox Designer"), addin_(addin) {}

// The fields hold what was last clicked, the texts what is in the boxes at this moment, so a
// result must not be kept across further edits.
MsgBoxDesign FrmMsgBox::design() const {
    MsgBoxDesign d;
    d.form = boxType_;
    d.buttonSet = buttonSet_;
    d.iconValue = iconValue_;
    d.modalValue = modalValue_;
    d.message = ctl("txtMessage").text();
    d.title = ctl("txtTitle").text();
    return d;
}

void FrmMsgBox::Declare() {
    move(left(), top(), 6060, 5040);
    declareControls();
    connectEvents();
}

// In the window's order; each frame comes before the options it holds.
void FrmMsgBox::declareControls() {
    add(Decl("txtTitle", ControlKind::TextBox, "MsgBox Caption", 840, 120, 4935, 315));
    ControlDecl message = Decl("txtMessage", ControlKind::TextBox, "", 120, 540, 5655, 1215);
    message.scrollBars = 3;
    message.multiLine = true;
    add(message);
    add(Tipped(Decl("chkSystemModal", ControlKind::CheckBox, "System Modal", 3000, 1920, 2055, 255),
               "Create System Modal MsgBox"));

    add(Tipped(Decl("Frame3D2", ControlKind::Frame, "MsgBox Buttons", 120, 1860, 2655, 2100),
               "Select Answer Options"));
    add(Option("rbRetryCancel", "Retry, Cancel", "Frame3D2", 1740, 2295));
    add(Option("rbYesNo", "Yes, No", "Frame3D2", 1440, 2295));
    add(Option("rbYesNoCancel", "Yes, No, Cancel", "Frame3D2", 1140, 2295));
    add(Option("rbAbortRetryIgnore", "Abort, Retry, Ignore", "Frame3D2", 840, 2295));
    add(Option("rbOkcancel", "Ok, Cancel", "Frame3D2", 540, 2295));
    ControlDecl ok = Option("rbOk", "Ok", "Frame3D2", 240, 2295);
    ok.value = 1;
    add(ok);

    add(Tipped(Decl("Frame3D1", ControlKind::Frame, "Box Type", 3000, 2280, 2775, 975),
               "Select Function to receive answer"));
    add(Option("rbMsgboxFunction", "MsgBox Function", "Frame3D1", 300, 2415));
    ControlDecl statement = Option("rbMsgboxStatement", "MsgBox Statement", "Frame3D1", 600, 2415);
    statement.value = 1;
    add(statement);

    ControlDecl image = Decl("Image1", ControlKind::Image, "", 5400, 3660, 480, 480);
    image.picture = "tinkerly";
    add(image);

    add(Tipped(Decl("pbShowCode", ControlKind::CommandButton, "Show Code", 1560, 4200, 1335, 375),
               "Show generated code"));
    ControlDecl exit = Decl("pbExit", ControlKind::CommandButton, "Exit", 4440, 4200, 1335, 375);
    exit.cancel = true; // Esc leaves without pasting
    add(Tipped(exit, "Exit without code paste"));
    add(Tipped(Decl("pbPaintIt", ControlKind::CommandButton, "Paint It", 3000, 4200, 1335, 375),
               "Paste to the previous code window"));
    add(Tipped(Decl("pbTest", ControlKind::CommandButton, "Test", 120, 4200, 1335, 375),
               "Preview the MsgBox"));

    add(IconButton("pbInfo", "Information", 4800));
    add(IconButton("pbQuestion", "Question", 3600));
    add(IconButton("pbExclamation", "Exclamation", 4200));
    add(IconButton("pbStop", "Stop", 3000));

    add(Decl("Label3", ControlKind::Label, "Select Icon", 3000, 3360, 1215, 255));
    add(Decl("Label2", ControlKind::Label, "Title", 120, 150, 615, 255));
}

void FrmMsgBox::connectEvents() {
    // Ties each option button to its part of the style number. A new button set needs a row here,
    // an option in declareControls and a case in AnswerSkeleton.
    const std::pair<const char*, int> buttonSets[] = {
        {"rbOk", msgbox::Ok},
        {"rbOkcancel", msgbox::OkCancel},
        {"rbAbortRetryIgnore", msgbox::AbortRetryIgnore},
        {"rbYesNoCancel", msgbox::YesNoCancel},
        {"rbYesNo", msgbox::YesNo},
        {"rbRetryCancel", msgbox::RetryCancel}};
    // The handlers outlive this local table, so each one captures its number by value.
    for (const auto& [name, set] : buttonSets)
        on(name, Event::Click, [this, set = set](Control&, EventArgs&) { buttonSet_ = set; });

    // The icon buttons leave no mark of the choice; with System Modal
    // checked the icon is left out of the style anyway.
    const std::pair<const char*, int> icons[] = {{"pbStop", msgbox::Stop},
                                                 {"pbQuestion", msgbox::Question},
                                                 {"pbExclamation", msgbox::Exclamation},
                                                 {"pbInfo", msgbox::Information}};
    for (const auto& [name, icon] : icons)
        on(name, Event::Click, [this, icon = icon](Control&, EventArgs&) { iconValue_ = icon; });

    on("chkSystemModal", Event::Click, [this](Control&, EventArgs&) { systemModalClicked(); });
    on("rbMsgboxFunction", Event::Click,
       [this](Control&, EventArgs&) { boxType_ = MsgBoxForm::Function; });
    on("rbMsgboxStatement", Event::Click,
       [this](Control&, EventArgs&) { boxType_ = MsgBoxForm::Statement; });
    on("pbTest", Event::Click, [this](Control&, EventArgs&) { test(); });
    on("pbShowCode", Event::Click, [this](Control&, EventArgs&) { showCode(); });
    on("pbPaintIt", Event::Click, [this](Control&, EventArgs&) { paintIt(); });
    on("pbExit", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

void FrmMsgBox::OnLoad() {
    CenterForm(*this);
    Designers(addin_).MsgBoxLoaded = true;
    boxType_ = MsgBoxForm::Statement;
    buttonSet_ = msgbox::Ok;
    iconValue_ = msgbox::Stop;
    modalValue_ = msgbox::NotModal;
    ctl("txtMessage").setText(kDefaultMessage);
    ResumeNext([&] { SetFocus(ctl("txtTitle")); });
}

void FrmMsgBox::OnUnload(bool&) {
    Designers(addin_).MsgBoxLoaded = false;
}

// Unchecking brings back the stop icon, whatever was chosen before.
void FrmMsgBox::systemModalClicked() {
    // With Yes, No chosen, checking gives the style 4 + 4096 = 4100; unchecking gives 4 + 16 = 20.
    if (ctl("chkSystemModal").value() == 1) {
        modalValue_ = msgbox::SystemModal;
        iconValue_ = msgbox::NoIcon;
    } else {
        modalValue_ = msgbox::NotModal;
        iconValue_ = msgbox::Stop;
    }
}

// Uses the same MsgBoxStyle as the generated source, so buttons and icon match what the source
// will ask for. The answer is dropped, since it has no effect on the design.
void FrmMsgBox::test() {
    const MsgBoxDesign d = design();
    runtime().dialogs().MsgBox(MsgBoxPreviewText(d.message), MsgBoxStyle(d), d.title);
}

void FrmMsgBox::showCode() {
    // Stored before the preview opens, as the preview reads the shared text and takes no argument
    // for it.
    GeneratedCodeText(addin_) = MsgBoxCode(design());
    ShowCodePreview(addin_);
}

// Pastes from its own copy; the preview's text stays as it was.
void FrmMsgBox::paintIt() {
    PasteGeneratedCode(addin_, *this, MsgBoxCode(design()));
}

void ShowMsgBoxDesigner(AddIn& addin) {
    addin.unloadAtDisconnect("frmMsgBox", Designers(addin).MsgBoxLoaded);
    addin.toolWindow<FrmMsgBox>("frmMsgBox", addin).Show(false);
}

} // namespace tk
