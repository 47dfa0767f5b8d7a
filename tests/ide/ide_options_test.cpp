// Tools > Options (what it shows, what it checks, where it saves) and
// Previous Position through a code window's places.

#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>

#include "files/profile.h"
#include "host/host.h"
#include "ide/ide.h"
#include "ide/options_window.h"
#include "ide/workspace.h"
#include "platform/code_pages.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"

namespace fs = std::filesystem;

namespace tk::ide {
namespace {

// An add-in with one setting, a number from 1 to 9.
struct OptionServer : host::AddInServer {
    // The setting as text, the way the options window shows and returns it. It changes just when
    // the check below accepts the new value.
    std::string width = "3";
    host::Application* app = nullptr;
    void ConnectAddIn(host::Application& a) override {
        app = &a;
        // An option is a caption, a function that reads the value and one that takes a new value.
        // The last returns the message to show when it refuses, or an empty string when it
        // accepts. Both capture this, so the server must outlive its entry in the window.
        a.AddOptions("Counting", {{"&Width:", [this] { return width; },
                                   [this](const std::string& v) -> std::string {
                                       // The length is tested first, so "" and "12" are refused
                                       // before the digit is looked at.
                                       if (v.size() != 1 || v[0] < '1' || v[0] > '9')
                                           return "Width is 1 to 9.";
                                       width = v;
                                       return {};
                                   }}});
    }
    // The options are taken away under the same name they were added with.
    void DisconnectAddIn(int) override { app->RemoveOptions("Counting"); }
};

struct Session {
    test::TempDir dir;
    SimPlatform sim;
    Ide ide{sim.runtime(), IdeOptions{dir.path()}};
    OptionServer addin;
    // Lies in the folder given to the IDE as its options, which is where the IDE keeps its
    // settings.
    std::string vbIni = dir / "VB.INI";
    Session() {
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", fs::path(dir.path()) / "Sample",
                 fs::copy_options::recursive);
        // An add-in has to be registered under its name before Connect can find it by that name.
        ide.addIns().Register("Counting.Connector", addin);
        ide.Start();
        ide.OpenProject(dir / "Sample/Sample.vbp");
        ide.addIns().Connect("Counting.Connector");
    }
    std::string ini(const char* key) {
        // "-" is the default for a key that is not there, so a test can tell a setting that was
        // not written from one written empty.
        return GetPrivateProfileString("Visual Basic", key, "-", 64, vbIni, sim.files());
    }
    // Opens Options from the main window's keys, lets `drive` act on it.
    void options(const std::function<void(Form&)>& drive) {
        // The driver is installed before the keys are sent, because the modal window runs inside
        // HandleKeys. It holds its own copy of drive and answers false for other forms, which it
        // leaves alone.
        sim.user().setModalDriver([drive](Form& f) {
            if (f.name() != "IDEOptions")
                return false;
            drive(f);
            return true;
        });
        // In this key notation % is Alt, so the window is opened by Alt+T and then O, as a user
        // would do it.
        ide.HandleKeys(ide.mainWindow(), ParseKeys("%TO"));
    }
};

// The combo box is chosen from by position, so the number has to be turned into its place in the
// list. A page not listed gives -1.
int PageIndex(int number) {
    for (std::size_t i = 0; i < CodePages().size(); ++i)
        if (CodePages()[i].number == number)
            return static_cast<int>(i);
    return -1;
}

TEST(ToolsOptions, OkSavesTheIdesSettingsInVbIniAndGivesTheAddInItsOwn) {
    Session s;
    CodeWindow& code = s.ide.ShowCodeWindow("Helpers");
    s.options([](Form& f) {
        EXPECT_EQ(f.ctl("txtFont").text(), "Courier New");
        // The add-in's setting appears as element 0 of a control array, filled from width.
        EXPECT_EQ(f.ctl("txtOption", 0).text(), "3");
        f.UserType(f.ctl("txtFont"), "Lucida Console");
        f.UserType(f.ctl("txtSize"), "12");
        f.UserType(f.ctl("txtTab"), "8");
        f.UserChoose(f.ctl("cboCodePage"), PageIndex(932));
        f.UserType(f.ctl("txtOption", 0), "5");
        f.UserClick(f.ctl("cmdOK"));
    });
    EXPECT_FALSE(s.ide.optionsWindow()->loaded());
    EXPECT_EQ(s.ini("FontName"), "Lucida Console");
    EXPECT_EQ(s.ini("FontSize"), "12");
    EXPECT_EQ(s.ini("TabStop"), "8");
    EXPECT_EQ(s.ini("CodePage"), "932");
    EXPECT_EQ(s.addin.width, "5");
    // The settings take effect at once: the runtime's code page changes, and the code window that
    // was already open gets the new font.
    EXPECT_EQ(s.sim.runtime().codePage(), 932);
    EXPECT_EQ(code.editor().font().name, "Lucida Console");
    EXPECT_EQ(code.editor().font().size, 12);
    // A new IDE reads them back.
    Ide again{s.sim.runtime(), IdeOptions{s.dir.path()}};
    // The second IDE is not started, so its settings must have been read from the file while it
    // was constructed.
    EXPECT_EQ(again.settings().tabWidth, 8);
    EXPECT_EQ(again.settings().codePage, 932);
}

TEST(ToolsOptions, AFieldRefusedKeepsTheWindowOpenOnThatFieldAndSavesNothing) {
    // An index of -1 marks a control that is not part of an array. The last case, "12", is refused
    // by the add-in's own check and the others by the IDE's.
    const struct {
        const char* field;
        int index;
        const char* value;
    } cases[] = {
        {"txtSize", -1, "big"}, {"txtSize", -1, "100"}, {"txtTab", -1, "0"},
        {"txtFont", -1, "  "},  {"txtOption", 0, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        Session s;
        Control* focused = nullptr;
        bool open = false;
        s.options([&](Form& f) {
            Control& field = c.index < 0 ? f.ctl(c.field) : f.ctl(c.field, c.index);
            f.UserType(field, c.value);
            f.UserClick(f.ctl("cmdOK"));
            // Noted before Esc closes the window, since afterwards loaded() would be false in
            // either case.
            open = f.loaded();
            focused = f.activeControl();
            EXPECT_EQ(focused, &field);
            // The refusal left the window open, so it has to be closed here for the modal call to
            // return.
            f.UserKey(27); // Esc: Cancel
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(s.sim.user().messageBoxes().size(), 1u);
        EXPECT_FALSE(s.ide.optionsWindow()->loaded());
        // This also holds when the add-in refuses its value, so the add-in is asked before the
        // IDE's own settings are written.
        EXPECT_EQ(s.ini("FontSize"), "-");
        EXPECT_EQ(s.addin.width, "3");
    }
}

TEST(RecentProjects, TheLatestFirstEachOnceKeptInVbIniAndListedOnTheFileMenu) {
    test::TempDir dir;
    for (const char* name : {"A", "B"})
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", fs::path(dir.path()) / name,
                 fs::copy_options::recursive);
    SimPlatform sim;
    IdeOptions options{dir.path()};
    // Set by hand here: the other tests' IDE options leave it at its default.
    options.keepRecentProjects = true;
    const std::string a = dir / "A/Sample.vbp", b = dir / "B/Sample.vbp";
    {
        // The inner block ends the first IDE before the second is made, so the list can reach that
        // one through VB.INI alone.
        Ide ide{sim.runtime(), options};
        ide.Start();
        ide.OpenProject(a);
        ide.OpenProject(b);
        ide.OpenProject(a);
        // Opening A again moves it to the front instead of adding it twice: A, B, A gives A, B.
        EXPECT_EQ(ide.recentProjects(), (std::vector<std::string>{a, b}));
        std::vector<std::string> lines;
        for (const auto& c : ide.mainWindow().controls())
            if (c->name() == "mnuFileRecent")
                lines.push_back(c->caption());
        EXPECT_EQ(lines, (std::vector<std::string>{"&1 " + a, "&2 " + b}));
        EXPECT_EQ(ide.mainWindow().controls().back()->name(), "mnuFileExit")
            << "Exit stays the File menu's last line";
    }
    Ide again{sim.runtime(), options};
    again.Start();
    EXPECT_EQ(again.recentProjects(), (std::vector<std::string>{a, b}));
    // The index counts from 0, so 1 is the second entry, B. Opening it moves it to the front.
    again.OpenRecentProject(1);
    EXPECT_EQ(again.workspace().projectPath(), b);
    EXPECT_EQ(again.recentProjects().front(), b);
}

TEST(ViewMenu, MinimisedWindowsComeBack) {
    Session s;
    // A form that is not one of the IDE's own windows, so the menu line has to reach beyond those.
    Form other(s.sim.runtime(), "frmBar", "Bar");
    other.Show();
    other.setWindowState(WindowState::Minimized);
    s.ide.debugWindow().Show();
    s.ide.debugWindow().setWindowState(WindowState::Minimized);
    Control& line = s.ide.mainWindow().ctl("mnuViewMinimised");
    s.ide.mainWindow().Fire(line, Event::Click);
    EXPECT_EQ(other.windowState(), WindowState::Normal);
    EXPECT_EQ(s.ide.debugWindow().windowState(), WindowState::Normal);
}

TEST(PreviousPosition, GoesBackThroughTheFarMovesOfTheActiveCodeWindow) {
    Session s;
    CodeWindow& w = s.ide.ShowCodeWindow("Helpers");
    const std::string& text = w.editor().text();
    // The places are found by searching the text, so the test doesn't depend on exact offsets in
    // the sample module.
    int countWords = static_cast<int>(text.find("Function CountWords"));
    int dayName = static_cast<int>(text.find("Function DayName"));
    w.editor().setSelection(5, 0);
    w.editor().setSelection(6, 0); // a step on the same line: no place kept
    w.editor().setSelection(countWords + 10, 0);
    w.editor().setSelection(dayName + 3, 0);
    // The step from 5 to 6 stays on one line, so 6 takes the place of 5. Each far move then keeps
    // the place it left, which is why the current one, in DayName, is not in the list.
    EXPECT_EQ(w.positions(), (std::vector<int>{6, countWords + 10}));
    // The keys are Shift+Ctrl+F2. Each press goes to the latest place kept and takes it off the
    // list, so the second press reaches 6 and empties it.
    auto back = [&] { s.ide.HandleKeys(w, ParseKeys("+^{F2}")); };
    back();
    EXPECT_EQ(w.editor().selStart(), countWords + 10);
    back();
    EXPECT_EQ(w.editor().selStart(), 6);
    back(); // nothing more: it stays
    EXPECT_EQ(w.editor().selStart(), 6);
    EXPECT_TRUE(w.positions().empty());
}

} // namespace
} // namespace tk::ide
