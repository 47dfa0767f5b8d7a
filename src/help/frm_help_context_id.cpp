/*
 * Lets the user pick a topic from a help project's RTF file and writes its number into the
 * selected controls. SelectHelpTopic shows the window, whose OnLoad asks for the file and fills
 * the combo box. Picking or typing an entry stores its number in the HelpState reached through the
 * add-in, and SetHelpIds later reads it from there. The window and the command share nothing else,
 * so the number outlives the window. Two flags in the same state tell whether the window is open
 * and whether it is loaded.
 */
#include "help/frm_help_context_id.h"

#include <string>

#include "addin/addin.h"
#include "addin/say.h"
#include "addin/selection.h"
#include "addin/shared_services.h"
#include "files/file_system.h"
#include "help/help_state.h"
#include "help/help_topics.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/blank.h"

namespace tk {

HelpState& Help(AddIn& addin) {
    return addin.state<HelpState>();
}

FrmHelpContextID::FrmHelpContextID(AddIn& addin)
    : Form(addin.runtime, "frmHelpContextID", "Set Help Context ID"), CMDialog1(addin.runtime),
      addin_(addin) {}

void FrmHelpContextID::Declare() {
    move(left(), top(), 4500, 1500);
    ControlDecl icon = Decl("Image1", ControlKind::Image, "", 120, 120, 480, 480);
    icon.picture = "tinkerly";
    add(icon);
    add(Decl("Label2", ControlKind::Label, "Select Help Topic:", 720, 120, 3495, 255));
    add(Decl("cbSelectHelpTopic", ControlKind::ComboBox, "", 720, 420, 3495, 315));
    add(Decl("CMDialog1", ControlKind::CommonDialog, "", 120, 720, 0, 0));
    add(Decl("pbClose", ControlKind::CommandButton, "Close", 3000, 840, 1215, 375));
    on("cbSelectHelpTopic", Event::Click, [this](Control&, EventArgs&) { topicPicked(); });
    on("cbSelectHelpTopic", Event::Change, [this](Control&, EventArgs&) { topicTextChanged(); });
    on("pbClose", Event::Click, [this](Control&, EventArgs&) {
        Help(addin_).HelpTopicWindowOpen = false;
        Unload();
    });
}

void FrmHelpContextID::OnLoad() {
    // Both flags are set before loadTopics, which may unload the form at once; set afterwards,
    // they would claim a window that is gone.
    Help(addin_).ContextIDLoaded = true;
    Help(addin_).HelpTopicWindowOpen = true;
    CenterForm(*this);
    ResumeNext([&] { loadTopics(); });
}

void FrmHelpContextID::loadTopics() {
    HelpState& help = Help(addin_);
    CMDialog1.DialogTitle = "Open File";
    CMDialog1.FileName = "";
    CMDialog1.Filter = "Help Files (*.RTF)|*.RTF";
    try {
        CMDialog1.ShowOpen();
    } catch (const std::exception&) {
        // An exception from the dialog closes the topic window as well, since there is no file to
        // list.
        help.HelpTopicWindowOpen = false;
        Unload();
        return;
    }
    const std::string fileName = CMDialog1.FileName;
    // A dialog that returns without a file name ends the same way; OnUnload clears the flags.
    if (IsBlank(fileName)) {
        Unload();
        return;
    }
    std::string text;
    try {
        text = runtime().files().ReadAll(fileName);
    } catch (const BasicError&) {
        Say(addin_, "Can't open Help RTF File: \n" + fileName, mb::Critical, "Project File Error");
        help.HelpTopicWindowOpen = false;
        Unload();
        return;
    }
    Control& topics = ctl("cbSelectHelpTopic");
    topics.ClearItems();
    for (const std::string& entry : ReadHelpTopics(text))
        topics.AddItem(entry);
    // The first topic becomes current at once, so a number can be set without picking anything. If
    // the entry yields no number, the earlier one stays.
    if (!topics.items().empty()) {
        topics.setText(topics.items().front());
        if (auto id = HelpContextIdOf(topics.items().front()))
            help.CurrentHelpContextID = *id;
    }
    // Keeps the window above the others. The zeros are ignored because of the no-move and no-size
    // flags, and the focus stays where it is.
    desktop().SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FrmHelpContextID::OnUnload(bool&) {
    Help(addin_).HelpTopicWindowOpen = false;
    Help(addin_).ContextIDLoaded = false;
}

void FrmHelpContextID::topicPicked() {
    const std::string& entry = ctl("cbSelectHelpTopic").text();
    // An entry without a comma is reported as carrying no context ID, and the current number is
    // left alone.
    if (entry.find(',') == std::string::npos) {
        Say(addin_, "Your RTF File has no Context IDs!", mb::Critical, "Invalid RTF");
        return;
    }
    topicTextChanged();
}

// Text that names no number from 0 to 32767 leaves the number as it was.
void FrmHelpContextID::topicTextChanged() {
    if (auto id = HelpContextIdOf(ctl("cbSelectHelpTopic").text()))
        Help(addin_).CurrentHelpContextID = *id;
}

void SelectHelpTopic(AddIn& addin) {
    ResumeNext([&] {
        // A second request while the window is open does nothing, so the file is not asked for
        // again.
        if (Help(addin).HelpTopicWindowOpen)
            return;
        addin.unloadAtDisconnect("frmHelpContextID", Help(addin).ContextIDLoaded);
        addin.toolWindow<FrmHelpContextID>("frmHelpContextID", addin).Show(false);
    });
}

void SetHelpIds(AddIn& addin) {
    const std::string id = std::to_string(Help(addin).CurrentHelpContextID);
    for (host::Control* c : TakeSelectedControls(addin)) {
        // Each property is set under its own ResumeNext, so a control that lacks one still gets
        // the other, and the loop goes on to the remaining controls.
        ResumeNext([&] { c->Properties().Item("WhatsThisHelpID").SetValue(id); });
        ResumeNext([&] { c->Properties().Item("HelpContextID").SetValue(id); });
    }
}

} // namespace tk
