// The add-in's shared services on the simulated desktop: finding the IDE's
// windows, the settings line, PrepareCommand, the polling timer and the
// tool windows a disconnect unloads.

#include <gtest/gtest.h>

#include <thread>

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/settings.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "files/real_file_system.h"
#include "platform/form.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// One simulated desktop, an add-in on it and the windows a test opens. The order of the members
// matters: the add-in is built from the platform's runtime, and destruction in reverse takes the
// windows first and the platform last.
struct Desk {
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{"/nonexistent", "/nonexistent"}};
    std::vector<std::unique_ptr<Form>> windows;

    // Windows are named w0, w1 and so on by their count. Each form is held by pointer, so a
    // returned reference stays good while the vector grows. With `visible` false the window is
    // loaded but not shown.
    Form& open(const std::string& cls, const std::string& caption, bool visible = true) {
        windows.push_back(std::make_unique<Form>(
            sim.runtime(), "w" + std::to_string(windows.size()), caption, cls));
        if (visible)
            windows.back()->Show();
        else
            windows.back()->Load();
        return *windows.back();
    }
};

// The Office window is opened last and so lies on top, yet the IDE behind it is found, with
// "[break]" in its caption. The search leaves the handle in the add-in as well as returning the
// caption.
TEST(FindVBWindow, BreakModeIdeBehindAnOfficeWindow) {
    Desk d;
    d.open("wndclass_desked_gsk", "Project1 - Microsoft Visual Basic [break]");
    d.open("MsoCommandBar", "Microsoft Office Shortcut Bar");
    EXPECT_EQ(FindVBWindow(d.addin), "Project1 - Microsoft Visual Basic [break]");
    EXPECT_EQ(d.addin.VBWindowHandle, d.windows[0]->hwnd());
}

TEST(FindVBWindow, WithoutTheIdeTheTopmostUsableCaptionIsTaken) {
    Desk d;
    d.open("Notepad", "Untitled - Notepad");
    d.open("Blank", "");
    d.open("MsoCommandBar", "MICROSOFT OFFICE");
    // The phrase at the very start of a caption does not make it the IDE.
    d.open("Fake", "Microsoft Visual Basic [design] notes");
    EXPECT_EQ(FindVBWindow(d.addin), "Microsoft Visual Basic [design] notes");
    // With the topmost window gone the search goes down the z-order, past "MICROSOFT OFFICE" in
    // capitals and the empty caption, to the first window opened.
    d.windows.back()->Unload();
    EXPECT_EQ(FindVBWindow(d.addin), "Untitled - Notepad")
        << "empty and Office captions are passed over";
}

TEST(FindVBWindow, NoUsableCaptionGivesEmpty) {
    Desk d;
    d.open("MsoCommandBar", "Microsoft Office");
    EXPECT_EQ(FindVBWindow(d.addin), "");
}

TEST(CollectIDEWindows, CodeWindowsOnlyOrEveryIdeWindowButTheTimer) {
    Desk d;
    PrepareCommand(d.addin); // loads frmTimer, a ThunderForm captioned TKTimer
    ASSERT_TRUE(d.addin.frmTimer && d.addin.frmTimer->loaded());
    for (int i = 0; i < 3; ++i)
        d.open("VBCodeWin", "Module" + std::to_string(i));
    d.open("ToolsPalette", "Toolbox");
    d.open("Notepad", "Untitled - Notepad");
    d.open("VBCodeWin", "Hidden code", false);
    // Mode 1 counts the three shown code windows and the hidden one. The default mode adds the
    // Toolbox, which makes five, and leaves out Notepad and the add-in's own timer window.
    EXPECT_EQ(CollectIDEWindows(d.addin, 1), 4) << "hidden code windows are windows too";
    EXPECT_EQ(d.addin.WindowList.front(), d.windows[2]->hwnd()) << "z-order, topmost first";
    EXPECT_EQ(CollectIDEWindows(d.addin), 5);
    for (Hwnd h : d.addin.WindowList)
        EXPECT_NE(h, d.addin.frmTimer->hwnd());
    EXPECT_EQ(CollectIDEWindows(d.addin, 2), 0) << "another mode matches nothing";
}

// One line of the settings file and the values it should give; `name` becomes the last part of the
// test's name.
struct SettingsCase {
    const char* name;
    std::string line;
    SettingsValues want;
};

class SettingsLine : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsLine, Parses) {
    const auto& c = GetParam();
    SettingsValues v = ParseSettingsLine(c.line);
    EXPECT_EQ(v.indentWidth, c.want.indentWidth);
    EXPECT_EQ(v.toolbarState, c.want.toolbarState);
    EXPECT_EQ(v.toolbarLeft, c.want.toolbarLeft);
    EXPECT_EQ(v.toolbarTop, c.want.toolbarTop);
}

// The line is one digit of indent, a state letter, then left and top in five digits each:
// "3E0630000360" reads as 3, "E", 06300 and 00360. A line too short for all of them gives the
// defaults throughout, so the 7 and the "N" of "7N" are not used.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsLine,
    ::testing::Values(SettingsCase{"default", "3E0630000360", {3, "E", 6300, 360}},
                      SettingsCase{"shortened", "5S0120001500", {5, "S", 1200, 1500}},
                      SettingsCase{"extra_characters_ignored", "2N0000100002xyz", {2, "N", 1, 2}},
                      SettingsCase{"short_line_gives_defaults", "7N", {3, "E", 6300, 360}},
                      SettingsCase{"empty_gives_defaults", "", {3, "E", 6300, 360}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsLine, RewritesKeepTheLayoutAndTheTail) {
    // Left and top are padded to five digits, 1200 to "01200" and 45 to "00045". Values that do
    // not fit are held at the ends of the range: -300 becomes 00000 and 123456 becomes 99999.
    EXPECT_EQ(ToolbarSettingsLine("3E0630000360tail", 4, false, 1200, 45), "4S0120000045tail");
    EXPECT_EQ(ToolbarSettingsLine("3E0630000360", 3, true, -300, -15), "3E0000000000")
        << "negative edges";
    EXPECT_EQ(ToolbarSettingsLine("3E0630000360", 3, true, 123456, 0), "3E9999900000");
    // Hiding changes the state letter alone, so the place is still there when the bar is next
    // shown.
    EXPECT_EQ(HiddenToolbarSettingsLine("3E0630000360xy"), "3N0630000360xy");
}

// Two add-ins updating the settings line at once, each its own field:
// every update of both survives.
TEST(SettingsLine, UpdatesAtOnceLoseNothing) {
    test::TempDir dir;
    const std::string path = dir / "tinkerly.ini";
    // Two five-digit counters side by side, one for each thread. Each update reads the whole line
    // and writes it back, so one that worked from an old copy would undo the other thread's step.
    test::PutFile(path, "0000000000\r\n");
    constexpr int kRounds = 40;
    auto bump = [&](std::size_t field) {
        RealFileSystem own; // each its own open files, as two processes have
        for (int i = 0; i < kRounds; ++i)
            UpdateSettingsLine(own, path, [&](const std::string& line) {
                std::string out = line;
                int n = std::stoi(out.substr(field * 5, 5)) + 1;
                std::string digits = std::to_string(n);
                out.replace(field * 5, 5, std::string(5 - digits.size(), '0') + digits);
                return out;
            });
    };
    std::thread a(bump, 0), b(bump, 1);
    a.join();
    b.join();
    // Forty rounds on each counter give 00040 twice; a lost update would leave one of them lower.
    // The line break has to survive the rewrites too.
    EXPECT_EQ(test::FileBytes(path), "0004000040\r\n");
}

TEST(PollingTimer, EachStartGivesOneTickAndActionsWithoutWorkOnlyStop) {
    Desk d;
    int runs = 0;
    d.addin.deferredWork[Pending::Comment] = [&] { ++runs; };
    PrepareCommand(d.addin);
    PrepareCommand(d.addin); // loads the window once
    Control& timer = d.addin.frmTimer->timerTinkerly();
    EXPECT_EQ(timer.interval(), 0);
    d.addin.PendingAction = Pending::Comment;
    timer.setInterval(500);
    // The clock passes four intervals of 500, but the work runs once, because the tick sets the
    // interval back to 0. A caller has to set it again for each piece of work.
    d.sim.clock().Advance(2000);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timer.interval(), 0);
    // An action without work must stop the timer as well, or it would go on ticking for nothing.
    d.addin.PendingAction = Pending::Indent; // no work registered for it
    timer.setInterval(500);
    d.sim.clock().Advance(600);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timer.interval(), 0);
}

TEST(CenterForm, HalfTheScreenMinusHalfTheForm) {
    Desk d;
    Form& f = d.open("ThunderForm", "Tool");
    f.move(0, 0, 3000, 2000);
    CenterForm(f);
    // The form is 3000 by 2000, so its corner lies 1500 left of the screen's centre and 1000 above
    // it.
    EXPECT_EQ(f.left(), d.sim.runtime().screenWidth() / 2 - 1500);
    EXPECT_EQ(f.top(), d.sim.runtime().screenHeight() / 2 - 1000);
}

} // namespace
} // namespace tk

namespace tk {
namespace {

// A tool window whose unload records the order and, once, refuses.
class Recorder : public Form {
public:
    Recorder(Runtime& rt, const std::string& name, std::vector<std::string>& log)
        : Form(rt, name, name), log_(log) {}
    // Set from the test to make the next unload requests fail; it stays in force until it is
    // cleared.
    bool refuse = false;

protected:
    // The name is logged before the answer is given, so a refused request shows in the log too.
    void OnQueryUnload(bool& cancel, UnloadMode) override {
        log_.push_back(name());
        cancel = refuse;
    }

private:
    // Belongs to the test and is shared by its windows, which is what makes their order visible.
    std::vector<std::string>& log_;
};

// The disconnect unloads the windows whose features mark them loaded, in
// name order, and one that refuses to go does not keep the others.
TEST(ToolWindows, DisconnectUnloadsTheMarkedOnesInNameOrder) {
    Desk d;
    std::vector<std::string> log;
    // The flags stand for the features' own: frmC is open but not marked, and noWindow marks a
    // window that is never made.
    bool bLoaded = true, aLoaded = true, cLoaded = false, noWindow = true;
    for (const char* name : {"frmB", "frmA", "frmC"})
        d.addin.toolWindow<Recorder>(name, d.sim.runtime(), name, log).Show();
    d.addin.window<Recorder>("frmA")->refuse = true;
    // Registered with frmB before frmA, so the expected log can only come from sorting by name.
    // Since frmA goes first and refuses, frmB's entry also shows that the run carries on after a
    // refusal.
    d.addin.unloadAtDisconnect("frmB", bLoaded);
    d.addin.unloadAtDisconnect("frmA", aLoaded);
    d.addin.unloadAtDisconnect("frmC", cLoaded);
    d.addin.unloadAtDisconnect("frmNeverMade", noWindow);
    d.addin.UnloadToolWindows();
    EXPECT_EQ(log, (std::vector<std::string>{"frmA", "frmB"}));
    EXPECT_TRUE(d.addin.window<Form>("frmA")->loaded()) << "it refused";
    EXPECT_FALSE(d.addin.window<Form>("frmB")->loaded());
    EXPECT_TRUE(d.addin.window<Form>("frmC")->loaded()) << "its feature does not mark it loaded";
}

} // namespace
} // namespace tk
