/*
 * Builds the Add-In Manager dialog from a list of program ids taken once from the manager, and
 * acts on the user's choice. Declare lays out one check box per id and wires the two buttons;
 * Apply later reads the boxes back by the same index and passes each answer to the manager. Cancel
 * unloads without calling the manager.
 */
#include "ide/addin_manager_window.h"

#include "ide/addin_manager.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk::ide {

AddInManagerWindow::AddInManagerWindow(AddInManager& manager)
    : Form(manager.runtime(), "IDEAddInManager", "Add-In Manager"), manager_(manager),
      progIds_(manager.progIds()) {}

void AddInManagerWindow::Declare() {
    int rows = static_cast<int>(progIds_.size());
    // The height grows by 360 for each row, so three add-ins give 1500 + 3 * 360 = 2580.
    move(left(), top(), 5400, 1500 + rows * 360);
    add(Decl("lblAvailable", ControlKind::Label, "Available Add-Ins:", 120, 120, 3600, 255));
    for (int i = 0; i < rows; ++i) {
        ControlDecl box =
            Decl("chkAddIn", ControlKind::CheckBox, progIds_[static_cast<std::size_t>(i)], 120,
                 420 + i * 360, 3600, 300);
        // The index equals the position in progIds_, which is how Apply pairs a box with its id.
        box.index = i;
        box.value = manager_.connected(progIds_[static_cast<std::size_t>(i)]) ? 1 : 0;
        add(box);
    }
    ControlDecl ok = Decl("cmdOK", ControlKind::CommandButton, "OK", 3960, 120, 1215, 375);
    ok.isDefault = true; // Enter, also on a check box
    add(ok);
    ControlDecl cancel =
        Decl("cmdCancel", ControlKind::CommandButton, "Cancel", 3960, 600, 1215, 375);
    cancel.cancel = true;
    add(cancel);
    on("cmdOK", Event::Click, [this](Control&, EventArgs&) {
        Apply();
        Unload();
    });
    on("cmdCancel", Event::Click, [this](Control&, EventArgs&) { Unload(); });
    move((runtime().screenWidth() - width()) / 2, (runtime().screenHeight() - height()) / 2,
         width(), height());
}

void AddInManagerWindow::Apply() {
    for (std::size_t i = 0; i < progIds_.size(); ++i) {
        bool want = ctl("chkAddIn", static_cast<int>(i)).value() == 1;
        const std::string& id = progIds_[i];
        // Recording the mark runs in ResumeNext, so a failed write does not keep the add-in from
        // being connected or disconnected.
        ResumeNext([&] { manager_.SetMarked(id, want); });
        if (want)
            manager_.Connect(id);
        else
            manager_.Disconnect(id);
    }
}

} // namespace tk::ide
