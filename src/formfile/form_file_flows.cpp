/*
 * Runs the clone, copy and delete commands from the menu click to the closing message. A copy or
 * delete flow sets its mode flag in the shared session, adds the IDE's selected controls to the
 * engine's list and asks whether the selection is finished. ChooseSourceFile then picks the source
 * form, and ProcessFormFile reads the flags to choose a branch, which calls the file job and
 * reports. Flags and list stay in the session between clicks, so a No answer lets the next click
 * extend the same list. The flags must be set before ChooseSourceFile and cleared after it.
 */
#include "formfile/form_file_flows.h"

#include <memory>

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/say.h"
#include "files/file_system.h"
#include "files/path.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_file_jobs.h"
#include "formfile/form_paths.h"
#include "formfile/frm_copy_options.h"
#include "host/host.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {

namespace {

constexpr const char* kFormFilter = "Forms (*.frm)|*.frm";

// Callers must hold the result by reference: the selection and mode flags have to outlive a single
// menu click, and changes to a copy would be lost.
FormFileSession& Session(AddIn& addin) {
    return addin.state<FormFileSession>();
}

// The box the copy and delete runs share for any failure.
void SharedErrorBox(AddIn& addin, const std::string& description) {
    // The pointer is reset inside ResumeNext so that a failure there cannot keep the error box
    // from being shown.
    ResumeNext([&] { addin.runtime.screen().SetMousePointer(pointer::Default); });
    Say(addin,
        "Copy/Delete has encountered an error.  You \n"
        "need to check the status of the file to which\n"
        "we were copying the menu to.\n"
        "Error: " +
            description,
        mb::Critical, "CopyMenu Error");
}

std::string Description(const std::exception& e) {
    // A BasicError gives its own description, the text meant for the user; other exceptions have
    // only what().
    if (auto* b = dynamic_cast<const BasicError*>(&e))
        return b->description();
    return e.what();
}

// One dialog serves the source, clone and copy prompts, so its settings carry over from one use to
// the next. Each caller therefore sets the title, filter, file name and CancelError again before
// showing it.
CommonDialog& Dialog(AddIn& addin) {
    return addin.frmTimer->CommonDialog1;
}

void AddSelectionFromIde(AddIn& addin) {
    FormFileEngine& engine = Session(addin).engine;
    // With no active project or form the raise ends only this lambda, and the list stays as it
    // was. An error part way through keeps the names already added. Names are not checked for
    // duplicates, so a control still selected on a second pass is listed twice.
    ResumeNext([&] {
        host::Project* project = addin.VBInstance->ActiveProject();
        host::Form* form = project ? project->ActiveForm() : nullptr;
        if (!form)
            Raise(err::ObjectVariableNotSet);
        host::ControlCollection& selected = form->SelectedControls();
        for (int i = 0; i < selected.Count(); ++i) {
            ControlObject record;
            record.ControlName = selected.Item(i).Properties().Item("Name").Value();
            engine.SelectedControls.push_back(record);
        }
    });
}

// The same name in another case, or the same file under another spelling.
bool SamePath(AddIn& addin, const std::string& a, const std::string& b) {
    // The spelling is compared first, and the file system is asked only if that finds no match. If
    // SameFile raises, the assignment never happens and the result of the spelling comparison
    // stands.
    bool same = SameFormPath(a, b);
    ResumeNext([&] { same = same || addin.runtime.files().SameFile(a, b); });
    return same;
}

void ReopenProject(AddIn& addin) {
    addin.VBInstance->ReopenProject(true, "");
}

// Where the form as it was is kept once a rewrite has worked: NAME.FR~
// beside it; "" when there is no form to keep.
std::string FormBackupPath(AddIn& addin, const std::string& form) {
    FileSystem& fs = addin.runtime.files();
    if (!fs.IsRegularFile(form))
        return {};
    // The backup goes beside the resolved file, which need not be the directory spelled in `form`.
    // Nothing is written here; the path is only worked out for the job to use.
    std::string resolved = fs.Resolve(form);
    return JoinPath(DirectoryOf(resolved), StemOf(resolved) + ".FR~");
}

std::string BackupNote(const std::string& backup) {
    return backup.empty() ? std::string() : "\n\nThe form as it was is kept in " + backup + ".";
}

void CloneBranch(AddIn& addin, const std::string& source) {
    ResumeNext([&] { addin.runtime.screen().SetMousePointer(pointer::Default); });
    CommonDialog& cd = Dialog(addin);
    std::string newPath;
    bool cancelled = false;
    // The name is read only after ShowSave returns, so the suggested Cloned.frm never counts as a
    // choice. Cancel raises because CancelError is set, and other errors leave newPath empty too;
    // both end in the same message below.
    ResumeNext([&] {
        cd.FileName = "Cloned.frm";
        cd.DialogTitle = "Select New File";
        cd.Filter = "*.FRM";
        cd.CancelError = true;
        try {
            cd.ShowSave();
            newPath = cd.FileName;
        } catch (const BasicError& e) {
            cancelled = e.number() == err::Cancel;
        }
    });
    if (newPath.empty() || cancelled) {
        Say(addin, "You must choose a Filename for Cloned Form!", mb::Critical, "Input Error");
        return;
    }
    if (SamePath(addin, source, newPath)) {
        Say(addin, "Cloned Form Name can't be the same as the original!", mb::Critical,
            "File Name Error");
        return;
    }
    std::string newName;
    // An empty answer and a failed prompt look alike here: newName stays empty, and the run stops
    // before a file is touched.
    ResumeNext([&] {
        newName = addin.runtime.dialogs().InputBox("Enter Internal Form name for Cloned Form.",
                                                   "Form Name", "frmClone");
    });
    if (newName.empty()) {
        Say(addin, "You must choose a name for Cloned Form!", mb::Exclamation, "Input Error");
        return;
    }
    // A clone that could not be written is reported, not announced as done.
    std::string backup;
    // FormBackupPath is an argument, so it runs before the clone is written. It returns a path
    // only when a form already stands at newPath; asked afterwards, it would find the new clone
    // itself. A failure returns before AddFile, so the project gets no form that was not written.
    try {
        backup = CloneFormFile(addin.runtime.files(), source, newPath, newName, Existing::Replace,
                               FormBackupPath(addin, newPath))
                     .backupPath;
    } catch (const std::exception& e) {
        SharedErrorBox(addin, Description(e));
        return;
    }
    ResumeNext([&] { addin.VBInstance->ActiveProject()->AddFile(newPath); });
    std::string kept =
        backup.empty() ? std::string() : "\n\nThe form it replaced is kept in " + backup + ".";
    Say(addin, source + " has been cloned as " + newPath + "\nand added to your project." + kept,
        mb::Exclamation, "Clone Complete");
}

void CopyBranch(AddIn& addin, const std::string& source) {
    FormFileEngine& engine = Session(addin).engine;
    ResumeNext([&] { addin.runtime.screen().SetMousePointer(pointer::Default); });
    CommonDialog& cd = Dialog(addin);
    std::string target;
    // Unlike the clone prompt, cancel does not raise here, as CancelError is false. It leaves the
    // file name at the preset "*.frm", which is why the test below treats that pattern as no
    // choice; the two strings must stay the same.
    ResumeNext([&] {
        cd.FileName = "*.frm";
        cd.DialogTitle = "Select File to Receive Controls";
        cd.Filter = "*.FRM";
        cd.CancelError = false;
        cd.ShowSave();
        target = cd.FileName;
    });
    if (target == "*.frm" || target.empty()) {
        Say(addin, "You must choose a Filename to copy controls to!", mb::Critical, "Input Error");
        engine.SelectedControls.clear();
        return;
    }
    if (SamePath(addin, source, target)) {
        Say(addin, "Output Form Name can't be the same as the original!", mb::Critical,
            "File Name Error");
        engine.SelectedControls.clear();
        return;
    }
    std::string backup;
    CopyReport report;
    try {
        // Worked out inside the try so that a file system error also ends in the error box, and
        // before the copy, while the target is still as it was.
        backup = FormBackupPath(addin, target);
        report = CopyControlsFile(
            addin.runtime.files(), engine, source, target, Unmatched::Ignore, backup,
            [&](const NamePairs& renames) {
                // Each pair holds the name already taken and then its replacement: Text1 with
                // Text2 gives the line "Text1 as Text2". Only Yes returns true; No returns false
                // to CopyControlsFile.
                std::string list;
                for (const auto& [from, to] : renames)
                    list += "\n    " + from + " as " + to;
                return Ask(addin,
                           "The form you are copying to has controls of these names\n"
                           "already. Copy them under new names?" +
                               list,
                           mb::YesNo + mb::Question, "Names Already Used") == answer::Yes;
            });
        // Reached only once CopyControlsFile has returned, so the IDE reloads the finished file.
        // An error while reopening goes to the same box as a failed copy.
        ReopenProject(addin);
    } catch (const std::exception& e) {
        SharedErrorBox(addin, Description(e));
        return;
    }
    // The closing message names what differs from a plain copy: controls renamed, and selected
    // ones left out because their container was not chosen. The picture line appears only if
    // pictures were asked for, and then tells either outcome.
    std::string notes;
    for (const auto& [from, to] : report.renamed)
        notes += "\n" + from + " was copied as " + to + ".";
    for (const auto& [name, container] : report.leftOut)
        notes += "\n" + name + " was not copied: it is inside " + container +
                 ", which was not selected.";
    if (engine.CopyPictures)
        notes +=
            report.picturesCopied ? "\nTheir pictures were copied." : "\nNo pictures were copied.";
    Say(addin, "Copy Controls has copied the Controls." + notes + BackupNote(backup),
        mb::Information, "Copy Controls Complete");
}

void DeleteBranch(AddIn& addin, const std::string& source) {
    FormFileEngine& engine = Session(addin).engine;
    std::string backup;
    try {
        // Delete rewrites the source form itself, so the backup is of `source`, where a copy keeps
        // its target.
        backup = FormBackupPath(addin, source);
        DeleteControlsFile(
            addin.runtime.files(), engine, source, Unmatched::Ignore, backup,
            [&](const std::vector<SharedCode>& arrays) {
                // An array cmdKey with three elements is listed as "cmdKey: 3 elements". The user
                // is asked because an array has one set of event procedures, so removing them for
                // one element removes them for its siblings.
                std::string list;
                for (const SharedCode& a : arrays)
                    list += "\n    " + a.name + ": " + std::to_string(a.elements) + " elements";
                return Ask(addin,
                           "These are control arrays whose elements share\n"
                           "their event procedures. Deleting the code deletes\n"
                           "it for every element. Go on?" +
                               list,
                           mb::YesNo + mb::Exclamation, "Control Arrays") == answer::Yes;
            });
        ReopenProject(addin);
    } catch (const std::exception& e) {
        SharedErrorBox(addin, Description(e));
        return;
    }
    ResumeNext([&] { addin.runtime.screen().SetMousePointer(pointer::Default); });
    Say(addin,
        "Delete Controls has deleted the Controls\ntheir associated code." + BackupNote(backup),
        mb::Information, "Copy Controls Complete");
}

void ProcessFormFile(AddIn& addin, const std::string& path) {
    FileSystem& files = addin.runtime.files();
    // The file is read once just to learn whether it can be, and the bytes are dropped. An
    // unreadable path is thus reported before a branch asks for a target or a new name.
    bool readable = ResumeNext([&] { (void)files.ReadAll(files.Resolve(path)); });
    if (!readable) {
        Say(addin, "Can't open file: " + path, mb::Critical, "Open Error");
        return;
    }
    FormFileSession& session = Session(addin);
    // The order matters because an answer of No leaves CopyMode or DeleteMode set. Testing
    // CloneMode first lets a clone started between two passes still run as a clone.
    if (session.CloneMode)
        CloneBranch(addin, path);
    else if (session.CopyMode)
        CopyBranch(addin, path);
    else if (session.DeleteMode)
        DeleteBranch(addin, path);
}

void ChooseSourceFile(AddIn& addin, const std::string& filter, const std::string& title) {
    std::string chosen;
    // Cancel raises, which makes ResumeNext return false and skips the processing. The same
    // happens when the dialog itself fails.
    bool picked = ResumeNext([&] {
        CommonDialog& cd = Dialog(addin);
        cd.DialogTitle = title;
        cd.FileName = "";
        cd.Filter = filter;
        cd.CancelError = true;
        cd.ShowOpen();
        chosen = cd.FileName;
    });
    if (picked)
        ProcessFormFile(addin, chosen);
    // In copy mode the list is emptied even if no file was picked. Delete's list is emptied by
    // FinishSelectionRun instead.
    if (Session(addin).CopyMode)
        Session(addin).engine.SelectedControls.clear();
}

// The question that ends a pass of copy or delete: Yes picks the file and
// ends the run, Cancel ends it, No keeps the list for another pass.
template <class ClearModes>
void FinishSelectionRun(AddIn& addin, int answer, const char* title, ClearModes clearModes) {
    // The parameter shares its name with the scope that holds the constants. This compiles because
    // a name before :: is looked up only among namespaces and types.
    if (answer == answer::Yes)
        ChooseSourceFile(addin, kFormFilter, title);
    else if (answer != answer::Cancel)
        return;
    // Runs after ChooseSourceFile, which still needs the mode flags and the list. Emptying the
    // list also drops the nested control names a delete added to it, which would otherwise join
    // the next run's selection.
    clearModes();
    Session(addin).engine.SelectedControls.clear();
}

} // namespace

// Gives callers outside this unit the same session the flows use, not a copy.
FormFileSession& FormFileState(AddIn& addin) {
    return Session(addin);
}

void CloneFormFlow(AddIn& addin) {
    FormFileSession& session = Session(addin);
    // The flag is set just around the call, since ProcessFormFile reads it to choose the branch.
    session.CloneMode = true;
    ChooseSourceFile(addin, kFormFilter, "Select File To Clone");
    session.CloneMode = false;
}

void CopyControlsFlow(AddIn& addin) {
    FormFileSession& session = Session(addin);
    FormFileEngine& engine = session.engine;
    session.CopyMode = true;
    // An empty list marks the first pass. Later passes skip the options window and keep the menu
    // and picture choices made then.
    if (engine.SelectedControls.empty()) {
        engine.CopyMenus = false;
        engine.CopyPictures = false;
        auto& window = addin.toolWindow<FrmCopyOptions>("frmCopyOptions", addin.runtime);
        int choice = window.Display();
        engine.CopyPictures = window.CopyPictures();
        // Choices 1 and 3 turn CopyMenus on and 2 goes on without menus. Other values end the flow
        // before the selection is read.
        if (choice == 1 || choice == 3)
            engine.CopyMenus = true;
        else if (choice != 2)
            return;
    }
    // Added before the question, so that a Yes covers what is selected now and a No keeps it for
    // the next pass.
    AddSelectionFromIde(addin);
    int answer = Ask(addin,
                     "If you have finished selecting all of the controls\n"
                     "to be copied to the new form, click Yes, or you\n"
                     "may select other controls and choose the Copy\n"
                     "Controls Menu Option again by clicking No.  This\n"
                     "allows you to copy controls from more than one\n"
                     "Container at once.  Have you selected all of the \n"
                     "controls and ready to proceed with the copying\n"
                     "to a new form?\n",
                     mb::YesNoCancel + mb::Critical, "Proceed With Copy");
    FinishSelectionRun(addin, answer, "Select File To Copy Controls From",
                       [&] { session.CopyMode = false; });
}

void DeleteControlsFlow(AddIn& addin, DeleteScope scope) {
    FormFileSession& session = Session(addin);
    FormFileEngine& engine = session.engine;
    engine.CopyMenus = false;
    session.CloneMode = false;
    // A copy pass answered No leaves CopyMode set, and ProcessFormFile tests it before DeleteMode,
    // so without this line the delete would run as a copy.
    session.CopyMode = false;
    session.DeleteMode = true;
    // Set again on each pass, so the last one decides: Delete Code Only answered No, then Delete
    // Controls answered Yes, removes the control blocks as well.
    engine.KeepControls = scope == DeleteScope::CodeOnly;
    if (engine.SelectedControls.empty()) {
        std::string which = scope == DeleteScope::CodeOnly
                                ? "with Delete Code Only because your Project will be"
                                : "with Delete Controls because your Project will be";
        int ok = Ask(addin,
                     "Your Project must be saved before proceeding\n" + which +
                         "\n"
                         "automatically reloaded after the Delete has\n"
                         "finished.  If your Project has been Saved,\n"
                         "since the last change, select OK, otherwise,\n"
                         "Cancel, Save Project, and Select Delete Controls\n"
                         "again after the Save Project.",
                     mb::OKCancel + mb::Exclamation, "Confirm Project Is Saved");
        if (ok != answer::OK)
            return;
    }
    AddSelectionFromIde(addin);
    int answer = Ask(addin,
                     "If you have completed the selection of all \n"
                     "controls to be Deleted, click Yes.  If you \n"
                     "want to select additional controls, click No,\n"
                     "and select Delete Controls Menu Option again\n"
                     "once you have selected additional controls.\n"
                     "Have you finished selecting controls?\n",
                     mb::YesNoCancel + mb::Question, "Confirm Selection Complete");
    FinishSelectionRun(addin, answer, "Select File To Delete Controls From", [&] {
        // KeepControls lives in the engine beyond the run, so it is put back along with the mode.
        session.DeleteMode = false;
        engine.KeepControls = false;
    });
}

void RefreshProjectFlow(AddIn& addin) {
    int ok = Ask(addin,
                 "Refreshing your Project will lose any changes\n"
                 "made to any Form or Code Module since you\n"
                 "last saved your Project.  Are you sure you want\n"
                 "to proceed with the Refresh?",
                 mb::OKCancel + mb::Question, "Confirm Refresh");
    if (ok != answer::OK)
        return;
    // Nothing was rewritten here, so a failure gets its own message and not the shared box, which
    // tells the user to check a copied file.
    try {
        ReopenProject(addin);
    } catch (const std::exception&) {
        Say(addin,
            "You do not have a valid Project Name, probably\n"
            "because you have never saved a 'New' Project.\n"
            "In any case, we can't Refresh the Project!",
            mb::Critical, "Refresh Error");
    }
}

} // namespace tk
