// The Appearance commands over a designer's selection: which controls are
// measured and moved, which properties are passed over, and that nothing
// happens without a project, a designer or a selection.

#include <gtest/gtest.h>

#include <deque>

#include "addin/addin.h"
#include "fake_host.h"
#include "layout/layout_flows.h"
#include "platform/sim/sim_platform.h"
#include "support/case_table.h"

namespace tk {
namespace {

// Values are kept as text, the form in which the host passes them. The order of the items matters
// where whole lists are compared.
fake::Values Box(int left, int top, int width, int height) {
    return {{{"Left", std::to_string(left)},
             {"Top", std::to_string(top)},
             {"Width", std::to_string(width)},
             {"Height", std::to_string(height)}},
            {}};
}

// A line has end points but no Left, Top, Width or Height; a timer has a
// place on the form but no size; neither has a font.
fake::Values LineShape() {
    return {{{"X1", "0"}, {"Y1", "0"}, {"X2", "500"}, {"Y2", "500"}}, {}};
}
fake::Values TimerControl() {
    return {{{"Left", "4800"}, {"Top", "3600"}, {"Interval", "500"}}, {}};
}

// Wires the chain a command follows from the add-in to the selection; a test breaks it by nulling
// one link. The sim is declared before addin because addin is built from its runtime. Controls sit
// in a deque since adding at the end leaves existing elements in place, which both the references
// from add and each Control's own collections need.
struct Designer {
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{"/nonexistent", "/nonexistent"}};
    fake::Application app;
    fake::Project project;
    fake::Form form;
    std::deque<fake::Control> controls;

    Designer() {
        addin.VBInstance = &app;
        app.activeProject = &project;
        project.activeForm = &form;
    }
    fake::Control& add(std::string name, fake::Values values,
                       std::optional<fake::Values> font = std::nullopt) {
        return controls.emplace_back(std::move(name), std::move(values), std::move(font));
    }
    // Replaces the whole selection, and the order given is the order a command sees. Adding a
    // control does not select it.
    void select(std::vector<fake::Control*> picked) { form.selection.controls = std::move(picked); }
    // Every control's properties, to show what a command did not touch.
    std::string snapshot() {
        std::string s;
        for (auto& c : controls) {
            s += c.name + ":";
            for (auto& [n, v] : c.values.items)
                s += " " + n + "=" + v;
            if (c.font)
                for (auto& [n, v] : c.font->items)
                    s += " Font." + n + "=" + v;
            s += "\n";
        }
        return s;
    }
};

struct AlignCase {
    const char* name;
    const char* mainProp;
    const char* shiftProp;
    std::string a, b, c; // the edge property of A, B and C afterwards
};
TK_NAMED_ROW(AlignCase)

class AlignLines : public ::testing::TestWithParam<AlignCase> {};

// The line is picked between measured controls, so an error raised for its missing properties must
// not end the loop before A and B are reached. The other axis is compared as joined text to show
// that it stayed as it was.
TEST_P(AlignLines, MovesMeasuredControlsOntoTheCommonEdgeAndPassesOverTheLine) {
    const AlignCase& t = GetParam();
    Designer d;
    auto& a = d.add("A", Box(120, 500, 1000, 300));
    auto& b = d.add("B", Box(500, 200, 300, 600));
    auto& line = d.add("linRule", LineShape());
    auto& c = d.add("C", Box(900, 50, 100, 100));
    const std::string other = std::string(t.mainProp) == "Left" ? "Top" : "Left";
    const std::string before = a.get(other) + b.get(other) + c.get(other);
    d.select({&c, &line, &a, &b});

    AlignSelectedControls(d.addin, t.mainProp, t.shiftProp);

    EXPECT_EQ(a.get(t.mainProp), t.a);
    EXPECT_EQ(b.get(t.mainProp), t.b);
    EXPECT_EQ(c.get(t.mainProp), t.c);
    EXPECT_EQ(a.get(other) + b.get(other) + c.get(other), before);
    EXPECT_EQ(line.values.items, LineShape().items);
}

// Right: the far edges are 1120, 800 and 1000, so all move to 1120, giving B 1120 - 300 = 820 and
// C 1120 - 100 = 1020. Bottom: they are 800, 800 and 150, so just C moves, to 800 - 100 = 700.
INSTANTIATE_TEST_SUITE_P(
    Lines, AlignLines,
    ::testing::Values(AlignCase{"Left", "Left", "", "120", "120", "120"},
                      AlignCase{"Right", "Left", "Width", "120", "820", "1020"},
                      AlignCase{"Top", "Top", "", "50", "50", "50"},
                      AlignCase{"Bottom", "Top", "Height", "500", "200", "700"}));

// One snapshot serves as the baseline for every step, as no step may change anything. From the
// third step on, two movable controls are selected, so what holds them still is the broken link,
// taken ever further up the chain.
TEST(AlignSelectedControls, NothingMovesWithoutTwoControlsOfAnActiveDesigner) {
    Designer d;
    auto& a = d.add("A", Box(120, 500, 1000, 300));
    auto& b = d.add("B", Box(500, 200, 300, 600));
    const std::string before = d.snapshot();
    auto allLines = [&] {
        for (auto [main, shift] :
             {std::pair{"Left", ""}, {"Left", "Width"}, {"Top", ""}, {"Top", "Height"}})
            AlignSelectedControls(d.addin, main, shift);
    };

    d.select({&b});
    allLines();
    EXPECT_EQ(d.snapshot(), before) << "one control";

    d.select({});
    allLines();
    EXPECT_EQ(d.snapshot(), before) << "none selected";

    d.select({&a, &b});
    d.project.activeForm = nullptr;
    allLines();
    EXPECT_EQ(d.snapshot(), before) << "no active designer";

    d.app.activeProject = nullptr;
    allLines();
    EXPECT_EQ(d.snapshot(), before) << "no project";

    d.addin.VBInstance = nullptr;
    allLines();
    EXPECT_EQ(d.snapshot(), before) << "not connected";
}

// Odd's text is no number, so it is left out of the measuring; counted as 0 it would drag the
// others to 0. Fixed supplies the smallest edge, 300, though it cannot be written. Its own target
// is also 300, so the proof that a refused write does no harm is that A and B, which come later,
// still arrive there.
TEST(AlignSelectedControls, AControlThatCannotBeReadOrSetDoesNotStopTheOthers) {
    Designer d;
    auto& odd = d.add("Odd", {{{"Left", "abc"}, {"Top", "0"}}, {}});
    auto& fixed = d.add("Fixed", {{{"Left", "300"}, {"Top", "0"}}, {"Left"}});
    auto& a = d.add("A", Box(900, 0, 10, 10));
    auto& b = d.add("B", Box(600, 0, 10, 10));
    d.select({&odd, &fixed, &a, &b});
    AlignSelectedControls(d.addin, "Left", "");
    EXPECT_EQ(odd.get("Left"), "abc");
    EXPECT_EQ(fixed.get("Left"), "300"); // measured, read-only
    EXPECT_EQ(a.get("Left"), "300");
    EXPECT_EQ(b.get("Left"), "300");
}

struct SizeCase {
    int flags;
    std::string width, height; // of B afterwards
};

TEST(SizeSelectedControls, TheFirstControlsSizeGoesToTheOthersItHas) {
    // A is the reference at 1000 by 250 and B starts at 300 by 600, so each flag value leaves a
    // different pair. The designer is built anew for each row because the previous one has resized
    // B. The line and timer stand before B, which is still reached, and they gain no Width or
    // Height.
    for (const SizeCase& t : {SizeCase{1, "1000", "600"}, SizeCase{2, "300", "250"},
                              SizeCase{3, "1000", "250"}, SizeCase{0, "300", "600"}}) {
        Designer d;
        auto& a = d.add("A", Box(120, 500, 1000, 250));
        auto& line = d.add("linRule", LineShape());
        auto& timer = d.add("tmrPoll", TimerControl());
        auto& b = d.add("B", Box(500, 200, 300, 600));
        d.select({&a, &line, &timer, &b});
        SizeSelectedControls(d.addin, t.flags);
        EXPECT_EQ(b.get("Width"), t.width) << t.flags;
        EXPECT_EQ(b.get("Height"), t.height) << t.flags;
        EXPECT_EQ(b.get("Left") + "," + b.get("Top"), "500,200") << t.flags;
        EXPECT_EQ(a.get("Width") + "," + a.get("Height"), "1000,250") << t.flags;
        EXPECT_EQ(line.values.items, LineShape().items) << t.flags;
        EXPECT_EQ(timer.values.items, TimerControl().items) << t.flags;
    }
}

// The timer is picked first and has no size to give. A must not step in as the reference, or B
// would become 1000 by 250.
TEST(SizeSelectedControls, AReferenceWithoutASizeGivesNone) {
    Designer d;
    auto& timer = d.add("tmrPoll", TimerControl());
    d.add("A", Box(120, 500, 1000, 250));
    d.add("B", Box(500, 200, 300, 600));
    d.select({&timer, &d.controls[1], &d.controls[2]});
    const std::string before = d.snapshot();
    SizeSelectedControls(d.addin, 3);
    EXPECT_EQ(d.snapshot(), before);
}

// The gap runs from the line's record at 0 to A at 100, so B goes to 100 + 300 + 100 = 500 and C
// to 500 + 300 + 100 = 900. Without that record the gap would be 200. Twin's record is refused as
// a duplicate of C's, but the lookup by old Top 2000 serves both controls.
TEST(SpaceSelectedControls, ARecordOfZerosForALineTakesPartButTheLineNeverMoves) {
    Designer d;
    auto& c = d.add("C", Box(3000, 2000, 600, 300));
    auto& twin = d.add("Twin", Box(3720, 2000, 600, 300));
    auto& line = d.add("linRule", LineShape());
    auto& b = d.add("B", Box(1680, 600, 900, 300));
    auto& a = d.add("A", Box(240, 100, 1200, 300));
    d.select({&c, &twin, &line, &b, &a});
    SpaceSelectedControls(d.addin, SpacerAxis::Vertical);
    // Records at 0 (the line, height 0), 100, 600, 2000: the gap is 100.
    EXPECT_EQ(a.get("Top"), "100");
    EXPECT_EQ(b.get("Top"), "500");
    EXPECT_EQ(c.get("Top"), "900");
    EXPECT_EQ(twin.get("Top"), "900"); // shared C's Top, so moves with it
    EXPECT_EQ(c.get("Left") + "," + twin.get("Left"), "3000,3720");
    EXPECT_EQ(line.values.items, LineShape().items);
}

TEST(SpaceSelectedControls, APositionBeyondAnIntegerCountsAsZeroAndIsNotMoved) {
    Designer d;
    auto& far = d.add("Far", Box(0, 40000, 100, 300));
    auto& a = d.add("A", Box(0, 100, 100, 300));
    auto& b = d.add("B", Box(0, 600, 100, 300));
    auto& c = d.add("C", Box(0, 2000, 100, 300));
    d.select({&a, &b, &c, &far});
    SpaceSelectedControls(d.addin, SpacerAxis::Vertical);
    // Records at 0 (height 300), 100, 600, 2000: the gap is -200.
    EXPECT_EQ(far.get("Top"), "40000");
    EXPECT_EQ(a.get("Top"), "100");
    EXPECT_EQ(b.get("Top"), "200");
    EXPECT_EQ(c.get("Top"), "300");
}

// The frame is picked third yet anchors the row, since order comes from Left and not from the
// selection. Cancel and OK share Top 2160, so keying by Top would merge their records.
TEST(SpaceSelectedControls, HorizontalSpacesByLeftAndWidthAndLeavesTopsAlone) {
    Designer d;
    auto& cancel = d.add("cmdCancel", Box(3120, 2160, 1215, 495));
    auto& ok = d.add("cmdOK", Box(1800, 2160, 1215, 495));
    auto& frame = d.add("fraSave", Box(120, 120, 4215, 1575));
    auto& timer = d.add("tmrPoll", TimerControl());
    d.select({&cancel, &ok, &frame, &timer});
    SpaceSelectedControls(d.addin, SpacerAxis::Horizontal);
    // Lefts 120 (width 4215), 1800, 3120, 4800: gap -2535; the timer, whose
    // width reads as 0, follows Cancel at 480 + 1215 - 2535.
    EXPECT_EQ(frame.get("Left"), "120");
    EXPECT_EQ(ok.get("Left"), "1800");
    EXPECT_EQ(cancel.get("Left"), "480");
    EXPECT_EQ(timer.get("Left"), "-840");
    EXPECT_EQ(cancel.get("Top") + "," + ok.get("Top") + "," + timer.get("Top"), "2160,2160,3600");
}

TEST(SpaceSelectedControls, OneControlOrNoneChangesNothing) {
    Designer d;
    auto& a = d.add("A", Box(240, 100, 1200, 300));
    const std::string before = d.snapshot();
    // The same designer serves both rounds, which works because neither may alter it.
    for (auto picked : {std::vector<fake::Control*>{&a}, std::vector<fake::Control*>{}}) {
        d.select(picked);
        SpaceSelectedControls(d.addin, SpacerAxis::Vertical);
        SpaceSelectedControls(d.addin, SpacerAxis::Horizontal);
        EXPECT_EQ(d.snapshot(), before);
    }
}

// Each property starts at the opposite of what the command sets. The button reads "-" for
// BackStyle, so a missing property is passed over and not created. On the locked label the refused
// Appearance does not keep BackStyle, on the same control, from being set.
TEST(AppearSelectedControls, SetsEachPropertyTheControlHas) {
    Designer d;
    auto& label =
        d.add("lblStatus", {{{"Appearance", "0"}, {"BackStyle", "1"}, {"Caption", "Ready"}}, {}});
    auto& button = d.add("cmdSave", {{{"Appearance", "0"}, {"Caption", "&Save"}}, {}});
    auto& timer = d.add("tmrPoll", TimerControl());
    auto& locked = d.add("lblLocked", {{{"Appearance", "0"}, {"BackStyle", "1"}}, {"Appearance"}});
    d.select({&timer, &label, &button, &locked});
    AppearSelectedControls(d.addin);
    EXPECT_EQ(label.get("Appearance") + "/" + label.get("BackStyle"), "1/0");
    EXPECT_EQ(button.get("Appearance") + "/" + button.get("BackStyle"), "1/-");
    EXPECT_EQ(locked.get("Appearance") + "/" + locked.get("BackStyle"), "0/0");
    EXPECT_EQ(timer.values.items, TimerControl().items);
    EXPECT_EQ(label.get("Caption"), "Ready");
}

// Bold belongs to the font's own values, reached through the members of "Font"; the timer has no
// such property and is passed over. The button is already "False" and must stay so, which a
// command that toggled Bold would fail.
TEST(FontRegularSelectedControls, TurnsBoldOffAndLeavesTheRestOfTheFont) {
    Designer d;
    auto& timer = d.add("tmrPoll", TimerControl());
    auto& label =
        d.add("lblTitle", {{{"Caption", "Title"}}, {}},
              fake::Values{
                  {{"Name", "Arial"}, {"Size", "12"}, {"Bold", "True"}, {"Italic", "True"}}, {}});
    auto& button = d.add("cmdGo", {{{"Caption", "Go"}}, {}},
                         fake::Values{{{"Name", "MS Sans Serif"}, {"Bold", "False"}}, {}});
    d.select({&timer, &label, &button});
    FontRegularSelectedControls(d.addin);
    EXPECT_EQ(label.fontMember("Bold"), "False");
    EXPECT_EQ(label.fontMember("Name") + "," + label.fontMember("Size") + "," +
                  label.fontMember("Italic"),
              "Arial,12,True");
    EXPECT_EQ(button.fontMember("Bold"), "False");
    EXPECT_EQ(timer.values.items, TimerControl().items);
}

} // namespace
} // namespace tk
