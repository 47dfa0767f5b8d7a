// The editor window beside other programs writing its file (an untouched
// text follows the disk, an edited one asks, and Save never writes over a
// change it has not shown without asking), and its undo.

#include <gtest/gtest.h>

#include "addin/addin.h"
#include "editor/frm_edit1.h"
#include "files/real_file_system.h"
#include "platform/message_box_codes.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// Runs the editor window on a simulated desktop over real files in a temporary directory, and
// plays the other program by writing the file and then reporting the change by hand. Each test
// builds a Desk, opens a file, and checks the text, the file or the count of message boxes.
// Members are built in the order they are declared, and later ones need the earlier: sim gets the
// address of files, addin the runtime of sim.
struct Desk {
    test::TempDir dir;
    RealFileSystem files;
    SimPlatform sim{&files};
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};
    std::string path = dir / "notes.txt";

    // The dialog's answer is queued before the click, because the menu handler asks for a file
    // name while Fire is running.
    FrmEdit1& openFile(const std::string& bytes) {
        test::PutFile(path, bytes);
        ShowEditor(addin);
        FrmEdit1& f = *addin.window<FrmEdit1>("frmEdit1");
        sim.user().answerFileDialog(path);
        f.Fire(f.ctl("mnuFillAll"), Event::Click);
        return f;
    }
    // The bytes are written first, so that the new content is on disk when the notice arrives. The
    // notice names the file by its resolved path, not by the path as the test spells it.
    void writeElsewhere(const std::string& bytes) {
        test::PutFile(path, bytes);
        sim.watcher.Notify(files.Resolve(path));
    }
    static void save(FrmEdit1& f) { f.Fire(f.ctl("mnuFileSave"), Event::Click); }
    std::size_t boxes() { return sim.user().messageBoxes().size(); }
};

TEST(EditorFileChangedElsewhere, AnUntouchedTextFollowsTheDisk) {
    Desk d;
    FrmEdit1& f = d.openFile("one\r\n");
    d.writeElsewhere("two\r\n");
    EXPECT_EQ(f.txtEdit().text(), "two\r\n");
    EXPECT_EQ(d.boxes(), 0u);
    // Text taken over from the disk does not count as an edit.
    EXPECT_FALSE(f.TextChanged);
}

TEST(EditorFileChangedElsewhere, AnEditedTextAsksThenSaveAsksBeforeWritingOver) {
    // The answers are to the question Save asks: Yes writes the editor's text over the other
    // program's, No drops the editor's text and shows the file, Cancel leaves both as they were.
    // The earlier box, about reloading, is answered No in each case so that the edit is still
    // there at Save.
    const struct {
        int answer;
        std::string onDisk, shown;
    } cases[] = {
        {answer::Yes, "mine\r\n", "mine\r\n"},
        {answer::No, "theirs\r\n", "theirs\r\n"},
        {answer::Cancel, "theirs\r\n", "mine\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Desk d;
        FrmEdit1& f = d.openFile("one\r\n");
        f.UserType(f.txtEdit(), "mine\r\n");
        d.sim.user().answerMsgBox(answer::No); // do not reload now
        d.writeElsewhere("theirs\r\n");
        ASSERT_EQ(d.boxes(), 1u);
        EXPECT_EQ(f.txtEdit().text(), "mine\r\n");
        d.sim.user().answerMsgBox(c.answer);
        Desk::save(f);
        ASSERT_EQ(d.boxes(), 2u);
        EXPECT_NE(d.sim.user().messageBoxes()[1].text.find("changed by another program"),
                  std::string::npos);
        EXPECT_EQ(test::FileBytes(d.path), c.onDisk);
        EXPECT_EQ(f.txtEdit().text(), c.shown);
    }
}

TEST(EditorFileChangedElsewhere, ASaveAfterOurOwnSaveDoesNotAsk) {
    Desk d;
    FrmEdit1& f = d.openFile("one\r\n");
    f.UserType(f.txtEdit(), "two\r\n");
    Desk::save(f);
    d.sim.watcher.Notify(d.files.Resolve(d.path)); // the report of our own write
    // Typing again gives the second Save something to write. The bytes on disk are by now the
    // editor's own, so they must not count as another program's change.
    f.UserType(f.txtEdit(), "three\r\n");
    Desk::save(f);
    EXPECT_EQ(d.boxes(), 0u);
    EXPECT_EQ(test::FileBytes(d.path), "three\r\n");
}

TEST(EditorUndo, TypingIsOneStepEachCommandAnotherAndRedoTakesThemBack) {
    Desk d;
    FrmEdit1& f = d.openFile("one\r\n");
    EXPECT_FALSE(f.canUndo()) << "reading a file is no step";
    // Two typed changes in a row join into one step: undo later goes from "one\r\nxy" straight to
    // "one\r\n" without stopping at the lone x.
    f.UserType(f.txtEdit(), "one\r\nx");
    f.UserType(f.txtEdit(), "one\r\nxy");
    d.sim.runtime().SendKeys("^D", true); // Delete All Text, one key from Copy
    EXPECT_EQ(f.txtEdit().text(), "");
    d.sim.runtime().SendKeys("^Z", true);
    EXPECT_EQ(f.txtEdit().text(), "one\r\nxy");
    f.Fire(f.ctl("mnuUndo"), Event::Click);
    EXPECT_EQ(f.txtEdit().text(), "one\r\n");
    EXPECT_FALSE(f.canUndo());
    d.sim.runtime().SendKeys("^Y", true);
    EXPECT_EQ(f.txtEdit().text(), "one\r\nxy");
    EXPECT_EQ(f.txtEdit().selText(), "xy") << "what came back is selected";
    EXPECT_TRUE(f.TextChanged);
    // Comment over the whole text: copy, comment and paste is one step.
    f.txtEdit().setSelection(0, 0);
    f.Fire(f.ctl("mnuComment"), Event::Click);
    d.sim.runtime().DoEvents();
    // The command puts an apostrophe before each line and ends the last one with CR LF; the single
    // undo below must take back all of it, the added line end included.
    ASSERT_EQ(f.txtEdit().text(), "'one\r\n'xy\r\n");
    EXPECT_FALSE(f.canRedo()) << "a new edit drops what could be redone";
    f.Fire(f.ctl("mnuUndo"), Event::Click);
    EXPECT_EQ(f.txtEdit().text(), "one\r\nxy");
}

TEST(EditorUndo, AnotherFileStartsAFreshHistory) {
    Desk d;
    FrmEdit1& f = d.openFile("one\r\n");
    f.UserType(f.txtEdit(), "changed\r\n");
    d.writeElsewhere("two\r\n");
    d.sim.user().answerMsgBox(answer::Yes); // reload
    d.writeElsewhere("three\r\n");
    // The reload discards the typed change together with its undo step, so undo can't bring the
    // earlier content into the newer text.
    EXPECT_EQ(f.txtEdit().text(), "three\r\n");
    EXPECT_FALSE(f.canUndo());
}

// A procedure name loads that procedure's lines alone, while "declarations", here without
// parentheses, loads what stands before the first header. OpenEditorAt brings up the window
// itself, so no ShowEditor call or dialog answer comes before it.
TEST(EditorOpenAt, AModuleOpensAtTheNamedProcedureOrItsDeclarations) {
    const struct {
        const char* procedure;
        const char* shown;
    } cases[] = {
        {"B", "Sub B ()\r\n  b = 2\r\nEnd Sub\r\n"},
        {"declarations", "Dim a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        Desk d;
        test::PutFile(
            d.dir / "MAIN.BAS",
            "Dim a\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\nSub B ()\r\n  b = 2\r\nEnd Sub\r\n");
        OpenEditorAt(d.addin, d.dir / "MAIN.BAS", c.procedure);
        FrmEdit1& f = *d.addin.window<FrmEdit1>("frmEdit1");
        EXPECT_TRUE(f.ModuleMode);
        EXPECT_EQ(f.txtEdit().text(), c.shown);
        EXPECT_FALSE(f.TextChanged);
    }
}

} // namespace
} // namespace tk
