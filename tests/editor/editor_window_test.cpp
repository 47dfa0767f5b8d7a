// The editor window as the user drives it on the simulated desktop: Module
// Open, the section choice, Save with its backup and merge (also under
// injected faults), the file limits, and the commands on the text.

#include <gtest/gtest.h>

#include "addin/addin.h"
#include "editor/editor_state.h"
#include "editor/frm_edit1.h"
#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"
#include "support/countdown.h"
#include "support/temp_dir.h"
#include "text/strings.h"

namespace tk {
namespace {

// Plays a user at the editor window: menus, keys, toolbar and dialogs are driven through a Desk,
// and the tests read back the text, the files, the clipboard, the printer and the message boxes.
// Most module tests start from the small module kMain, which has declarations and two procedures.
// Answers and dialog drivers are set before the action that needs them, since the dialogs are
// answered while that action runs.
const std::string kMain =
    "Dim a\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\nSub B ()\r\n  b = 2\r\nEnd Sub\r\n";

// The layers are built in the order they are declared, each on the one before: files wraps real so
// that faults can be put between the editor and the disk, sim works on files, and addin runs on
// sim. Moving a member up would hand out something not yet built.
struct Desk {
    test::TempDir dir;
    RealFileSystem real;
    FaultyFileSystem files{real};
    SimPlatform sim{&files};
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    FrmEdit1& open() {
        ShowEditor(addin);
        return *addin.window<FrmEdit1>("frmEdit1");
    }
    // Writes the module, shows the editor and opens the file as the user would, with the dialog's
    // answer queued before the menu click. The window returned belongs to this Desk and must not
    // be used after it.
    FrmEdit1& openModule(const std::string& name, const std::string& bytes) {
        test::PutFile(dir / name, bytes);
        FrmEdit1& f = open();
        sim.user().answerFileDialog(dir / name);
        menu(f, "mnuBasFiles");
        return f;
    }
    static void menu(Form& f, const char* name) { f.Fire(f.ctl(name), Event::Click); }
    // Joins title and text so that one comparison checks both, and gives an empty string when no
    // box was shown. It can't tell a new box from an old one, so tests that expect no new box
    // compare counts instead.
    std::string lastBox() {
        auto boxes = sim.user().messageBoxes();
        return boxes.empty() ? std::string() : boxes.back().title + ": " + boxes.back().text;
    }
    // Types into the text box as a user would (a Change each time).
    static void type(FrmEdit1& f, const std::string& text) { f.UserType(f.txtEdit(), text); }
};

TEST(EditorWindow, ModuleOpenListsSectionsAndShowsTheFirst) {
    Desk d;
    FrmEdit1& f = d.openModule("MAIN.BAS", kMain);
    EXPECT_TRUE(Editor(d.addin).Loaded);
    EXPECT_EQ(f.cbProc().items(), (std::vector<std::string>{"(declarations)", "A", "B"}));
    // The number is the byte position counted from 1. The lines before Sub B take 7 + 11 + 9 + 9 =
    // 36 bytes with their CR LF, so B starts at 37.
    EXPECT_EQ(f.SectionIndex[2], "B|0000037");
    EXPECT_EQ(f.txtEdit().text(), "Dim a\r\n");
    EXPECT_EQ(f.caption(), "(declarations) of " + UCase(d.dir / "MAIN.BAS"));
    EXPECT_EQ(f.txtEdit().font().name, "Fixedsys");
    EXPECT_FALSE(f.TextChanged);

    f.UserChoose(f.cbProc(), 1);
    EXPECT_EQ(f.txtEdit().text(), "Sub A (x)\r\n  a = x\r\nEnd Sub\r\n");
    EXPECT_EQ(f.CurrentSection, "A");
}

TEST(EditorWindow, AnEditedSectionIsKeptOnceThenLost) {
    Desk d;
    FrmEdit1& f = d.openModule("MAIN.BAS", kMain);
    d.type(f, "Dim changed\r\n");
    // The first attempt to leave the edited section is refused: a box is shown, the typed text
    // stays and the list goes back to item 0. The same choice made again without further typing
    // goes through, and the edit is dropped.
    f.UserChoose(f.cbProc(), 2);
    EXPECT_EQ(d.lastBox(), "Save or Lose Changes: The currenty entity has been changed,\nto save, "
                           "use the File Save Menu.\nYou "
                           "will not be prompted again unless\nadditional changes are made!");
    EXPECT_EQ(f.txtEdit().text(), "Dim changed\r\n");
    EXPECT_EQ(f.cbProc().listIndex(), 0);
    f.UserChoose(f.cbProc(), 2);
    EXPECT_EQ(f.txtEdit().text(), "Sub B ()\r\n  b = 2\r\nEnd Sub\r\n");
}

TEST(EditorWindow, SavingASectionToItsOwnFileMakesTheBackupFirst) {
    Desk d;
    FrmEdit1& f = d.openModule("MAIN.BAS", kMain);
    f.UserChoose(f.cbProc(), 1);
    d.type(f, "Sub A (x)\r\n  a = x * 2\r\nEnd Sub\r\n");
    Desk::menu(f, "mnuFileSave");
    // The backup takes the module's name with the extension BAK and holds the bytes from before
    // the save, here the whole of kMain and not just section A.
    EXPECT_EQ(test::FileBytes(d.dir / "MAIN.BAK"), kMain);
    EXPECT_EQ(test::FileBytes(d.dir / "MAIN.BAS"),
              "Dim a\r\nSub A (x)\r\n  a = x * 2\r\nEnd Sub\r\nSub B ()\r\n  b = 2\r\nEnd Sub\r\n");
    // The list and the text come back from the saved file.
    EXPECT_EQ(f.txtEdit().text(), "Dim a\r\n");
    EXPECT_FALSE(f.TextChanged);
    EXPECT_TRUE(d.sim.user().messageBoxes().empty());
}

// Whatever call fails, the module holds its old bytes or all of the new
// ones, the old backup stays unless the save is done, no temporary is left,
// and a failed save says so.
TEST(EditorWindow, SaveUnderEveryFaultLeavesModuleAndBackupIntact) {
    const std::string edited = "Sub B ()\r\n  b = 3\r\nEnd Sub\r\n";
    const std::string saved = "Dim a\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\n" + edited;
    // Each run of the set-up replaces the Desk, and with it the directory, the window and the
    // files. f points into the current Desk, so it is set again right after.
    std::unique_ptr<Desk> d;
    FrmEdit1* f = nullptr;
    std::size_t boxes = 0;
    // CountDown gets three steps: one that prepares a fresh Desk and returns the file system to
    // put faults in, one that does the save, and one that checks what is left. A new Desk each
    // time keeps one fault's leftovers out of the next run.
    int calls = test::CountDown(
        [&]() -> FaultyFileSystem& {
            d = std::make_unique<Desk>();
            test::PutFile(d->dir / "MAIN.BAK", "older backup\r\n");
            f = &d->openModule("MAIN.BAS", kMain);
            f->UserChoose(f->cbProc(), 2);
            d->type(*f, edited);
            // Counted at the end of the set-up, so that a box shown while preparing can't pass for
            // the report of a failed save.
            boxes = d->sim.user().messageBoxes().size();
            return d->files;
        },
        [&] { Desk::menu(*f, "mnuFileSave"); },
        [&](int k) {
            std::string now = test::FileBytes(d->dir / "MAIN.BAS");
            std::string backup = test::FileBytes(d->dir / "MAIN.BAK");
            // The exact list of names is what catches a temporary file left behind, and also a
            // module or backup that has vanished.
            EXPECT_EQ(test::NamesIn(d->dir.path()),
                      (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS"}));
            // The two files are judged as a pair. New bytes in the module require the old module
            // in the backup; old bytes in the module require the older backup untouched. A mixture
            // fails on one side or the other.
            if (now == saved) {
                EXPECT_EQ(backup, kMain);
            } else {
                EXPECT_EQ(now, kMain);
                EXPECT_EQ(backup, "older backup\r\n");
            }
            // With k at 0 the save has to succeed. With other values it may still have gone
            // through, which needs no message; a box is demanded only when the new bytes did not
            // arrive.
            if (k == 0) {
                EXPECT_EQ(now, saved);
            } else if (now != saved) {
                EXPECT_GT(d->sim.user().messageBoxes().size(), boxes);
            }
        });
    // Guards against a run in which the save made hardly any calls and the checks above proved
    // little.
    EXPECT_GT(calls, 5);
    RecordProperty("calls", calls);
}

TEST(EditorWindow, FileModeLimits) {
    Desk d;
    FrmEdit1& f = d.open();
    struct Case {
        std::size_t size;
        std::string box;
        bool loaded;
    } cases[] = {
        {31000,
         "Large File Warning: File is over 30K Bytes,\nany further increase in size\nmay prohibit "
         "it's "
         "loading by\nthis editor!",
         true},
        {33000,
         "File Too Large: File too large, open Modules,\nor break the file up into\ntwo smaller "
         "files!",
         false},
    };
    for (const Case& c : cases) {
        // The two bytes held back are for the CR LF added next, so the file has exactly the size
        // of the case.
        std::string text(c.size - 2, 'x');
        text += "\r\n";
        test::PutFile(d.dir / "big.txt", text);
        d.sim.user().answerFileDialog(d.dir / "big.txt");
        Desk::menu(f, "mnuFillAll");
        EXPECT_EQ(d.lastBox(), c.box);
        // Both cases use one window. The refused file leaves the box empty, although it held the
        // 31000 bytes of the case before.
        EXPECT_EQ(f.txtEdit().text().size(), c.loaded ? c.size : 0u);
        EXPECT_FALSE(f.TextChanged);
    }
}

TEST(EditorWindow, FileModeKeepsLfEndsAndAddsNoEmptyLine) {
    Desk d;
    test::PutFile(d.dir / "notes.txt", "one\ntwo\n");
    FrmEdit1& f = d.open();
    d.sim.user().answerFileDialog(d.dir / "notes.txt");
    Desk::menu(f, "mnuFillAll");
    // The box shows CR LF whatever the file has. Save turns the ends back to the file's own LF,
    // also for the third line, which was typed with CR LF.
    EXPECT_EQ(f.txtEdit().text(), "one\r\ntwo\r\n");
    d.type(f, "one\r\ntwo\r\nthree\r\n");
    Desk::menu(f, "mnuFileSave");
    EXPECT_EQ(test::FileBytes(d.dir / "notes.txt"), "one\ntwo\nthree\n");
}

TEST(EditorWindow, CantOpenLeavesTheText) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "kept");
    d.sim.user().answerFileDialog(d.dir / "missing.bas");
    Desk::menu(f, "mnuFileBas");
    // The failed open is reported before anything in the box is touched, so text not yet saved
    // survives a wrong file name.
    EXPECT_EQ(d.lastBox(), "File Error: Can't open file: " + (d.dir / "missing.bas"));
    EXPECT_EQ(f.txtEdit().text(), "kept");
}

TEST(EditorWindow, CloseAsksOnceAndNoClosesWithoutSaving) {
    Desk d;
    FrmEdit1& f = d.openModule("MAIN.BAS", kMain);
    d.type(f, "Dim other\r\n");
    d.sim.user().answerMsgBox(answer::No);
    Desk::menu(f, "mnuFileClose");
    // Answering No still closes: the form is unloaded, the editor state says so too, and the
    // module keeps its old bytes.
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Editor(d.addin).Loaded);
    auto boxes = d.sim.user().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, 51);
    EXPECT_EQ(boxes[0].text, "The text in [(declarations) of " + UCase(d.dir / "MAIN.BAS") +
                                 "] has changed.\n\rDo you want to save the changes?");
    EXPECT_EQ(test::FileBytes(d.dir / "MAIN.BAS"), kMain);
}

TEST(EditorWindow, CancelledUnloadKeepsTheWindowOpen) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "text");
    d.sim.user().answerMsgBox(answer::Cancel);
    // Here the close comes from the window itself and not from a menu. Cancel has to stop it, with
    // the form and the editor's Loaded flag both still saying open.
    f.UserClose();
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(Editor(d.addin).Loaded);
}

// ---- the commands

TEST(EditorCommands, CommentFromTheToolbarPastesOverTheSelection) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "  x = 1\r\n\r\ny");
    f.UserClick(f.ctl("tbComment"));
    d.sim.runtime().DoEvents();
    EXPECT_EQ(f.txtEdit().text(), "  'x = 1\r\n'\r\n'y\r\n");
    // The click was on a toolbar button, yet the focus has to end up in the text box so that the
    // user can type on.
    EXPECT_EQ(f.activeControl(), &f.txtEdit());
}

TEST(EditorCommands, NoTextMessages) {
    Desk d;
    FrmEdit1& f = d.open();
    const std::pair<const char*, const char*> cases[] = {
        {"mnuComment", "Error: You have no text selected!"},
        {"mnuIndent", "Error: You have no text to indent!"},
        {"mnuConcatenate", "Error: You have no text to concatenate!"},
        {"mnuPrint", "Error: You have no text selected!"},
    };
    // Three blanks count as no text for the commands listed, though the box is not empty.
    // Uncomment accepts the same blanks and shows no box.
    d.type(f, "   ");
    for (const auto& [menu, box] : cases) {
        Desk::menu(f, menu);
        EXPECT_EQ(d.lastBox(), box) << menu;
    }
    // Uncomment only refuses an empty text.
    std::size_t shown = d.sim.user().messageBoxes().size();
    Desk::menu(f, "mnuUncomment");
    EXPECT_EQ(d.sim.user().messageBoxes().size(), shown);
}

TEST(EditorCommands, FindFindNextAndNotFound) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "ab ab");
    f.txtEdit().setSelection(0, 0);
    // The driver plays the user inside the modal dialog, so it must be in place before F2 opens
    // it.
    d.sim.user().setModalDriver([](Form& dialog) {
        dialog.UserType(dialog.ctl("Text1"), "ab");
        dialog.UserClick(dialog.ctl("cmdFind"));
        return true;
    });
    d.sim.runtime().SendKeys("{F2}", true);
    EXPECT_EQ(f.txtEdit().selStart(), 0);
    EXPECT_EQ(f.txtEdit().selLength(), 2);
    d.sim.runtime().SendKeys("{F3}", true);
    EXPECT_EQ(f.txtEdit().selStart(), 3);
    d.sim.runtime().SendKeys("{F3}", true);
    // "ab ab" has matches at 0 and 3. The third search finds nothing after 3, and it leaves the
    // selection and LastFoundPos where the last match put them.
    EXPECT_EQ(d.lastBox(), "Tinkerly: Cannot find \"ab\"");
    EXPECT_EQ(f.txtEdit().selStart(), 3);
    EXPECT_EQ(Editor(d.addin).LastFoundPos, 3);
    EXPECT_FALSE(Editor(d.addin).NewSearch);
}

TEST(EditorCommands, MatchCaseAndCancel) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "xx ab");
    f.txtEdit().setSelection(0, 0);
    // The driver holds this flag by reference, so changing it between the two menu clicks makes
    // the same driver press the other button.
    bool cancel = false;
    d.sim.user().setModalDriver([&](Form& dialog) {
        dialog.UserType(dialog.ctl("Text1"), "AB");
        dialog.UserClick(dialog.ctl("chkCase"));
        dialog.UserClick(dialog.ctl(cancel ? "cmdcancel" : "cmdFind"));
        return true;
    });
    Desk::menu(f, "mnuFind");
    EXPECT_EQ(Editor(d.addin).MatchCase, 1);
    // "AB" is not in "xx ab" once case counts; with case ignored it would have been found at 3 and
    // no box shown.
    EXPECT_EQ(d.lastBox(), "Tinkerly: Cannot find \"AB\"");
    cancel = true;
    std::size_t shown = d.sim.user().messageBoxes().size();
    Desk::menu(f, "mnuFind");
    EXPECT_EQ(d.sim.user().messageBoxes().size(), shown); // Cancel searched nothing
}

// Enter answers Find and Replace, Esc cancels them.
TEST(EditorCommands, DialogsAnswerEnterAndEsc) {
    struct Row {
        const char* menu;
        const char* box;
        const char* key;
        const char* text; // the editor's text afterwards
        int selLength;
    };
    // Each key is tried in both dialogs on "ab ab". Enter in Find selects the first match, two
    // characters long; Enter in Replace changes both matches and leaves nothing selected. Esc
    // leaves text and selection alone.
    const Row rows[] = {
        {"mnuFind", "Text1", "{ENTER}", "ab ab", 2},
        {"mnuFind", "Text1", "{ESC}", "ab ab", 0},
        {"mnuReplace", "txtFindWhat", "{ENTER}", "xy xy", 0},
        {"mnuReplace", "txtFindWhat", "{ESC}", "ab ab", 0},
    };
    for (const Row& r : rows) {
        Desk d;
        FrmEdit1& f = d.open();
        d.type(f, "ab ab");
        f.txtEdit().setSelection(0, 0);
        d.sim.user().setModalDriver([&](Form& dialog) {
            dialog.UserType(dialog.ctl(r.box), "ab");
            if (dialog.name() == "frmReplace")
                dialog.UserType(dialog.ctl("txtReplaceWith"), "xy");
            // The keys go straight to the dialog, and it must already be closed when OnKeys
            // returns.
            dialog.OnKeys(ParseKeys(r.key));
            EXPECT_FALSE(dialog.loaded()) << r.menu << " " << r.key << " closes the dialog";
            return true;
        });
        Desk::menu(f, r.menu);
        EXPECT_EQ(f.txtEdit().text(), r.text) << r.menu << " " << r.key;
        EXPECT_EQ(f.txtEdit().selLength(), r.selLength) << r.menu << " " << r.key;
        EXPECT_TRUE(d.sim.user().messageBoxes().empty()) << r.menu << " " << r.key;
    }
}

TEST(EditorCommands, ReplaceChangesTheWholeText) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "x + x\r\nx");
    // Only the first x is selected, yet all three are replaced: the selection does not limit
    // Replace.
    f.txtEdit().setSelection(0, 1);
    d.sim.user().setModalDriver([](Form& dialog) {
        dialog.UserType(dialog.ctl("txtFindWhat"), "x");
        dialog.UserType(dialog.ctl("txtReplaceWith"), "y");
        dialog.UserClick(dialog.ctl("chkCaseSensitive"));
        dialog.UserClick(dialog.ctl("pbReplace"));
        return true;
    });
    Desk::menu(f, "mnuReplace");
    EXPECT_EQ(f.txtEdit().text(), "y + y\r\ny");
    // After the check box in Replace the shared MatchCase reads -1, whereas after the one in Find
    // it reads 1. Code that compares it with just one of these values misses the other.
    EXPECT_EQ(Editor(d.addin).MatchCase, -1);
    EXPECT_TRUE(f.TextChanged);
}

TEST(EditorCommands, ConcatenateAndClipboardKeys) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "def");
    d.sim.clipboard.SetText("abc");
    f.txtEdit().setSelection(0, 3);
    Desk::menu(f, "mnuConcatenate");
    // The selected text is added after what the clipboard already holds, "abc" and then "def". The
    // editor's own text is not changed.
    EXPECT_EQ(d.sim.clipboard.GetText(), "abcdef");
    EXPECT_EQ(f.txtEdit().text(), "def");
}

TEST(EditorCommands, PrintPagesByOrientation) {
    for (int orientation : {1, 2}) {
        Desk d;
        FrmEdit1& f = d.open();
        std::string text;
        for (int i = 1; i <= 60; ++i)
            text += (i == 2 ? "' note " : "line ") + std::to_string(i) + "\r\n";
        d.type(f, text);
        d.sim.printer.SetOrientation(orientation);
        d.sim.runtime().SendKeys("^P", true);
        const auto& pages = d.sim.printer.pages();
        ASSERT_EQ(pages.size(), orientation == 1 ? 1u : 2u);
        EXPECT_EQ(pages[0].lines[0], " ");
        EXPECT_EQ(pages[0].lines[2], "line 1");
        EXPECT_TRUE(pages[0].lineBold[3]);
        EXPECT_FALSE(pages[0].lineBold[2]);
        EXPECT_EQ(pages[0].fontName, "Courier");
        if (orientation == 2) {
            EXPECT_EQ(pages[1].lines[2], "line 54");
        }
        // Two pages still make one print job.
        EXPECT_EQ(d.sim.printer.documents(), 1);
    }
}

TEST(EditorCommands, FontSizeToggleTwiceReturnsToNine) {
    Desk d;
    FrmEdit1& f = d.open();
    // The toggle goes between two sizes, 6 and 9, and the first use gives the small one.
    Desk::menu(f, "menuFontSizeToggle");
    EXPECT_EQ(f.txtEdit().font().size, 6);
    Desk::menu(f, "menuFontSizeToggle");
    EXPECT_EQ(f.txtEdit().font().size, 9);
}

TEST(EditorCommands, ConvertPastesTheBasicOverTheSelection) {
    Desk d;
    FrmEdit1& f = d.open();
    d.type(f, "PROCEDURE Main\r\nRETURN\r\n");
    // The whole text is selected so that the converted code takes its place entirely.
    f.txtEdit().setSelection(0, static_cast<int>(f.txtEdit().text().size()));
    d.sim.runtime().SendKeys("{F6}", true);
    d.sim.runtime().DoEvents();
    EXPECT_NE(f.txtEdit().text().find("Sub Main"), std::string::npos) << f.txtEdit().text();
    // The result is on the clipboard as well, so whatever the user had copied before is gone.
    EXPECT_EQ(d.sim.clipboard.GetText(), f.txtEdit().text());
}

// A text box of any form answers Ctrl+X, Ctrl+C and Ctrl+V with the clipboard.
TEST(TextBoxKeys, CutCopyPaste) {
    SimPlatform sim;
    // A bare form with a single text box shows that the keys are the box's own work and owe
    // nothing to the editor's menus.
    struct Plain : Form {
        using Form::Form;
        void Declare() override { add(Decl("Text1", ControlKind::TextBox, "hello world")); }
    } form(sim.runtime(), "frmPlain");
    form.Show();
    Control& box = form.ctl("Text1");
    // Keys sent through the runtime go to the active control, so the box must have the focus
    // before the first SendKeys.
    ASSERT_EQ(form.activeControl(), &box);
    box.setSelection(0, 5);
    sim.runtime().SendKeys("^c", true);
    EXPECT_EQ(sim.clipboard.GetText(), "hello");
    // Start 5 and length 6 cover " world" to the end of the 11 characters. Cut is sent as a
    // capital X and Copy above as a small c; either case works.
    box.setSelection(5, 6);
    sim.runtime().SendKeys("^X", true);
    EXPECT_EQ(box.text(), "hello");
    EXPECT_EQ(sim.clipboard.GetText(), " world");
    box.setSelection(0, 0);
    sim.runtime().SendKeys("^V", true);
    EXPECT_EQ(box.text(), " worldhello");
    // Nothing selected: Copy and Cut leave the clipboard alone.
    sim.runtime().SendKeys("^C^X", true);
    EXPECT_EQ(sim.clipboard.GetText(), " world");
}

} // namespace
} // namespace tk
