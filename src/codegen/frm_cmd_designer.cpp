#include "codegen/frm_cmd_designer.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "codegen/code_delivery.h"
#include "codegen/designer_state.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

// The same value as the "&H1& Or &H2&" that CommonDialogCode writes when no font flag is selected.
constexpr int kFontDefaultFlags = 3; // screen and printer fonts
// The page range must agree with the Min and Max lines in the generated printer code.
constexpr int kPrinterMinPage = 1, kPrinterMaxPage = 32767;

ControlDecl Option(const char* name, const char* caption, int top) {
    ControlDecl d = Decl(name, ControlKind::OptionButton, caption, 120, top, 2175, 255);
    d.container = "Frame3D2";
    return d;
}

} // namespace

// CommonDialog1 is a member, so it already exists when the body attaches it. The name given must
// match the CommonDialog entry in declareControls. The add-in is held by reference and has to
// outlive the form.
FrmCMDDesigner::FrmCMDDesigner(AddIn& addin)
    : Form(addin.runtime, "frmCMDDesigner", "Tinkerly Common Dialog Designer"),
      CommonDialog1(addin.runtime), addin_(addin) {
    attachDialog("CommonDialog1", CommonDialog1);
}

// Takes a snapshot of the window at the time of the call. Selected entries are gathered by index,
// so they come in list order, not in the order they were clicked.
CommonDialogDesign FrmCMDDesigner::design() const {
    CommonDialogDesign d;
    d.type = dialogType_;
    d.caption = ctl("txtTitle").text();
    d.filter = ctl("cbFilter").text();
    const Control& flags = ctl("lbFlagList");
    for (std::size_t i = 0; i < flags.items().size(); ++i)
        if (flags.selected(static_cast<int>(i)))
            d.selected.push_back(flags.items()[i]);
    return d;
}

void FrmCMDDesigner::Declare() {
    move(left(), top(), 7200, 5640);
    declareControls();
    // Capturing the element by reference is sound because DialogTypes() returns a static list that
    // outlives the form.
    for (const DialogTypeInfo& type : DialogTypes())
        on(type.option, Event::Click, [this, &type](Control&, EventArgs&) { chooseType(type); });
    on("pbTest", Event::Click, [this](Control&, EventArgs&) { test(); });
    on("pbShowCode", Event::Click, [this](Control&, EventArgs&) { showCode(); });
    on("pbPaintIt", Event::Click, [this](Control&, EventArgs&) { paintIt(); });
    on("pbExit", Event::Click, [this](Control&, EventArgs&) { Unload(); });
}

// In the window's order; the frame comes before the options it holds. The
// options read from Open at the top down to Help.
void FrmCMDDesigner::declareControls() {
    add(Decl("cbFilter", ControlKind::ComboBox, "", 2760, 1110, 4215, 315));
    ControlDecl flags = Decl("lbFlagList", ControlKind::ListBox, "", 120, 2730, 6855, 1815);
    flags.multiSelect = true;
    add(flags);
    add(Decl("txtTitle", ControlKind::TextBox, "Open", 2760, 390, 4215, 315));
    add(Decl("Frame3D2", ControlKind::Frame, "Dialog Type", 120, 120, 2475, 2250));
    add(Option("rbPrinter", "Printer Dialog", 1500));
    add(Option("rbHelp", "Help Function", 1800));
    add(Option("rbFont", "Font Dialog", 1200));
    add(Option("rbColor", "Color Dialog", 900));
    add(Option("rbSaveAs", "Save As Dialog", 600));
    add(Option("rbOpenFile", "Open File Dialog", 300));
    ControlDecl image = Decl("Image1", ControlKind::Image, "", 6495, 4680, 480, 480);
    image.picture = "tinkerly";
    add(image);
    ControlDecl dialog = Decl("CommonDialog1", ControlKind::CommonDialog, "", 6000, 4680);
    add(dialog);
    add(Decl("pbShowCode", ControlKind::CommandButton, "Show Code", 1560, 4740, 1335, 375));
    ControlDecl exit = Decl("pbExit", ControlKind::CommandButton, "Exit", 4440, 4740, 1335, 375);
    exit.cancel = true;
    add(exit);
    add(Decl("pbPaintIt", ControlKind::CommandButton, "Paint It", 3000, 4740, 1335, 375));
    add(Decl("pbTest", ControlKind::CommandButton, "Test", 120, 4740, 1335, 375));
    add(Decl("lblFilter", ControlKind::Label, "Filter", 2760, 870, 4215, 255));
    add(Decl("Label1", ControlKind::Label, "Flags (Multiple Selections Allowable)", 120, 2490, 6855,
             255));
    add(Decl("lblDialogCaption", ControlKind::Label, "Dialog Caption", 2760, 150, 4215, 255));
}

void FrmCMDDesigner::OnLoad() {
    Designers(addin_).CMDDesignerLoaded = true;
    dialogType_ = DialogType::None;
    Control& filter = ctl("cbFilter");
    for (const auto& f : DialogFilters())
        filter.AddItem(f);
    CenterForm(*this);
}

void FrmCMDDesigner::OnUnload(bool&) {
    Designers(addin_).CMDDesignerLoaded = false;
}

// Whatever was typed as caption and whichever flags were selected go.
void FrmCMDDesigner::chooseType(const DialogTypeInfo& type) {
    ctl("cbFilter").setEnabled(type.filterEnabled);
    ctl("lblDialogCaption").setCaption(type.label);
    ctl("txtTitle").setText(type.caption);
    // Must change together with the flag list below: design() pairs this type with whatever
    // entries are selected there.
    dialogType_ = type.type;
    Control& flags = ctl("lbFlagList");
    // Cleared before refilling, or flags of the former type would remain and could be selected for
    // the new one.
    flags.ClearItems();
    for (const auto& entry : FlagEntries(type.type))
        flags.AddItem(entry);
}

void FrmCMDDesigner::test() {
    const CommonDialogDesign d = design();
    // The test needs the flags as one number, whereas the generated source keeps them as an Or
    // expression.
    const std::int32_t total = FlagTotal(d.selected);
    // A value the dialog rejects is reported; the designer stays open.
    try {
        showDialog(total);
    } catch (const BasicError& e) {
        ReportError(addin_, e.number(), e.description(), "pbTest_Click");
    }
}

// The live counterpart of CommonDialogCode: a property added to a type there must be set here too,
// or the test no longer shows what the source does. As in the source, setAction comes last, after
// the properties it is to use.
void FrmCMDDesigner::showDialog(std::int32_t flags) {
    CommonDialog& cd = CommonDialog1;
    const std::string caption = ctl("txtTitle").text();
    switch (dialogType_) {
    case DialogType::Open:
    case DialogType::SaveAs:
        cd.DialogTitle = caption;
        cd.FileName.clear();
        cd.Filter = ctl("cbFilter").text();
        cd.Flags = flags;
        // The enum's numbers are the control's Action numbers, so the cast passes 1 for Open and 2
        // for Save As.
        cd.setAction(static_cast<int>(dialogType_));
        return;
    case DialogType::Color:
        cd.DialogTitle = caption;
        cd.Flags = flags;
        cd.setAction(cdl::ActionColor);
        return;
    case DialogType::Font:
        cd.DialogTitle = caption;
        // Zero is the total when nothing is selected, and is replaced just as the generated source
        // replaces a missing choice.
        cd.Flags = flags == 0 ? kFontDefaultFlags : flags;
        ResumeNext([&] { cd.setAction(cdl::ActionFont); });
        return;
    case DialogType::Printer:
        cd.DialogTitle = caption;
        cd.Flags = flags;
        cd.Min = kPrinterMinPage;
        cd.Max = kPrinterMaxPage;
        ResumeNext([&] { cd.setAction(cdl::ActionPrinter); });
        return;
    case DialogType::Help:
        // The help file is the program's; the dialog has none of its own.
        runtime().setAppHelpFile(caption);
        cd.HelpCommand = cdl::HelpContents;
        cd.Flags = flags;
        cd.setAction(cdl::ActionHelp);
        return;
    case DialogType::None:
        return;
    }
}

void FrmCMDDesigner::showCode() {
    // Stored first, because the preview takes its text from the add-in and not from an argument.
    GeneratedCodeText(addin_) = CommonDialogCode(design());
    ShowCodePreview(addin_);
}

void FrmCMDDesigner::paintIt() {
    // Built while the form is still loaded, since it reads the controls and PasteGeneratedCode
    // unloads the form. The local copy is also stored as the add-in's text, so a later preview can
    // show it.
    const std::string code = CommonDialogCode(design());
    GeneratedCodeText(addin_) = code;
    PasteGeneratedCode(addin_, *this, code);
}

void ShowCommonDialogDesigner(AddIn& addin) {
    addin.unloadAtDisconnect("frmCMDDesigner", Designers(addin).CMDDesignerLoaded);
    addin.toolWindow<FrmCMDDesigner>("frmCMDDesigner", addin).Show(false);
}

} // namespace tk
