// The run time on the simulated backend: timers on the virtual clock,
// keystroke delivery, modal forms answered by the scripted user, and the
// desktop's z-order and activation.

#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <functional>

#include "platform/form.h"
#include "platform/keys.h"
#include "platform/sim/sim_platform.h"
#include "text/basic_error.h"

namespace tk {
namespace {

// One timer and a record of keys. By default the timer stops itself on its first tick; clearing
// `stopOnTick` lets it run on.
class TickForm : public Form {
public:
    explicit TickForm(Runtime& rt) : Form(rt, "frmTick", "Ticker") {}
    int ticks = 0;
    std::vector<std::string> keys;
    bool stopOnTick = true;

protected:
    void Declare() override {
        add(Decl("tmr", ControlKind::Timer));
        on("tmr", Event::Timer, [this](Control& c, EventArgs&) {
            ++ticks;
            if (stopOnTick)
                c.setInterval(0);
        });
    }
    void OnKeys(const std::vector<KeyStroke>& strokes) override {
        keys.push_back(DescribeKeys(strokes));
    }
};

TEST(VirtualClock, TimerTicksOnlyWhenTheClockPassesItOncePerStart) {
    SimPlatform sim;
    TickForm form(sim.runtime());
    form.Load();
    Control& tmr = form.ctl("tmr");
    tmr.setInterval(500);
    sim.clock().Advance(499);
    EXPECT_EQ(form.ticks, 0);
    // 499 + 1 reaches the 500 exactly: a timer is due at its interval, not after it.
    sim.clock().Advance(1);
    EXPECT_EQ(form.ticks, 1);
    sim.clock().Advance(5000);
    EXPECT_EQ(form.ticks, 1) << "the tick stopped the timer";
    tmr.setInterval(100);
    // The clock stands at 5500 here. Had the first start survived, a tick would come at 5600; the
    // restart puts it at 6000, after the advances of 400 and 100.
    tmr.setInterval(500); // a restart moves the due time
    sim.clock().Advance(400);
    EXPECT_EQ(form.ticks, 1);
    sim.clock().Advance(100);
    EXPECT_EQ(form.ticks, 2);
}

TEST(VirtualClock, RunningTimerTicksEachIntervalAndStopsWhenUnloaded) {
    SimPlatform sim;
    TickForm form(sim.runtime());
    form.stopOnTick = false;
    form.Load();
    form.ctl("tmr").setInterval(100);
    // One advance can hold several ticks: 350 passes 100, 200 and 300.
    sim.clock().Advance(350);
    EXPECT_EQ(form.ticks, 3);
    form.Unload();
    // Checks that unloading takes the timer off the clock, so time passing later cannot call into
    // an unloaded form.
    sim.clock().Advance(1000);
    EXPECT_EQ(form.ticks, 3);
    EXPECT_EQ(sim.clock().armedCount(), 0);
}

TEST(SendKeys, QueuedUntilMessagesAreProcessedUnlessWaiting) {
    SimPlatform sim;
    TickForm form(sim.runtime());
    form.Show();
    sim.runtime().SendKeys("%(E)C");
    EXPECT_TRUE(form.keys.empty());
    sim.runtime().DoEvents();
    ASSERT_EQ(form.keys.size(), 1u);
    EXPECT_EQ(form.keys[0], "Alt+E C");
    // Shift and Ctrl both apply to the group. The description names Ctrl first whatever the order
    // in the string. Passing true delivers the keys at once, without DoEvents.
    sim.runtime().SendKeys("+^({F2})", true);
    ASSERT_EQ(form.keys.size(), 2u);
    EXPECT_EQ(form.keys[1], "Ctrl+Shift+F2");
}

TEST(SendKeys, MalformedSequenceRaisesFiveAndSendsNothing) {
    SimPlatform sim;
    TickForm form(sim.runtime());
    form.Show();
    try {
        // The parenthesis is never closed. The whole string has to be parsed before any key goes
        // out, or the Alt+E in front of the error would arrive.
        sim.runtime().SendKeys("%(E", true);
        FAIL() << "no error";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    // Flushes the queue, to show that nothing was left in it either.
    sim.runtime().DoEvents();
    EXPECT_TRUE(form.keys.empty());
}

// The answer is read from the text box in the Click handler, before Hide ends the modal showing,
// so it is ready when Show(true) returns.
class AskForm : public Form {
public:
    explicit AskForm(Runtime& rt) : Form(rt, "frmAsk", "Question") {}
    std::string answer;

protected:
    void Declare() override {
        add(Decl("txtName", ControlKind::TextBox, "", 120, 120, 2000, 300));
        add(Decl("pbOK", ControlKind::CommandButton, "OK", 120, 600, 1000, 400));
        on("pbOK", Event::Click, [this](Control&, EventArgs&) {
            answer = ctl("txtName").text();
            Hide();
        });
    }
};

TEST(ModalForms, ShowReturnsAfterTheScriptedUserClosesIt) {
    SimPlatform sim;
    AskForm form(sim.runtime());
    int steps = 0;
    // Plays the user while Show(true) waits, so it must be set before that call. It returns false
    // for a form it does not know and true once it has acted.
    sim.user().setModalDriver([&](Form& f) {
        ++steps;
        if (f.name() != "frmAsk")
            return false;
        f.UserType(f.ctl("txtName"), "Ada");
        f.UserClick(f.ctl("pbOK"));
        return true;
    });
    form.Show(true);
    EXPECT_EQ(form.answer, "Ada");
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(form.visible());
}

TEST(ModalForms, NobodyToAnswerIsAnErrorNotAHang) {
    SimPlatform sim;
    AskForm form(sim.runtime());
    // With no driver set, nobody could ever close the form. The simulated backend throws instead
    // of blocking the test run.
    EXPECT_THROW(form.Show(true), UnansweredModal);
}

TEST(ScriptedUser, AnswersInOrderThenDefaultsAndLogsEveryBox) {
    SimPlatform sim;
    Dialogs& d = sim.runtime().dialogs();
    // Queues one answer, which the first box uses up; later boxes fall back to their first button.
    sim.user().answerMsgBox(answer::No);
    // 35 is 3 for the Yes/No/Cancel buttons plus 32 for the question icon. The 64 further down is
    // an icon alone, which leaves just OK.
    EXPECT_EQ(d.MsgBox("Sure?", 35, "Confirm"), answer::No);
    EXPECT_EQ(d.MsgBox("Sure?", 35, "Confirm"), answer::Yes) << "first button of Yes/No/Cancel";
    EXPECT_EQ(d.MsgBox("Done", 64, "Info"), answer::OK);
    // No value stands for a cancelled box: the result is an empty string, not the offered default.
    sim.user().answerInputBox(std::nullopt);
    EXPECT_EQ(d.InputBox("Name?", "Form Name", "frmClone"), "");
    auto boxes = sim.user().messageBoxes();
    // Only message boxes are in this list; the input box is not counted.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Sure?");
    EXPECT_EQ(boxes[0].style, 35);
    EXPECT_EQ(boxes[0].title, "Confirm");
}

TEST(Desktop, ActivationByCaptionAndTopmostWindowsStayOnTop) {
    SimPlatform sim;
    Desktop& desk = sim.desktop;
    AskForm a(sim.runtime());
    TickForm b(sim.runtime());
    a.Show();
    b.Show();
    EXPECT_EQ(desk.windows().front(), &b);
    desk.AppActivate("Quest"); // a caption that begins with the text
    EXPECT_EQ(desk.active(), &a);
    EXPECT_EQ(desk.windows().front(), &a);
    // Raises the window to the topmost group without activating it, so the form activated before
    // stays the active one.
    desk.SetWindowPos(b.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    desk.AppActivate("Question");
    EXPECT_EQ(desk.windows().front(), &b) << "a topmost window stays above an activated one";
    EXPECT_EQ(desk.active(), &a);
    // A caption that matches no window is an error for the caller, not a silent no-op.
    EXPECT_THROW(desk.AppActivate("Nothing like it"), BasicError);
    EXPECT_EQ(desk.GetClassName(a.hwnd()), "ThunderForm");
    // The topmost window comes first and the active one right after it, so z-order and activation
    // are separate things.
    EXPECT_EQ(desk.GetWindow(desk.GetWindow(0, GW_HWNDFIRST), GW_HWNDNEXT), a.hwnd());
}

TEST(Controls, OptionButtonsInOneContainerExcludeEachOther) {
    class Options : public Form {
    public:
        explicit Options(Runtime& rt) : Form(rt, "frmOpt", "Options") {}
        int clicks = 0;

    protected:
        void Declare() override {
            add(Decl("fra", ControlKind::Frame));
            for (const char* n : {"rbA", "rbB"}) {
                ControlDecl d = Decl(n, ControlKind::OptionButton);
                d.container = "fra";
                add(d);
                on(n, Event::Click, [this](Control&, EventArgs&) { ++clicks; });
            }
            add(Decl("rbOutside", ControlKind::OptionButton));
        }
    };
    SimPlatform sim;
    Options f(sim.runtime());
    f.Load();
    // Clicked first, so that the later clicks inside the frame have the chance to switch it off
    // wrongly.
    f.UserClick(f.ctl("rbOutside"));
    f.UserClick(f.ctl("rbA"));
    f.UserClick(f.ctl("rbB"));
    EXPECT_EQ(f.ctl("rbA").value(), 0);
    EXPECT_EQ(f.ctl("rbB").value(), 1);
    EXPECT_EQ(f.ctl("rbOutside").value(), 1) << "another container is not affected";
    // One click each for rbA and rbB. rbA raises none when rbB switches it off, and rbOutside has
    // no handler.
    EXPECT_EQ(f.clicks, 2);
}

// A dialog with an OK (default) and a Cancel (cancel) button inside a frame.
class OkCancelForm : public Form {
public:
    explicit OkCancelForm(Runtime& rt) : Form(rt, "frmAsk", "Ask") {}
    std::vector<std::string> clicks;

protected:
    void Declare() override {
        add(Decl("Frame1", ControlKind::Frame, "", 0, 0, 3000, 2000));
        ControlDecl ok = Decl("cmdOK", ControlKind::CommandButton, "OK", 120, 120, 1200, 360);
        ok.isDefault = true;
        // Inside the frame, so a test can put the default button out of the user's reach by hiding
        // Frame1 without touching the button.
        ok.container = "Frame1";
        add(ok);
        ControlDecl cancel =
            Decl("cmdCancel", ControlKind::CommandButton, "Cancel", 120, 600, 1200, 360);
        cancel.cancel = true;
        add(cancel);
        add(Decl("cmdOther", ControlKind::CommandButton, "Other", 120, 1080, 1200, 360));
        for (const char* name : {"cmdOK", "cmdCancel", "cmdOther"})
            on(name, Event::Click, [this](Control& c, EventArgs&) { clicks.push_back(c.name()); });
    }
};

TEST(DefaultAndCancel, EnterAndEscClickTheirButtonsUnlessTheyCannotBeClicked) {
    struct Case {
        const char* name;
        int key;
        std::function<void(Form&)> arrange;
        std::vector<std::string> clicks;
    };
    // The keys are codes: 13 is Enter, 27 is Esc and 32 is the space bar.
    std::vector<Case> cases = {
        {"EnterClicksTheDefault", 13, [](Form&) {}, {"cmdOK"}},
        {"EscClicksTheCancel", 27, [](Form&) {}, {"cmdCancel"}},
        {"OtherKeysClickNothing", 32, [](Form&) {}, {}},
        {"ADisabledDefaultIsNotClicked", 13, [](Form& f) { f.ctl("cmdOK").setEnabled(false); }, {}},
        {"NorOneInAHiddenFrame", 13, [](Form& f) { f.ctl("Frame1").setVisible(false); }, {}},
        {"MovingTheDefaultTakesItFromTheOther",
         13,
         [](Form& f) { f.ctl("cmdOther").setDefault(true); },
         {"cmdOther"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimPlatform sim;
        OkCancelForm form(sim.runtime());
        form.Show();
        // Runs after Show, so the change has to take effect on a form that is already open.
        c.arrange(form);
        // UserKey reports whether a button took the key, which must agree with whether a click was
        // recorded.
        EXPECT_EQ(form.UserKey(c.key), !c.clicks.empty());
        EXPECT_EQ(form.clicks, c.clicks);
    }
}

TEST(DefaultAndCancel, SentEnterAndEscReachTheButtons) {
    SimPlatform sim;
    OkCancelForm form(sim.runtime());
    form.Show();
    // The tilde is the short form of {ENTER}.
    sim.runtime().SendKeys("~{ESC}", true);
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"cmdOK", "cmdCancel"}));
    sim.runtime().SendKeys("^{ENTER}", true);
    EXPECT_EQ(form.clicks.size(), 2u) << "Ctrl+Enter is not Enter";
}

TEST(AutoSize, ALabelFollowsItsCaptionAndFont) {
    SimPlatform sim;
    Form form(sim.runtime(), "frmLabel", "Label");
    form.Load();
    // Declared with no size at all, so whatever width and height it has later come from AutoSize.
    ControlDecl d = Decl("lbl", ControlKind::Label, "", 0, 0, 0, 0);
    d.autoSize = true;
    Control& label = form.add(d);
    label.setCaption("Short");
    const int shortWidth = label.width();
    TextExtent measured = sim.screen.MeasureText("Short", label.font());
    // Text is measured in pixels and controls are sized in twips, hence the factor.
    EXPECT_EQ(shortWidth, measured.width * sim.desktop.twipsPerPixelX());
    EXPECT_EQ(label.height(), measured.height * sim.desktop.twipsPerPixelY());
    label.setCaption("A much longer caption");
    EXPECT_GT(label.width(), shortWidth);
    const int normal = label.width();
    label.font().size = 12;
    // Changing a field of the font in place goes unnoticed by the control; this call makes it
    // measure its caption again.
    label.fontChanged();
    EXPECT_GT(label.width(), normal);
    ControlDecl fixed = Decl("lblFixed", ControlKind::Label, "", 0, 0, 600, 255);
    Control& plain = form.add(fixed);
    plain.setCaption("A much longer caption");
    EXPECT_EQ(plain.width(), 600) << "without AutoSize the label keeps its size";
}

TEST(CurrentDirectory, FileListsWithoutAPathShowTheRunTimesCurrentDirectory) {
    test::TempDir dir;
    test::PutFile(dir / "Notes.bas", "Option Explicit\r\n");
    SimPlatform sim;
    // Set before the list is added, since the list has no path of its own and takes this
    // directory.
    sim.runtime().setCurrentDirectory(dir.path());
    Form form(sim.runtime(), "frmFiles", "Files");
    form.Load();
    Control& files = form.add(Decl("filList", ControlKind::FileList));
    EXPECT_EQ(files.items(), (std::vector<std::string>{"Notes.bas"}));
}

} // namespace
} // namespace tk
