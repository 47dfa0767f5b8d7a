// The tool-tip window: which controls give a tip, where the tip goes near
// the screen's edges, and the timer's two rates.

#include <gtest/gtest.h>

#include "support/case_table.h"
#include "toolbar/frm_tool_tips.h"
#include "toolbar/tool_tip_text.h"
#include "toolbar_desk.h"

namespace tk {
namespace {

using test::ToolbarDesk;

// A Tinkerly tool window with a tagged button, an untagged one and a
// label lying over the tagged button.
class ToolWindow : public Form {
public:
    explicit ToolWindow(Runtime& rt) : Form(rt, "frmMsgBox", "") {}

protected:
    void Declare() override {
        ControlDecl tagged = Decl("pbTest", ControlKind::CommandButton, "Test", 0, 0, 1500, 450);
        tagged.tag = "TT:[Find Variable Definition]";
        add(tagged);
        ControlDecl plain =
            Decl("pbPlain", ControlKind::CommandButton, "Plain", 1500, 0, 1500, 450);
        plain.tag = "id 4";
        add(plain);
        add(Decl("lblOver", ControlKind::Label, "over", 0, 0, 750, 225));
    }
};

struct TipDesk : ToolbarDesk {
    ToolWindow* tool = nullptr;
    FrmToolTips* tips = nullptr;
    TipDesk() {
        auto w = std::make_unique<ToolWindow>(sim.runtime());
        tool = w.get();
        addin.windows["frmMsgBox"] = std::move(w);
        auto t = std::make_unique<FrmToolTips>(addin);
        tips = t.get();
        addin.windows["frmToolTips"] = std::move(t);
        tips->Load();
    }
    // Puts the tool window's corner at pixel (x, y).
    void placeTool(int x, int y) {
        tool->move(x * 15, y * 15, 3000, 450);
        tool->Show();
    }
    int rate() { return tips->ctl("Timer1").interval(); }
    std::string shown() {
        return tips->visible() ? tips->ctl("lblToolTips").caption() : std::string("(hidden)");
    }
};

struct EdgeCase {
    const char* name;
    int toolX, toolY; // the tool window's corner, pixels
    int pointerX, pointerY;
    int wantLeft, wantTop; // twips; -1: pulled back to the screen's edge
};
TK_NAMED_ROW(EdgeCase)

class TipPlace : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(TipPlace, NextToThePointerAndBackOnTheScreen) {
    const EdgeCase& c = GetParam();
    TipDesk d;
    d.placeTool(c.toolX, c.toolY);
    Form& before = *d.tool;
    d.pointAt(c.pointerX, c.pointerY);
    d.advance(1000);
    ASSERT_EQ(d.shown(), "  Find Variable Definition  ");
    // The tip is as large as the screen measures its text.
    TextExtent text = d.sim.screen.MeasureText("  Find Variable Definition  ", FontChoice{});
    struct {
        int width, height;
    } label{text.width * 15, text.height * 15};
    ASSERT_GT(label.width, 0);
    EXPECT_EQ(d.tips->width(), label.width);
    EXPECT_EQ(d.tips->height(), label.height);
    const int screenW = 1024 * 15, screenH = 768 * 15;
    EXPECT_EQ(d.tips->left(), c.wantLeft >= 0 ? c.wantLeft : screenW - label.width);
    // At the bottom the tip stays 60 pixels above the edge.
    EXPECT_EQ(d.tips->top(), c.wantTop >= 0 ? c.wantTop : screenH - (label.height + 60 * 15));
    EXPECT_EQ(d.desktop().active(), &before) << "the tip does not take the focus";
    EXPECT_EQ(d.rate(), FrmToolTips::kShowingInterval);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TipPlace,
    ::testing::Values(EdgeCase{"Middle", 400, 300, 410, 310, 420 * 15, 340 * 15},
                      EdgeCase{"RightEdge", 1000, 300, 1010, 310, -1, 340 * 15},
                      EdgeCase{"BottomEdge", 400, 740, 410, 750, 420 * 15, -1},
                      EdgeCase{"Corner", 1000, 740, 1010, 750, -1, -1}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST(ToolTips, OnlyWindowedControlsOfTinkerlyWindowsAreFound) {
    TipDesk d;
    d.placeTool(100, 100);
    EXPECT_TRUE(d.tips->FindTipControl(d.tool->ctl("pbPlain").hwnd()));
    EXPECT_EQ(d.tips->tipControl(), &d.tool->ctl("pbPlain"));
    // Labels, timers and images have handle 0: no window matches them.
    EXPECT_FALSE(d.tips->FindTipControl(0));
    EXPECT_FALSE(d.tips->FindTipControl(d.tool->hwnd()));
    // A window of another program (here with a tagged button) is not searched.
    ToolWindow stranger(d.sim.runtime());
    stranger.Load();
    EXPECT_FALSE(d.tips->FindTipControl(stranger.ctl("pbTest").hwnd()));
}

TEST(ToolTips, FollowsThePointerFromButtonToButtonAndHidesOffThem) {
    TipDesk d;
    d.placeTool(100, 100);
    d.pointAt(105, 105); // on the label, which lies over the tagged button
    d.advance(999);
    EXPECT_EQ(d.shown(), "(hidden)");
    EXPECT_EQ(d.rate(), FrmToolTips::kIdleInterval);
    d.advance(1);
    EXPECT_EQ(d.shown(), "  Find Variable Definition  ");
    d.pointAt(210, 105); // the untagged button
    d.advance(5);
    EXPECT_EQ(d.shown(), "(hidden)");
    EXPECT_EQ(d.rate(), FrmToolTips::kIdleInterval);
    d.pointAt(105, 110);
    d.advance(1000);
    EXPECT_EQ(d.shown(), "  Find Variable Definition  ");
    // Staying on the same window leaves the tip where it is.
    int left = d.tips->left();
    d.pointAt(150, 110);
    d.advance(50);
    EXPECT_EQ(d.tips->left(), left);
    d.pointAt(5, 5); // the empty desktop
    d.advance(5);
    EXPECT_EQ(d.shown(), "(hidden)");
}

} // namespace
} // namespace tk
