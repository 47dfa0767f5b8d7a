// The IDE beside other programs that write its files, and the designers'
// undo: a save never writes over a change made elsewhere without asking,
// an untouched file follows the disk, and each action on a design is one
// step back.

#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "files/file_system.h"
#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/message_box_codes.h"
#include "platform/sim/sim_platform.h"
#include "text/basic_error.h"

namespace fs = std::filesystem;

namespace tk::ide {
namespace {

// Works on a private copy of the sample project, so tests may rewrite its files. The order of the
// members matters: root needs dir, and ide needs both sim and dir. They are destroyed in reverse,
// so the IDE goes before the platform and the folder it uses.
struct Session {
    test::TempDir dir;
    fs::path root{dir.path()};
    SimPlatform sim;
    Ide ide{sim.runtime(), IdeOptions{dir.path()}};
    Session() {
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", root / "Sample",
                 fs::copy_options::recursive);
        // The IDE is started before a project is opened in it, and the copy above must be complete
        // by then.
        ide.Start();
        ide.OpenProject((root / "Sample" / "Sample.vbp").string());
    }
    std::string path(const char* name) { return (root / "Sample" / name).string(); }
    // Reads the disk directly, past the IDE, so tests compare what was really written.
    std::string file(const char* name) { return test::FileBytes(path(name)); }
    // Another program writes the file, and the watcher tells of it.
    void writeElsewhere(const char* name, const std::string& bytes) {
        // The file is written before the notice, because the IDE may read it as soon as it is
        // told. Tests that want a change the IDE has not heard of call PutFile alone.
        test::PutFile(path(name), bytes);
        sim.watcher.Notify(sim.files().Resolve(path(name)));
    }
    // The texts of the boxes shown since the session began, oldest first. The list is not emptied
    // between steps, so sizes checked later in a test count the earlier boxes too.
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : sim.user().messageBoxes())
            out.push_back(b.text);
        return out;
    }
};

// The bytes as they lie on disk. A code window leaves out the Attribute line, so the text expected
// there is just "' from elsewhere\r\n".
constexpr const char* kElsewhere = "Attribute VB_Name = \"Helpers\"\r\n' from elsewhere\r\n";

TEST(IdeFilesChangedElsewhere, AnUntouchedModuleFollowsTheDiskWithoutAsking) {
    Session s;
    // The reference is taken before the change and read after it: the reload has to put new text
    // into the same window, not open another.
    CodeWindow& w = s.ide.ShowCodeWindow("Helpers");
    s.writeElsewhere("Helpers.bas", kElsewhere);
    EXPECT_TRUE(s.boxTexts().empty());
    EXPECT_EQ(w.text(), "' from elsewhere\r\n");
    s.ide.SaveProject();
    EXPECT_EQ(s.file("Helpers.bas"), kElsewhere) << "nothing of ours to write";
}

TEST(IdeFilesChangedElsewhere, OurOwnSaveIsNoChangeFromElsewhere) {
    Session s;
    s.ide.ShowCodeWindow("Helpers").setText("' ours\r\n");
    s.ide.SaveProject();
    // The notice tells of the IDE's own write. The file does differ from the one first loaded, so
    // the IDE has to compare with what it last wrote, or it would ask about its own save.
    s.sim.watcher.Notify(s.sim.files().Resolve(s.path("Helpers.bas")));
    EXPECT_TRUE(s.boxTexts().empty());
    EXPECT_EQ(s.ide.codeWindow("Helpers")->text(), "' ours\r\n");
}

TEST(IdeFilesChangedElsewhere, ASaveOverAChangeElsewhereAsksAndDoesWhatTheAnswerSays) {
    // Yes writes our text. No gives it up and loads the text from disk. Cancel leaves both sides
    // as they are, with our text still in the window.
    const struct {
        int answer;
        bool written; // our text on disk afterwards
        std::string shown;
    } cases[] = {
        {answer::Yes, true, "' ours\r\n"},
        {answer::No, false, "' from elsewhere\r\n"},
        {answer::Cancel, false, "' ours\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Session s;
        s.ide.ShowCodeWindow("Helpers").setText("' ours\r\n");
        test::PutFile(s.path("Helpers.bas"), kElsewhere); // the watcher has not told yet
        // The answer has to be queued before the save, because the box opens and is answered
        // inside SaveProject.
        s.sim.user().answerMsgBox(c.answer);
        s.ide.SaveProject();
        ASSERT_EQ(s.boxTexts().size(), 1u);
        EXPECT_NE(s.boxTexts()[0].find("Helpers.bas has been changed by another program"),
                  std::string::npos);
        // Comparing with the other program's bytes is enough to tell whether we wrote, without
        // spelling out what our file looks like.
        EXPECT_EQ(s.file("Helpers.bas") != kElsewhere, c.written);
        EXPECT_EQ(s.ide.codeWindow("Helpers")->text(), c.shown);
    }
}

// Answering No to the reload keeps our text but gives no leave to overwrite the file. The save on
// exit must ask again.
TEST(IdeFilesChangedElsewhere, AnEditedModuleAsksWhenTheChangeIsSeenAndAgainBeforeASave) {
    Session s;
    s.ide.ShowCodeWindow("Helpers").setText("' ours\r\n");
    s.sim.user().answerMsgBox(answer::No); // keep ours for now
    s.writeElsewhere("Helpers.bas", kElsewhere);
    ASSERT_EQ(s.boxTexts().size(), 1u);
    EXPECT_NE(s.boxTexts()[0].find("Reload it from disk"), std::string::npos);
    EXPECT_EQ(s.ide.codeWindow("Helpers")->text(), "' ours\r\n");
    // Exit: "Save changes?" Yes, then the overwrite question, Cancel.
    s.sim.user().answerMsgBox(answer::Yes);
    // Answers are used in the order they are queued, so this one belongs to the second question.
    // Cancelling the save has to cancel the exit too, or our text would be lost.
    s.sim.user().answerMsgBox(answer::Cancel);
    s.ide.Exit();
    EXPECT_FALSE(s.ide.exited());
    EXPECT_EQ(s.file("Helpers.bas"), kElsewhere);
}

// Calls the workspace directly, beneath the IDE's questions. A save path that forgot to ask would
// end in an error here instead of a lost file.
TEST(IdeFilesChangedElsewhere, TheWorkspaceItselfRefusesToWriteOverAnUnseenChange) {
    Session s;
    s.ide.designer("frmMain")->design().setProperty("", "Caption", "Ours");
    // One extra line end is enough to make the file differ from the one loaded.
    std::string elsewhere = s.file("Main.frm") + "\r\n";
    test::PutFile(s.path("Main.frm"), elsewhere);
    try {
        s.ide.workspace().saveItem("frmMain");
        // FAIL returns from the test and throws nothing, so the handler below can't take it for
        // the expected error.
        FAIL() << "written over";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::PathFileAccessError);
    }
    EXPECT_EQ(s.file("Main.frm"), elsewhere);
    // Leave has to be given for this item by name, after which the same save goes through.
    s.ide.workspace().allowOverwrite("frmMain");
    s.ide.workspace().saveItem("frmMain");
    EXPECT_NE(s.file("Main.frm").find("\"Ours\""), std::string::npos);
}

TEST(IdeFilesChangedElsewhere, AnUntouchedFormIsReadAgainIntoItsDesigner) {
    Session s;
    std::string bytes = s.file("Main.frm");
    // Both captions are 12 characters long, so the rest of the file stays where it was. If the
    // sample's caption ever changed, replace would throw on the position not found.
    bytes.replace(bytes.find("Sample Notes"), 12, "Other Notes!");
    s.writeElsewhere("Main.frm", bytes);
    EXPECT_TRUE(s.boxTexts().empty());
    EXPECT_EQ(s.ide.designer("frmMain")->design().property("", "Caption"), "Other Notes!");
}

// ---- the designers' undo

struct DesignSession : Session {
    // The base constructor has already opened the project when this initialiser runs, so the
    // designer can be looked up here.
    DesignerWindow& d = *ide.designer("frmMain");
    DesignForm& form = d.design();
    // EditUndo and EditRedo name no form, so the designer is shown first to be the window they act
    // on.
    DesignSession() { d.Show(); }
    // What one click of the user does: everything inside is one step.
    void act(const std::function<void()>& f) {
        // The step lasts as long as this object, so it closes after f has returned, and several
        // changes made by f are undone together.
        Runtime::Action action(sim.runtime());
        f();
    }
    std::string left(const char* c) { return form.property(c, "Left"); }
};

TEST(DesignerUndo, EachActionIsOneStepAndRedoTakesItBack) {
    DesignSession s;
    s.act([&] { // an Align Left over two controls
        s.form.setProperty("cmdSave", "Left", "600");
        s.form.setProperty("cmdClear", "Left", "600");
    });
    // A second step of another kind. The first undo must take back the italic and leave both
    // controls at 600.
    s.act([&] { s.form.setFontProperty("cmdSave", "Italic", "True"); });
    s.ide.EditUndo();
    EXPECT_EQ(s.form.fontProperty("cmdSave", "Italic"), "False");
    EXPECT_EQ(s.left("cmdClear"), "600");
    s.ide.EditUndo();
    EXPECT_EQ(s.left("cmdSave"), "120");
    EXPECT_EQ(s.left("cmdClear"), "1560");
    EXPECT_FALSE(s.ide.canUndoDesign("frmMain"));
    s.ide.EditUndo(); // nothing more: nothing changes
    EXPECT_EQ(s.left("cmdSave"), "120");
    // One redo brings back the alignment of both controls and leaves the italic still to be
    // redone, which the next edit has to drop.
    s.ide.EditRedo();
    EXPECT_EQ(s.left("cmdSave"), "600");
    EXPECT_EQ(s.left("cmdClear"), "600");
    s.act([&] { s.form.setProperty("cmdSave", "Top", "0"); });
    EXPECT_FALSE(s.ide.canRedoDesign("frmMain")) << "a new edit drops what could be redone";
    // Two steps are left by now, the new Top and the alignment that was redone.
    s.ide.EditUndo();
    s.ide.EditUndo();
    EXPECT_EQ(s.ide.workspace().formBytes("frmMain"), s.file("Main.frm"))
        << "back to the bytes on disk";
    // A form counts as unsaved by comparison with the disk, not because it was once edited, so
    // undoing back to the saved bytes makes it clean again.
    EXPECT_TRUE(s.ide.workspace().unsavedItems().empty());
}

TEST(DesignerUndo, AFormRewrittenOnDiskByAnAddInIsOneStepBack) {
    DesignSession s;
    std::string before = s.file("Main.frm");
    std::string rewritten = before;
    std::size_t from = rewritten.find("   Begin VB.CommandButton cmdClear");
    std::size_t to = rewritten.find("   Begin VB.Label lblStatus");
    // Cuts from the start of cmdClear's block up to the start of lblStatus's. This relies on the
    // two being neighbours in the sample form.
    rewritten.erase(from, to - from); // what Delete Controls leaves
    test::PutFile(s.path("Main.frm"), rewritten);
    // Reopening happens inside an action, so the difference between the old and the new file
    // becomes one step of undo.
    s.act([&] { s.ide.ReopenProject(true, ""); });
    // The designer is fetched again instead of using s.form, which was bound before the project
    // was reopened.
    DesignForm& form = s.ide.designer("frmMain")->design();
    ASSERT_FALSE(form.hasControl("cmdClear"));
    s.ide.designer("frmMain")->Show();
    s.ide.EditUndo();
    EXPECT_TRUE(form.hasControl("cmdClear"));
    EXPECT_EQ(s.ide.workspace().formBytes("frmMain"), before);
    // Undo changes the design in memory and not the file. The disk still lacks cmdClear, so the
    // form now counts as unsaved.
    EXPECT_EQ(s.ide.workspace().unsavedItems().size(), 1u) << "saving puts it back on disk";
}

} // namespace
} // namespace tk::ide
