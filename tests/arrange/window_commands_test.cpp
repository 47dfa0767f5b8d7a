// The four arrangements on a simulated desktop: which counts each accepts,
// the boxes it shows otherwise, and Close All's one window per tick.

#include <gtest/gtest.h>

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "addin/shared_services.h"
#include "arrange/arrange_flows.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"
#include "support/case_table.h"

namespace tk {
namespace {

// An IDE window that closes itself on the control menu's Close, as the
// IDE's windows do, and counts the keystrokes it was sent.
class IdeLikeWindow : public Form {
public:
    IdeLikeWindow(Runtime& rt, std::string name, std::string caption, std::string cls)
        : Form(rt, std::move(name), std::move(caption), std::move(cls)) {}
    // Counts every delivery, the close or not, so a count of 0 shows that the window was sent
    // nothing at all. The strokes are compared in their described form: Alt with the minus key,
    // then C.
    void OnKeys(const std::vector<KeyStroke>& strokes) override {
        ++keysReceived;
        if (DescribeKeys(strokes) == "Alt+- C")
            Unload();
    }
    int keysReceived = 0;
};

struct Desk {
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{"/nonexistent", "/nonexistent"}};
    std::vector<std::unique_ptr<IdeLikeWindow>> windows;

    // The timer's window has to exist before a test asks for timerInterval, which goes straight
    // through addin.frmTimer. The work is registered because a tick whose action has none only
    // stops the timer.
    Desk() {
        PrepareCommand(addin); // the polling timer's window
        RegisterWindowWork(addin);
    }
    IdeLikeWindow& open(const std::string& cls, const std::string& caption) {
        windows.push_back(std::make_unique<IdeLikeWindow>(
            sim.runtime(), "w" + std::to_string(windows.size()), caption, cls));
        // A known starting rectangle, which the count tests compare against to tell whether a
        // window was moved.
        windows.back()->move(300, 300, 3000, 2000);
        windows.back()->Show();
        return *windows.back();
    }
    void openCodeWindows(int n) {
        for (int i = 0; i < n; ++i)
            open("VBCodeWin", "Module" + std::to_string(i) + " - Code");
    }
    // 0 means that the timer is stopped.
    int timerInterval() { return addin.frmTimer->timerTinkerly().interval(); }
    std::vector<ShownDialog> boxes() { return sim.user().messageBoxes(); }
};

enum class Arrangement { CascadeMenu, CascadeToolbar, TileVertical, TileHorizontal };

// Turns a table row's arrangement into the matching call. The cascade appears twice because its
// menu and toolbar forms differ in whether they accept a single window.
void Arrange(Desk& d, Arrangement a) {
    switch (a) {
    case Arrangement::CascadeMenu:
        CascadeWindows(d.addin, CascadeSource::Menu);
        break;
    case Arrangement::CascadeToolbar:
        CascadeWindows(d.addin, CascadeSource::Toolbar);
        break;
    case Arrangement::TileVertical:
        TileWindowsVertical(d.addin);
        break;
    case Arrangement::TileHorizontal:
        TileWindowsHorizontal(d.addin);
        break;
    }
}

// One arrangement tried on a number of open code windows. `refusal` and `title` are the text and
// title of the expected box, and both are null where the arrangement should go ahead.
struct CountCase {
    const char* name;
    Arrangement arrangement;
    int windows;
    const char* refusal; // nullptr: every window is moved
    const char* title;
};
TK_NAMED_ROW(CountCase)

class ArrangementCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ArrangementCounts, ArrangeOrRefuseWithoutMovingAnything) {
    const CountCase& c = GetParam();
    Desk d;
    d.openCodeWindows(c.windows);
    d.open("ToolsPalette", "Toolbox"); // not a code window: never moved
    Arrange(d, c.arrangement);
    int moved = 0;
    // A change to any edge counts as a move. The Toolbox is in this loop too, so moving it would
    // give one more than the number of code windows, or 1 where nothing should move.
    for (auto& w : d.windows)
        if (w->left() != 300 || w->top() != 300 || w->width() != 3000 || w->height() != 2000)
            ++moved;
    if (!c.refusal) {
        EXPECT_EQ(moved, c.windows);
        EXPECT_TRUE(d.boxes().empty());
        return;
    }
    EXPECT_EQ(moved, 0);
    // An ASSERT, because the lines after it index the first box and must not run without one.
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(d.boxes()[0].text, c.refusal);
    EXPECT_EQ(d.boxes()[0].style, 16);
    EXPECT_EQ(d.boxes()[0].title, c.title);
}

constexpr const char* kNone = "No Windows to Tile!";
constexpr const char* kNoneTitle = "No Open Code Windows";
constexpr const char* kOver15 = "Can't tile more than 15 windows!";
constexpr const char* kOver6 = "Can't tile more than 6 windows!";
constexpr const char* kTooMany = "Too Many Windows Open";

// The cases sit around the limits. Cascades accept 15 windows and refuse 16; tiling vertically
// accepts 6, and both tilings refuse 7. A single window is enough for the menu's cascade, while
// the toolbar's cascade and the vertical tiling answer it with the same box as for no windows.
INSTANTIATE_TEST_SUITE_P(
    Counts, ArrangementCounts,
    ::testing::Values(
        CountCase{"CascadeMenu0", Arrangement::CascadeMenu, 0, kNone, kNoneTitle},
        CountCase{"CascadeMenu1", Arrangement::CascadeMenu, 1, nullptr, nullptr},
        CountCase{"CascadeMenu15", Arrangement::CascadeMenu, 15, nullptr, nullptr},
        CountCase{"CascadeMenu16", Arrangement::CascadeMenu, 16, kOver15, kTooMany},
        CountCase{"CascadeToolbar1", Arrangement::CascadeToolbar, 1, kNone, kNoneTitle},
        CountCase{"CascadeToolbar2", Arrangement::CascadeToolbar, 2, nullptr, nullptr},
        CountCase{"CascadeToolbar16", Arrangement::CascadeToolbar, 16, kOver15, kTooMany},
        CountCase{"TileVertical1", Arrangement::TileVertical, 1, kNone, kNoneTitle},
        CountCase{"TileVertical2", Arrangement::TileVertical, 2, nullptr, nullptr},
        CountCase{"TileVertical6", Arrangement::TileVertical, 6, nullptr, nullptr},
        CountCase{"TileVertical7", Arrangement::TileVertical, 7, kOver6, kTooMany},
        CountCase{"TileHorizontal0", Arrangement::TileHorizontal, 0, kNone, kNoneTitle},
        CountCase{"TileHorizontal3", Arrangement::TileHorizontal, 3, nullptr, nullptr},
        CountCase{"TileHorizontal4", Arrangement::TileHorizontal, 4, nullptr, nullptr},
        CountCase{"TileHorizontal7", Arrangement::TileHorizontal, 7, kOver6, kTooMany}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(CascadeWindows, UsesTheScreenSizeInPixels) {
    Desk d;
    // A small screen and an unusual twip ratio, so that a size worked out in twips or from a fixed
    // screen would not give the pixel values below.
    d.sim.desktop.setScreenSize(640, 480);
    d.sim.desktop.setTwipsPerPixel(12, 12);
    d.openCodeWindows(2);
    CascadeWindows(d.addin, CascadeSource::Menu);
    // The topmost window is placed first, one step from (21, 48).
    PixelRect first = d.sim.desktop.GetWindowRect(d.windows[1]->hwnd());
    // The step is 21 across and 19 down: 21 + 21 gives 42 and 48 + 19 gives 67. The size is three
    // quarters of the screen's width, 480 of 640, and three fifths of its height, 288 of 480.
    EXPECT_EQ(first.left, 42);
    EXPECT_EQ(first.top, 67);
    EXPECT_EQ(first.right - first.left, 480);
    EXPECT_EQ(first.bottom - first.top, 288);
    EXPECT_EQ(d.sim.desktop.active(), d.windows[0].get()) << "the last placed gets the focus";
}

TEST(CloseAllWindows, NothingToCloseSaysSoWithTheProgramsTitle) {
    Desk d;
    d.open("Notepad", "Untitled - Notepad");
    CloseAllWindows(d.addin);
    ASSERT_EQ(d.boxes().size(), 1u);
    EXPECT_EQ(d.boxes()[0].text, "No Windows to Close!");
    EXPECT_EQ(d.boxes()[0].style, 0);
    EXPECT_EQ(d.boxes()[0].title, "Tinkerly");
    // Notepad does not belong to the IDE, so the list is empty and no run may be started: the
    // timer stays off.
    EXPECT_EQ(d.timerInterval(), 0);
}

TEST(CloseAllWindows, OneWindowPerTickTopmostFirstAndOnlyTheIdesOwn) {
    Desk d;
    // Each window opens on top of the last, so the order of closing is the reverse: code,
    // designer, properties. The designer has the class ThunderForm, as the timer's window does, so
    // the class alone cannot decide what is listed.
    IdeLikeWindow& notepad = d.open("Notepad", "Untitled - Notepad");
    IdeLikeWindow& properties = d.open("wndclass_pbrs", "Properties");
    IdeLikeWindow& designer = d.open("ThunderForm", "Form1");
    IdeLikeWindow& code = d.open("VBCodeWin", "Module1 - Code");
    d.addin.PendingAction = Pending::None;
    CloseAllWindows(d.addin);
    EXPECT_EQ(d.addin.WindowCount(), 3) << "the timer window TKTimer is not listed";
    EXPECT_EQ(d.addin.PendingAction, Pending::CloseNextWindow);
    EXPECT_EQ(d.timerInterval(), 100);
    // The first close is sent by the command itself and not by a tick; it waits in the queue until
    // the clock is advanced, even by 0.
    d.sim.clock().Advance(0); // the queued keystrokes arrive
    EXPECT_FALSE(code.loaded());
    EXPECT_TRUE(designer.loaded());
    // The designer must last through 99 of the 100 and go on the final one, which shows that the
    // next close waits for the tick.
    d.sim.clock().Advance(99);
    EXPECT_TRUE(designer.loaded());
    d.sim.clock().Advance(1);
    EXPECT_FALSE(designer.loaded());
    EXPECT_TRUE(properties.loaded());
    d.sim.clock().Advance(100);
    EXPECT_FALSE(properties.loaded());
    // The last window has gone, but the run does not know it yet. It takes one more tick, at 300,
    // to find the list used up, clear the action and stop the timer.
    EXPECT_EQ(d.addin.PendingAction, Pending::CloseNextWindow);
    d.sim.clock().Advance(100); // finds nothing left
    EXPECT_EQ(d.addin.PendingAction, Pending::None);
    EXPECT_EQ(d.timerInterval(), 0);
    EXPECT_TRUE(notepad.loaded());
    EXPECT_EQ(notepad.keysReceived, 0);
    EXPECT_TRUE(d.addin.frmTimer->loaded());
}

TEST(CloseAllWindows, AWindowGoneBeforeItsTurnIsPassedOver) {
    Desk d;
    // Opened in reverse of the closing order: `first` is on top and goes at once, `gone` would be
    // next and `later` last.
    IdeLikeWindow& later = d.open("VBCodeWin", "Module2 - Code");
    IdeLikeWindow& gone = d.open("PROJECT", "Project");
    IdeLikeWindow& first = d.open("VBCodeWin", "Module1 - Code");
    CloseAllWindows(d.addin);
    d.sim.clock().Advance(0);
    ASSERT_FALSE(first.loaded());
    // The window goes away after it was listed, so the list still holds its handle when the next
    // tick comes.
    gone.Unload();
    // Whatever is active now must not receive the close meant for the
    // window that went away.
    IdeLikeWindow& bystander =
        d.open("wndclass_desked_gsk", "Project1 - Microsoft Visual Basic [design]");
    // One tick has to skip the dead handle and close the window after it. The bystander was opened
    // after the list was made and lies on top, so keys sent without a check would have reached it.
    d.sim.clock().Advance(100);
    EXPECT_FALSE(later.loaded()) << "the next window closes on the same tick";
    EXPECT_TRUE(bystander.loaded());
    EXPECT_EQ(bystander.keysReceived, 0);
    d.sim.clock().Advance(100);
    EXPECT_EQ(d.addin.PendingAction, Pending::None);
    EXPECT_EQ(d.timerInterval(), 0);
}

TEST(CloseAllWindows, ATextCommandDuringTheRunEndsIt) {
    Desk d;
    IdeLikeWindow& second = d.open("VBCodeWin", "Module2 - Code");
    d.open("VBCodeWin", "Module1 - Code");
    int commented = 0;
    d.addin.deferredWork[Pending::Comment] = [&] { ++commented; };
    CloseAllWindows(d.addin);
    // Closing keeps its place in the same field, so storing another action replaces it. The timer
    // is already running, and its next tick finds the comment work instead of the next close.
    d.addin.PendingAction = Pending::Comment; // as a menu command stores it
    // Time for ten ticks of 100, yet the work runs once and the second window stays open: the
    // closing is dropped for good and not resumed afterwards.
    d.sim.clock().Advance(1000);
    EXPECT_EQ(commented, 1);
    EXPECT_TRUE(second.loaded());
}

} // namespace
} // namespace tk
