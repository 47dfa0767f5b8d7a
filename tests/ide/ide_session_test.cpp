// The IDE as a program kept open all day: leaving it, bringing its windows
// back, where new windows open, and undo in code windows.

#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "files/path.h"
#include "host/host.h"
#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/message_box_codes.h"
#include "platform/sim/sim_platform.h"

namespace fs = std::filesystem;

namespace tk::ide {
namespace {

// Runs the IDE on a simulated platform and checks what a user would notice over a long sitting. A
// test builds a Session, which copies the sample project, starts the IDE on the copy and connects
// an add-in that counts disconnects. It then queues answers in the simulated user before the call
// that shows the box or dialog, and afterwards compares boxes, windows, files on disk and
// counters. The listing test at the end needs no IDE: it writes a small project by hand and
// compares ListWorkspace with OpenWorkspace on it.
struct CountingServer : host::AddInServer {
    int disconnects = 0;
    void ConnectAddIn(host::Application&) override {}
    void DisconnectAddIn(int) override { ++disconnects; }
};

// The sample project in a directory of its own, open in the IDE, with an
// add-in connected.
struct Session {
    // Members are built in this order and destroyed in reverse: root and ide read the path of dir,
    // and ide takes the runtime of sim, so both must stand before it.
    test::TempDir dir;
    fs::path root{dir.path()};
    SimPlatform sim;
    Ide ide{sim.runtime(), IdeOptions{dir.path()}};
    CountingServer addin;
    int exits = 0;
    // A screen of that many pixels, with window frames whose title bars
    // take `caption` pixels.
    explicit Session(int caption = 0, int width = 1024, int height = 768) {
        // Caption height and screen size are set before Start, so that the windows laid out from
        // there on are placed for this screen.
        sim.desktop.setCaptionHeight(caption);
        sim.desktop.setScreenSize(width, height);
        // Tests save into the project, so they work on a copy and leave the samples directory as
        // it is.
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", root / "Sample",
                 fs::copy_options::recursive);
        // The callback holds the address of this Session, so a Session must not be copied or moved
        // while its IDE can still end.
        ide.setOnExit([this] { ++exits; });
        // Register ties the name to the server, and Connect below finds it by that name, so the
        // registration has to come first.
        ide.addIns().Register("Counting.Connector", addin);
        ide.Start();
        ide.OpenProject((root / "Sample" / "Sample.vbp").string());
        ide.addIns().Connect("Counting.Connector");
    }
    // Reads the bytes on disk rather than the text in an editor, which is how a test tells a saved
    // change from one merely made.
    std::string file(const char* name) {
        return test::FileBytes((root / "Sample" / name).string());
    }
    // Texts come in the order the boxes were shown, so a comparison with a list checks the order
    // of the questions too.
    std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : sim.user().messageBoxes())
            out.push_back(b.text);
        return out;
    }
};

TEST(IdeExit, WithNothingChangedItEndsAtOnceAndDisconnectsTheAddIns) {
    Session s;
    s.ide.Exit();
    EXPECT_TRUE(s.boxTexts().empty());
    EXPECT_EQ(s.exits, 1);
    EXPECT_EQ(s.addin.disconnects, 1);
    EXPECT_FALSE(s.ide.addIns().connected("Counting.Connector"));
    // A second Exit after the end must not run the callback again; the count stays at 1.
    s.ide.Exit();
    EXPECT_EQ(s.exits, 1) << "ended once";
}

TEST(IdeExit, AsksAboutEachChangedFileAndDoesWhatTheAnswerSays) {
    Session s;
    // The bytes are taken before the edit, to prove later that answering No left the file
    // untouched.
    std::string helpers = s.file("Helpers.bas");
    s.ide.ShowCodeWindow("Startup").setText("' changed\r\n");
    s.ide.ShowCodeWindow("Helpers").setText("' changed too\r\n");
    // This change goes through the form's design and not through a code window, and Exit has to
    // notice both kinds.
    s.ide.designer("frmMain")->design().setProperty("", "Caption", "Renamed");
    // Answers are used up in the order they are queued. The form is asked about first although it
    // was changed last, so the queue follows the order of the boxes and not that of the edits.
    s.sim.user().answerMsgBox(answer::Yes); // Main.frm
    s.sim.user().answerMsgBox(answer::Yes); // Startup.bas
    s.sim.user().answerMsgBox(answer::No);  // Helpers.bas
    s.ide.Exit();
    EXPECT_EQ(s.boxTexts(),
              (std::vector<std::string>{"Save changes to Main.frm?", "Save changes to Startup.bas?",
                                        "Save changes to Helpers.bas?"}));
    EXPECT_EQ(s.sim.user().messageBoxes().front().style, mb::YesNoCancel | mb::Exclamation);
    EXPECT_NE(s.file("Main.frm").find("\"Renamed\""), std::string::npos);
    EXPECT_NE(s.file("Startup.bas").find("' changed\r\n"), std::string::npos);
    EXPECT_EQ(s.file("Helpers.bas"), helpers);
    EXPECT_EQ(s.exits, 1);
    EXPECT_EQ(s.addin.disconnects, 1);
}

TEST(IdeExit, CancelKeepsTheIdeRunningAndAskingAgainLater) {
    Session s;
    s.ide.ShowCodeWindow("Startup").setText("' changed\r\n");
    // One answer is queued for one box: Cancel stops the exit before the add-in is disconnected or
    // the callback runs.
    s.sim.user().answerMsgBox(answer::Cancel);
    s.ide.Exit();
    EXPECT_EQ(s.exits, 0);
    EXPECT_EQ(s.addin.disconnects, 0);
    EXPECT_TRUE(s.ide.addIns().connected("Counting.Connector"));
    // The cancelled exit left Startup changed, so the next Exit asks again and needs an answer of
    // its own. Two boxes in total are one for each call.
    s.sim.user().answerMsgBox(answer::No);
    s.ide.Exit();
    EXPECT_EQ(s.boxTexts().size(), 2u);
    EXPECT_EQ(s.exits, 1);
}

TEST(IdeExit, AFileSavedBeforeIsNotAskedAbout) {
    Session s;
    s.ide.ShowCodeWindow("Startup").setText("' changed\r\n");
    s.ide.SaveProject();
    // No answer is queued, since saving has cleared the changed state and Exit should ask nothing.
    s.ide.Exit();
    EXPECT_TRUE(s.boxTexts().empty());
    EXPECT_EQ(s.exits, 1);
}

TEST(IdeWindows, EveryWindowComesBackFromTheViewMenuAndWithAProject) {
    Session s;
    MainWindow& main = s.ide.mainWindow();
    // Pairs a View menu item with the window it should bring back.
    std::vector<std::pair<std::string, Window*>> lines = {
        {"mnuViewProject", &s.ide.projectWindow()},
        {"mnuViewProperties", &s.ide.propertiesWindow()},
        {"mnuViewDebug", &s.ide.debugWindow()}};
    for (auto& [menu, window] : lines) {
        SCOPED_TRACE(menu);
        // Closing hides the window and keeps the object, which is why the pointer can still be
        // used after it.
        window->RequestClose();
        ASSERT_FALSE(window->visible());
        main.UserClick(main.ctl(menu));
        EXPECT_TRUE(window->visible());
    }
    // The second way back: opening a project shows these two windows again without the menu.
    s.ide.projectWindow().RequestClose();
    s.ide.propertiesWindow().RequestClose();
    s.ide.OpenProject((s.root / "Sample" / "Sample.vbp").string());
    EXPECT_TRUE(s.ide.projectWindow().visible());
    EXPECT_TRUE(s.ide.propertiesWindow().visible());
}

TEST(IdeWindows, EnterInTheProjectWindowOpensTheChosenLine) {
    Session s;
    ProjectWindow& project = s.ide.projectWindow();
    Control& list = project.ctl("lstFiles");
    // Stays at -1 if no line mentions Helpers, and the assertion below then stops the test before
    // the value is used as a row.
    int helpers = -1;
    for (std::size_t i = 0; i < list.items().size(); ++i)
        if (list.items()[i].find("Helpers") != std::string::npos)
            helpers = static_cast<int>(i);
    ASSERT_GE(helpers, 0);
    // Enter acts on the chosen row, so the choice has to be made before the key is sent.
    project.UserChoose(list, helpers);
    EventArgs enter;
    enter.keyAscii = 13;
    // The handler gets the event arguments by reference and sets keyAscii to 0, Basic's way of
    // swallowing a key, so 13 goes in and 0 is read back.
    project.Fire(list, Event::KeyPress, enter);
    EXPECT_EQ(enter.keyAscii, 0) << "the key is taken";
    ASSERT_NE(s.ide.codeWindow("Helpers"), nullptr);
    EXPECT_TRUE(s.ide.codeWindow("Helpers")->visible());
}

TEST(IdeWindows, NoWindowOfTheDefaultLayoutStartsUnderAnotherOnesTitleBar) {
    struct Screen {
        int caption, width, height;
    };
    for (Screen screen : {Screen{20, 1024, 768}, Screen{32, 1024, 768}, Screen{32, 1600, 1000}}) {
        SCOPED_TRACE(std::to_string(screen.caption) + " " + std::to_string(screen.width));
        // The sizes have to be known before the IDE starts, so each screen gets a Session of its
        // own.
        Session s(screen.caption, screen.width, screen.height);
        s.ide.ShowCodeWindow("Startup");
        std::vector<Window*> shown;
        for (Window* w : s.sim.desktop.windows())
            if (w->visible())
                shown.push_back(w);
        // Guards against an empty pass: with few or no visible windows the loops below would
        // compare next to nothing.
        ASSERT_GE(shown.size(), 5u);
        const int caption = s.ide.captionAllowance();
        // Window positions use 15 units to a pixel here, so title bars of 20 and 32 pixels take
        // 300 and 480 units.
        ASSERT_EQ(caption, screen.caption * 15);
        // A window's title bar is the strip of `caption` at its top edge,
        // its client area below that; no window above may reach into it.
        for (Window* a : shown)
            for (Window* b : shown) {
                // Takes b as the upper window of the pair and skips it when it starts lower than
                // a. Windows with equal tops are compared both ways round.
                if (a == b || b->top() > a->top())
                    continue;
                // The horizontal spans must truly overlap. With a from 0 to 100 and b starting at
                // 100 the two merely touch, and that is allowed.
                bool across =
                    a->left() < b->left() + b->width() && b->left() < a->left() + a->width();
                // The height leaves out the title bar, so the bar is added to find the lower edge.
                // With a bar of 300, a window at top 0 and height 3000 ends at 3300: another may
                // start at 3300 but not at 3299.
                bool reaches = b->top() + caption + b->height() > a->top();
                // The exception needs both windows to be documents; a code window over the title
                // of a tool window still fails.
                bool documents = dynamic_cast<CodeWindow*>(a) || dynamic_cast<DesignerWindow*>(a);
                bool overDocument =
                    documents && (dynamic_cast<CodeWindow*>(b) || dynamic_cast<DesignerWindow*>(b));
                // Code windows and designers cascade over each other, title bars in sight.
                if (overDocument)
                    continue;
                EXPECT_FALSE(across && reaches)
                    << b->caption() << " covers the title of " << a->caption();
            }
    }
}

TEST(IdeWindows, AnAddedFormsDesignerOpensCascadedFromTheLastOne) {
    Session s;
    fs::copy_file(s.root / "Sample" / "Keypad.frm", s.root / "Sample" / "Copy.frm");
    std::string text = s.file("Copy.frm");
    // The new name is padded with a blank to the nine characters it replaces, so the file keeps
    // its length. Just the first occurrence changes, and the designer is later looked up by that
    // name.
    text.replace(text.find("frmKeypad"), 9, "frmCopy1 ");
    test::PutFile((s.root / "Sample" / "Copy.frm").string(), text);
    // Ends as the last loaded designer in the list, the one the new window should be offset from.
    // It is read again after the file is added, so it must outlive a growing list.
    DesignerWindow* last = nullptr;
    for (const auto& d : s.ide.designers())
        if (d->loaded())
            last = d.get();
    ASSERT_NE(last, nullptr);
    s.ide.AddProjectFile((s.root / "Sample" / "Copy.frm").string());
    DesignerWindow* added = s.ide.designer("frmCopy1");
    ASSERT_NE(added, nullptr);
    // Both comparisons are strict: the new designer has to lie further right and further down, not
    // just in one direction.
    EXPECT_GT(added->left(), last->left());
    EXPECT_GT(added->top(), last->top());
}

TEST(IdeFolders, FileDialogsStartInTheProjectsFolderAndThenTheLastOneUsed) {
    Session s;
    fs::create_directories(s.root / "elsewhere");
    // The folder exists but the file does not. The first Open therefore fails, and its folder must
    // be remembered all the same for the second one.
    s.sim.user().answerFileDialog((s.root / "elsewhere" / "Other.vbp").string());
    s.ide.AskOpenProject(); // the project does not exist: an error box
    s.ide.AskOpenProject();
    const auto& shown = s.sim.user().shown();
    std::vector<std::string> folders;
    // Keeps the Open dialogs apart from other kinds, so that the two folders belong to the two
    // calls above.
    for (const auto& d : shown)
        if (d.kind == "Open")
            folders.push_back(d.folder);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(fs::path(folders[0]), s.root / "Sample");
    EXPECT_EQ(fs::path(folders[1]), s.root / "elsewhere");
    // Another purpose starts in the project's folder, not where Open went.
    s.sim.user().answerFileDialog(std::nullopt);
    // The empty answer chooses no file, but the dialog is still recorded with the folder it
    // started in.
    s.ide.AddFileAsked(true);
    EXPECT_EQ(fs::path(s.sim.user().shown().back().folder), s.root / "Sample");
}

TEST(CodeWindowUndo, APasteIsOneStepAndUndoAndRedoRestoreTheText) {
    Session s;
    CodeWindow& code = s.ide.ShowCodeWindow("Startup");
    const std::string original = code.text();
    EXPECT_FALSE(code.canUndo()) << "loading the code is no step";
    // Selects the first six characters, the word Option, so that the paste replaces text and undo
    // has something to put back.
    code.editor().setSelection(0, 6);
    s.sim.clipboard.SetText("' Option\r\n' more\r\n");
    // The percent sign holds Alt for E, and P follows alone. The true makes the call wait for the
    // keys, so the text can be read on the next line.
    s.sim.runtime().SendKeys("%(E)P", true); // as the add-in pastes
    const std::string pasted = code.text();
    ASSERT_NE(pasted, original);
    s.sim.runtime().SendKeys("^Z", true);
    EXPECT_EQ(code.text(), original);
    EXPECT_EQ(code.editor().selText(), "Option") << "the restored text is selected";
    EXPECT_FALSE(code.canUndo());
    s.sim.runtime().SendKeys("^Y", true);
    EXPECT_EQ(code.text(), pasted);
    // The menu commands share the history that the keys used: undo returns to the original and
    // redo to the pasted text, where the test started.
    s.ide.EditUndo();
    s.ide.EditRedo();
    EXPECT_EQ(code.text(), pasted);
}

TEST(CodeWindowUndo, TypingIsOneStepAndANewEditClearsWhatCouldBeRedone) {
    Session s;
    CodeWindow& code = s.ide.ShowCodeWindow("Startup");
    const std::string original = code.text();
    std::string typed = original;
    for (char c : std::string("Dim x")) {
        // The difference in length is the number of characters typed so far, so D goes in at 0, i
        // at 1 and x at 4. The editor gets the whole text after each one, as five separate
        // changes.
        typed.insert(typed.begin() + static_cast<long>(typed.size() - original.size()), c);
        code.UserType(code.editor(), typed);
    }
    ASSERT_EQ(typed.substr(0, 5), "Dim x");
    code.Undo();
    EXPECT_EQ(code.text(), original) << "five characters typed in a row are one step";
    code.Redo();
    EXPECT_EQ(code.text(), typed);
    code.Undo();
    // Typing after an undo starts a new branch: the undone "Dim x" can no longer be redone, and
    // the next undo leads to the original.
    code.UserType(code.editor(), "' other\r\n" + original);
    EXPECT_FALSE(code.canRedo());
    code.Undo();
    EXPECT_EQ(code.text(), original);
}

} // namespace
} // namespace tk::ide

#include "files/real_file_system.h"

namespace {

// A listing names every file and counts controls as the open workspace
// does, down to its odd cases: two forms of one name both show the first
// one's count, and so does a module of that name listed after them, while a
// module listed before a form of its name hides the form's count; a form
// that stops parsing adds a warning, and a file of another kind is listed.
TEST(ProjectListing, ShowsWhatTheOpenWorkspaceShows) {
    tk::test::TempDir dir;
    // Builds the text of a form with the given number of labels. With closed false the form's own
    // End is left out, so the parser reaches the end of the file inside an open block.
    auto form = [](const std::string& name, int controls, bool closed) {
        std::string text = "VERSION 5.00\r\nBegin VB.Form " + name + "\r\n";
        for (int i = 0; i < controls; ++i)
            text += "   Begin VB.Label Label" + std::to_string(i) + "\r\n   End\r\n";
        if (closed)
            text += "End\r\nAttribute VB_Name = \"" + name + "\"\r\n";
        return text;
    };
    tk::test::PutFile(dir / "a.frm", form("frmA", 2, true));
    tk::test::PutFile(dir / "b.frm", form("frmA", 5, true));
    // The project names this file open.frm, so it is found here only if the lookup ignores case.
    tk::test::PutFile(dir / "Open.FRM", form("frmOpen", 1, false));
    tk::test::PutFile(dir / "m.bas", "Attribute VB_Name = \"frmA\"\r\nSub Main ()\r\nEnd Sub\r\n");
    tk::test::PutFile(dir / "o.bas", "Attribute VB_Name = \"frmOpen\"\r\n");
    // The order of the entries matters: m.bas comes after the forms whose name it shares, o.bas
    // before the form that shares its name.
    tk::test::PutFile(dir / "P.vbp", "Form=a.frm\r\nForm=b.frm\r\nModule=frmA; m.bas\r\n"
                                     "Module=frmOpen; o.bas\r\nForm=open.frm\r\n"
                                     "ResFile32=\"p.res\"\r\nName=\"Listed\"\r\n");
    tk::RealFileSystem fs;
    auto ws = tk::ide::OpenWorkspace(fs, dir / "P.vbp");
    tk::ide::ProjectListing listing = tk::ide::ListWorkspace(fs, dir / "P.vbp");
    EXPECT_EQ(listing.title, ws->title());
    std::vector<tk::ide::ProjectItem> items = ws->items();
    // The loop indexes both lists with one counter, so unequal lengths have to stop the test here.
    ASSERT_EQ(listing.items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(listing.items[i].item.kind, items[i].kind);
        EXPECT_EQ(listing.items[i].item.name, items[i].name);
        EXPECT_EQ(listing.items[i].item.path, items[i].path);
        // The form is looked up by name and not by position, which is what makes items of one name
        // share a count.
        tk::ide::DesignForm* f = ws->form(items[i].name);
        ASSERT_EQ(listing.items[i].controls.has_value(), f != nullptr);
        if (f) {
            EXPECT_EQ(*listing.items[i].controls, f->controls().size());
        }
    }
    EXPECT_EQ(listing.warnings, ws->warnings());
    EXPECT_FALSE(listing.warnings.empty());
    ASSERT_EQ(listing.items.size(), 6u);
    // Written-out values, in case both functions are wrong in the same way. The 2 counts the
    // labels of a.frm without the form itself; b.frm shows 2 and not 5, and open.frm shows none.
    const std::optional<std::size_t> expected[] = {2,           2, 2, std::nullopt, std::nullopt,
                                                   std::nullopt};
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(listing.items[i].controls, expected[i]) << listing.items[i].item.name;
}

} // namespace
