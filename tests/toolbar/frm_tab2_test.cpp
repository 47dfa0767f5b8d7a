// The toolbar window: its buttons, where it loads, staying on top, and what
// it saves when it unloads.

#include <gtest/gtest.h>

#include <set>

#include "support/case_table.h"
#include "toolbar/frm_tab2.h"
#include "toolbar/toolbar_flows.h"
#include "toolbar_desk.h"

namespace tk {
namespace {

using test::ToolbarDesk;

TEST(Toolbar, SixteenButtonsInOrderWithTheirTags) {
    ToolbarDesk d;
    ShowToolbarWindow(d.addin);
    // The order matters as well as the pairs, since a button's index fixes its place on the bar.
    // Some tags differ from what the control's name suggests, such as "TT:[Move]" on
    // tbPrintOrient, so the two are compared separately.
    const std::pair<const char*, const char*> want[] = {
        {"tbComment", "TT:[Comment]"},
        {"tbUncomment", "TT:[UnComment]"},
        {"tbIndent", "TT:[Indent]"},
        {"tbCloseWindows", "TT:[Close All Windows]"},
        {"tbTileVertical", "TT:[TileVertical]"},
        {"tbTileHorizontal", "TT:[Tile Horizontal]"},
        {"tbCascade", "TT:[Cascade Windows]"},
        {"tbLastPosition", "TT:[Previous Function]"},
        {"tbPrintOrient", "TT:[Move]"},
        {"tbMinimize", "TT:[Toolbar Options]"},
        {"tbFindDefinition", "TT:[Find Variable Definition]"},
        {"tbFindModifiers", "TT:[Find Modifiers]"},
        {"tbOptions", "TT:[Options]"},
        {"tbToolbox", "TT:[Toolbox]"},
        {"tbDebugWindow", "TT:[Debug Window]"},
        {"SSCommand2", "TT:[Clear Debug Window]"},
    };
    const auto& controls = Toolbar(d.addin).controls();
    // Stops the test on a mismatch, because the loop indexes the table by the control's position
    // and would run past its end if there were more controls.
    ASSERT_EQ(controls.size(), std::size(want));
    std::set<std::string> pictures;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& c = *controls[i];
        SCOPED_TRACE(c.name());
        EXPECT_EQ(c.name(), want[i].first);
        EXPECT_EQ(c.tag(), want[i].second);
        EXPECT_EQ(c.kind(), ControlKind::CommandButton);
        // Buttons stand edge to edge, 330 wide. All sixteen take 5280, the extended width expected
        // in the load table below; the first ten, up to tbMinimize, take 3300, the shortened
        // width.
        EXPECT_EQ(c.left(), static_cast<int>(i) * 330);
        EXPECT_EQ(c.top(), 0);
        EXPECT_EQ(c.width(), 330);
        EXPECT_EQ(c.height(), 330);
        EXPECT_FALSE(c.caption().empty());
        EXPECT_LE(c.caption().size(), 2u);
        pictures.insert(c.picture());
    }
    EXPECT_EQ(pictures.size(), controls.size()) << "each button has a picture of its own";
    // Needed besides the size check: one button with an empty picture would still count as
    // distinct.
    EXPECT_EQ(pictures.count(""), 0u);
}

struct LoadCase {
    const char* name;
    // Stored place and state letter, put into the settings before the bar loads; the fields after
    // them are what the loaded bar must show.
    int settingLeft, settingTop;
    const char* state;
    int left, top, width;
    bool extended;
};
TK_NAMED_ROW(LoadCase)

class ToolbarLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ToolbarLoad, PlaceAndWidthFromTheSettings) {
    const LoadCase& c = GetParam();
    ToolbarDesk d;
    d.addin.settings.toolbarLeft = c.settingLeft;
    d.addin.settings.toolbarTop = c.settingTop;
    d.addin.settings.toolbarState = c.state;
    // Starts from the opposite of the expected value, so the check below passes only if loading
    // sets the flag itself.
    HotButtons(d.addin).Extended = !c.extended; // whatever an earlier load left
    ShowToolbarWindow(d.addin);
    FrmTAB2& bar = Toolbar(d.addin);
    EXPECT_EQ(bar.left(), c.left);
    EXPECT_EQ(bar.top(), c.top);
    EXPECT_EQ(bar.width(), c.width);
    EXPECT_EQ(bar.height(), 330);
    EXPECT_EQ(HotButtons(d.addin).Extended, c.extended);
    EXPECT_TRUE(HotButtons(d.addin).Loaded);
    EXPECT_EQ(bar.caption(), "");
}

// "E" gives the wide bar and "S" the short one, both at the stored place. With left 0 the stored
// top 2000 is ignored in favour of 705. An unknown letter gives the short bar with its left at
// 6350, whatever left was stored; a stored top of 1500 still holds when the stored left is not 0.
INSTANTIATE_TEST_SUITE_P(
    Settings, ToolbarLoad,
    ::testing::Values(LoadCase{"Extended", 6300, 360, "E", 6300, 360, 5280, true},
                      LoadCase{"Shortened", 1200, 1500, "S", 1200, 1500, 3300, false},
                      // Left 0 keeps the design place, top included.
                      LoadCase{"LeftZeroKeepsTheDesignPlace", 0, 2000, "E", 4215, 705, 5280, true},
                      LoadCase{"LeftZeroUnknownState", 0, 0, "X", 6350, 705, 3300, false},
                      LoadCase{"UnknownStateMovesTheLeftEdge", 1200, 1500, "N", 6350, 1500, 3300,
                               false}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(Toolbar, StaysAboveLaterWindowsWithoutMovingOrTakingTheFocus) {
    ToolbarDesk d;
    ShowToolbarWindow(d.addin);
    FrmTAB2& bar = Toolbar(d.addin);
    EXPECT_TRUE(bar.topmost());
    Form other(d.sim.runtime(), "other", "Other");
    other.Show();
    // The other window was shown later and would otherwise be in front; the bar must keep the
    // first place without being the active window.
    EXPECT_EQ(d.desktop().windows().front(), &bar);
    bar.move(900, 1200, 3300, 330);
    // Called again on a bar that has been moved: it must neither activate the bar nor put it back
    // to an earlier place or size.
    bar.SetOnTop();
    EXPECT_EQ(d.desktop().active(), &other);
    EXPECT_EQ(bar.left(), 900);
    EXPECT_EQ(bar.top(), 1200);
    EXPECT_EQ(bar.width(), 3300);
    EXPECT_EQ(bar.height(), 330);
    EXPECT_TRUE(bar.visible());
}

TEST(Toolbar, LoadsTheToolTipsAndTakesThemAlongWhenItUnloads) {
    ToolbarDesk d;
    d.writeSettings("3E0630000360\r\n");
    ShowToolbarWindow(d.addin);
    // The test does not create this window, so showing the bar must have loaded it. It stays
    // hidden until there is a tip to show.
    Form* tips = d.addin.window<Form>("frmToolTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->loaded());
    EXPECT_FALSE(tips->visible());
    Toolbar(d.addin).Unload();
    EXPECT_FALSE(tips->loaded());
    EXPECT_FALSE(HotButtons(d.addin).Loaded);
}

TEST(Toolbar, APressOnTheBarPutsItsTipAwayUntilThePointerMovesOn) {
    ToolbarDesk d;
    d.writeSettings("3E0630000360\r\n");
    ShowToolbarWindow(d.addin);
    FrmTAB2& bar = Toolbar(d.addin);
    Form* tips = d.addin.window<Form>("frmToolTips");
    ASSERT_NE(tips, nullptr);
    Control* button = nullptr;
    for (const auto& c : bar.controls())
        if (c->kind() == ControlKind::CommandButton && c->visible() && !button)
            button = c.get();
    ASSERT_NE(button, nullptr);
    // Twips per pixel. Windows and controls are placed in twips and the pointer in pixels, so the
    // sum is divided; the added 30 twips put the pointer two pixels inside the button.
    const int tpp = 15;
    d.pointAt((bar.left() + button->left() + 30) / tpp, (bar.top() + button->top() + 30) / tpp);
    // The tip window looks for a control once every 1000 ms while no tip is showing, so this is
    // just long enough for the tip to appear.
    d.advance(1000);
    ASSERT_TRUE(tips->visible());
    EventArgs press;
    press.button = 1;
    // The press is fired at the button directly and the pointer does not move, so the next 1000 ms
    // would bring the tip back if the press only hid it.
    bar.Fire(*button, Event::MouseDown, press);
    EXPECT_FALSE(tips->visible());
    d.advance(1000);
    EXPECT_FALSE(tips->visible()) << "not back while the pointer stays on that button";
}

TEST(HotButtonsMenuLine, BringsAMinimisedBarBackWithItsWidth) {
    ToolbarDesk d;
    d.writeSettings("3E0630000360\r\n");
    ShowToolbarWindow(d.addin);
    FrmTAB2& bar = Toolbar(d.addin);
    const int width = bar.width();
    bar.setWindowState(WindowState::Minimized);
    // The same call either restores or closes. A minimised bar is still loaded, so checking only
    // for that would unload it here instead of bringing it back.
    HotButtonsMenuLine(d.addin);
    EXPECT_TRUE(bar.loaded());
    EXPECT_EQ(bar.windowState(), WindowState::Normal);
    EXPECT_EQ(bar.width(), width);
    HotButtonsMenuLine(d.addin); // a shown bar goes away, as before
    EXPECT_FALSE(bar.loaded());
}

struct SaveCase {
    const char* name;
    WindowState state;
    int left, top;
    bool extended;
    // Content of the settings file before the bar is shown; it may lack a line end or hold text
    // after the fixed part.
    const char* oldLine;
    const char* want; // the file afterwards
};
TK_NAMED_ROW(SaveCase)

class ToolbarSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ToolbarSave, OnlyANormalBarSavesItsWidthAndPlace) {
    const SaveCase& c = GetParam();
    ToolbarDesk d;
    d.writeSettings(c.oldLine);
    // Differs from the leading 3 in the old lines, so the first digit shows whether the line was
    // written anew.
    d.addin.settings.indentWidth = 5;
    ShowToolbarWindow(d.addin);
    FrmTAB2& bar = Toolbar(d.addin);
    // Must follow the showing, since loading places the bar from the settings and would undo an
    // earlier move.
    bar.move(c.left, c.top, bar.width(), bar.height());
    HotButtons(d.addin).Extended = c.extended;
    bar.setWindowState(c.state);
    bar.Unload();
    EXPECT_EQ(d.settingsFile(), c.want);
}

// The saved line is the indent width, E or S, then left and top in five digits each: 5, S, 1500
// and 2010 give "5S0150002010". Text after these twelve characters is kept, but a second line is
// dropped. Negative places are written as 0, and 99999 just fills its five digits. A minimised or
// maximised bar leaves the file as it was, the old indent digit included.
INSTANTIATE_TEST_SUITE_P(
    States, ToolbarSave,
    ::testing::Values(SaveCase{"Normal", WindowState::Normal, 1500, 2010, false,
                               "3E0630000360 kept\r\nline 2\r\n", "5S0150002010 kept\r\n"},
                      SaveCase{"Extended", WindowState::Normal, 99999, 0, true, "3S0630000360",
                               "5E9999900000\r\n"},
                      // Dragged past the top-left corner: the line keeps its layout.
                      SaveCase{"OffTheScreen", WindowState::Normal, -450, -30, true, "3E0630000360",
                               "5E0000000000\r\n"},
                      SaveCase{"Minimized", WindowState::Minimized, 1500, 2010, true,
                               "3S0630000360\r\n", "3S0630000360\r\n"},
                      SaveCase{"Maximized", WindowState::Maximized, 1500, 2010, true,
                               "3S0630000360\r\n", "3S0630000360\r\n"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST(HotButtonsMenuLine, HidesWithoutASettingsFileAndCreatesNone) {
    ToolbarDesk d;
    ShowToolbarWindow(d.addin);
    // The bar is showing, so this call unloads it. Saving on the way out must not create the file
    // when there is none.
    HotButtonsMenuLine(d.addin);
    EXPECT_FALSE(HotButtons(d.addin).Loaded);
    EXPECT_FALSE(Toolbar(d.addin).loaded());
    EXPECT_FALSE(d.sim.files().Exists(d.addin.settingsPath()));
    // With the bar unloaded, the same call shows it again, so closing it without a settings file
    // does not stop it from coming back.
    HotButtonsMenuLine(d.addin);
    EXPECT_TRUE(Toolbar(d.addin).visible());
}

} // namespace
} // namespace tk
