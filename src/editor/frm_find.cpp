/*
 * Builds the editor's Find and Replace dialogs, whose handlers put the user's entries into the
 * search state shared through Editor(addin_). Neither dialog searches or changes text itself: the
 * editor shows it modally and acts on that state once it has closed. They signal a refusal
 * differently. FrmFind keeps a flag that only its Find button clears, while FrmReplace empties the
 * search text, so the caller has to test the right one.
 */
#include "editor/frm_find.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "editor/editor_state.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

FrmFind::FrmFind(AddIn& addin) : Form(addin.runtime, "frmFind", "Find"), addin_(addin) {}

void FrmFind::Declare() {
    move(left(), top(), 5160, 2220);
    add(Decl("Label1", ControlKind::Label, "Fi&nd What:", 120, 180, 1035, 255));
    add(Decl("Text1", ControlKind::TextBox, "", 1200, 120, 2535, 315));
    add(Decl("chkCase", ControlKind::CheckBox, "Match &Case", 120, 1200, 1455, 315));
    add(Decl("Frame1", ControlKind::Frame, "Direction", 1680, 720, 2055, 735));
    // Index 0 is Up and 1 is Down. The click handler stores the index as SearchDown, and the
    // editor's search takes 1 for down, so the numbering must not change.
    for (int i = 0; i < 2; ++i) {
        ControlDecl d = Decl("optDirection", ControlKind::OptionButton, i == 0 ? "&Up" : "&Down",
                             120 + i * 975, 300, 855, 255);
        d.container = "Frame1";
        d.index = i;
        d.value = i == 1 ? 1 : 0;
        add(d);
    }
    ControlDecl findButton =
        Decl("cmdFind", ControlKind::CommandButton, "&Find", 3900, 120, 1095, 375);
    findButton.isDefault = true;
    add(findButton);
    ControlDecl cancelButton =
        Decl("cmdcancel", ControlKind::CommandButton, "Cancel", 3900, 600, 1095, 375);
    cancelButton.cancel = true;
    add(cancelButton);

    // An empty text cannot be searched for, so Find is enabled only while something is typed.
    on("Text1", Event::Change,
       [this](Control& c, EventArgs&) { ctl("cmdFind").setEnabled(c.text() != ""); });
    on("chkCase", Event::Click,
       [this](Control& c, EventArgs&) { Editor(addin_).MatchCase = c.value() == 1 ? 1 : 0; });
    on("optDirection", Event::Click,
       [this](Control& c, EventArgs&) { Editor(addin_).SearchDown = c.index(); });
    on("cmdFind", Event::Click, [this](Control&, EventArgs&) {
        Editor(addin_).FindWhat = ctl("Text1").text();
        // The one place that lets the search go ahead; OnLoad has set the flag to true.
        cancelled = false;
        Unload();
    });
    on("cmdcancel", Event::Click, [this](Control&, EventArgs&) {
        // The text is kept even on Cancel, so a later Find Next looks for it.
        Editor(addin_).FindWhat = ctl("Text1").text();
        Editor(addin_).MatchCase = ctl("chkCase").value() == 1 ? 1 : 0;
        cancelled = true;
        Unload();
    });
}

void FrmFind::OnLoad() {
    CenterForm(*this);
    cancelled = true; // closing the window any other way searches nothing
    ctl("cmdFind").setEnabled(false);
    // Matches the Down button, which is declared as chosen; the click handler stores a direction
    // only when the user picks one.
    Editor(addin_).SearchDown = 1;
}

void FrmFind::OnActivate() {
    ResumeNext([&] { SetFocus(ctl("Text1")); });
}

FrmReplace::FrmReplace(AddIn& addin)
    : Form(addin.runtime, "frmReplace", "Find & Replace"), addin_(addin) {}

void FrmReplace::Declare() {
    move(left(), top(), 5400, 2160);
    add(Decl("Label1", ControlKind::Label, "Find What", 120, 180, 1215, 255));
    add(Decl("txtFindWhat", ControlKind::TextBox, "", 1440, 120, 2415, 315));
    add(Decl("Label2", ControlKind::Label, "Replace With", 120, 600, 1215, 255));
    add(Decl("txtReplaceWith", ControlKind::TextBox, "", 1440, 540, 2415, 315));
    add(Decl("chkCaseSensitive", ControlKind::CheckBox, "Case Sensitive", 1440, 1020, 1935, 315));
    ControlDecl replaceButton =
        Decl("pbReplace", ControlKind::CommandButton, "Replace", 4080, 120, 1095, 375);
    replaceButton.isDefault = true;
    add(replaceButton);
    ControlDecl cancelButton =
        Decl("pbCancel", ControlKind::CommandButton, "Cancel", 4080, 600, 1095, 375);
    cancelButton.cancel = true;
    add(cancelButton);

    on("pbReplace", Event::Click, [this](Control&, EventArgs&) {
        // Stored as -1 where the Find dialog stores 1. The editor's search tests only for nonzero,
        // so both mean the same to a later Find Next.
        Editor(addin_).MatchCase = ctl("chkCaseSensitive").value() == 1 ? -1 : 0;
        Editor(addin_).FindWhat = ctl("txtFindWhat").text();
        Editor(addin_).ReplaceWith = ctl("txtReplaceWith").text();
        Unload();
    });
    on("pbCancel", Event::Click, [this](Control&, EventArgs&) {
        // The emptied search text tells the caller to replace nothing, and it also leaves Find
        // Next with nothing to look for.
        Editor(addin_).FindWhat = "";
        Editor(addin_).ReplaceWith = "";
        Unload();
    });
}

void FrmReplace::OnLoad() {
    CenterForm(*this);
}

// Closed from its control menu, the dialog replaces nothing, as Cancel.
void FrmReplace::OnQueryUnload(bool&, UnloadMode mode) {
    // The buttons unload the form too, and must get past here untouched: clearing the fields then
    // would wipe the words that Replace has just stored.
    if (mode != UnloadMode::FormControlMenu)
        return;
    Editor(addin_).FindWhat = "";
    Editor(addin_).ReplaceWith = "";
}

} // namespace tk
