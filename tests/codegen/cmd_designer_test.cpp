// The Common Dialog designer as the user drives it: the window at load, what
// choosing a type does, the Test on the window's own CommonDialog1 per type,
// Show Code and Paint It, Exit, and the loaded flag.

#include <gtest/gtest.h>

#include <fstream>

#include "codegen/code_delivery.h"
#include "codegen/designer_desk.h"
#include "codegen/designer_state.h"
#include "codegen/frm_cmd_designer.h"

namespace tk {
namespace {

// Adds to the shared desk what these tests need for the Common Dialog designer: opening it,
// choosing flags by name and reading the latest dialog shown. The tests click and type through the
// form's controls, then look at the simulated user's record of dialogs, the window's own
// CommonDialog1, the clipboard and the loaded flag.
struct Desk : test::Desk {
    FrmCMDDesigner& open() {
        return test::Desk::open<FrmCMDDesigner>(ShowCommonDialogDesigner, "frmCMDDesigner");
    }
    // Selects flag entries by name, as clicks in the list do.
    static void select(Form& f, std::initializer_list<std::string_view> names) {
        // List entries hold more than the bare name, so each is compared through FlagName. Choices
        // add up over the names, as the list is multi-select. A failed ASSERT_GE leaves only this
        // helper, not the test that called it.
        Control& list = f.ctl("lbFlagList");
        for (auto name : names) {
            int found = -1;
            for (std::size_t i = 0; i < list.items().size(); ++i)
                if (FlagName(list.items()[i]) == name)
                    found = static_cast<int>(i);
            ASSERT_GE(found, 0) << name;
            f.UserChoose(list, found);
        }
    }
    // Needs at least one dialog to have been shown, since back() on an empty record is undefined.
    const ShownDialog& lastShown() { return sim.user().shown().back(); }
};

TEST(CMDDesigner, OpensWithTheFiltersAndNoTypeChosen) {
    Desk d;
    FrmCMDDesigner& f = d.open();
    EXPECT_TRUE(Designers(d.addin).CMDDesignerLoaded);
    EXPECT_EQ(f.caption(), "Tinkerly Common Dialog Designer");
    const Control& filter = f.ctl("cbFilter");
    EXPECT_EQ(filter.items(), DialogFilters());
    // The list is filled but no row is chosen, so the filter text stays empty until the user picks
    // or types one.
    EXPECT_EQ(filter.listIndex(), -1);
    EXPECT_EQ(filter.text(), "");
    EXPECT_TRUE(f.ctl("lbFlagList").items().empty());
    EXPECT_TRUE(f.ctl("lbFlagList").multiSelect());
    EXPECT_EQ(f.ctl("txtTitle").text(), "Open");
    EXPECT_EQ(f.ctl("lblDialogCaption").caption(), "Dialog Caption");
    for (const auto& t : DialogTypes())
        EXPECT_EQ(f.ctl(t.option).value(), 0) << t.option;
    EXPECT_EQ(f.dialogType(), DialogType::None);
    EXPECT_EQ(f.left(), d.sim.runtime().screenWidth() / 2 - f.width() / 2);

    // Nothing chosen: Test shows nothing, the code is empty and pasted so.
    d.click(f, "pbTest");
    EXPECT_TRUE(d.sim.user().shown().empty());
    // The clipboard is given a text first, so that the empty result shows Paint It replaced it
    // rather than did nothing.
    d.sim.clipboard.SetText("old");
    d.click(f, "pbPaintIt");
    EXPECT_EQ(d.sim.clipboard.GetText(), "");
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Designers(d.addin).CMDDesignerLoaded);
}

TEST(CMDDesigner, ChoosingATypeResetsCaptionFlagsAndFilterState) {
    Desk d;
    FrmCMDDesigner& f = d.open();
    // The same window goes through all types, so each pass starts with the caption and the chosen
    // flag left by the one before.
    for (const DialogTypeInfo& t : DialogTypes()) {
        SCOPED_TRACE(t.option);
        d.type(f, "txtTitle", "typed by hand");
        d.click(f, t.option);
        EXPECT_EQ(f.dialogType(), t.type);
        EXPECT_EQ(f.ctl("txtTitle").text(), t.caption);
        EXPECT_EQ(f.ctl("lblDialogCaption").caption(), t.label);
        EXPECT_EQ(f.ctl("cbFilter").enabled(), t.filterEnabled);
        EXPECT_EQ(f.ctl("lbFlagList").items(), FlagEntries(t.type));
        // The count of one also shows that the earlier type's choice is gone; if it were kept, the
        // second pass would count two.
        d.select(f, {FlagName(FlagEntries(t.type).back())});
        EXPECT_EQ(f.design().selected.size(), 1u);
    }
    // Back to Open: the Help type's selection went with its list.
    d.click(f, "rbOpenFile");
    EXPECT_TRUE(f.design().selected.empty());
    EXPECT_EQ(f.ctl("lblDialogCaption").caption(), "Dialog Caption");
}

TEST(CMDDesigner, OpenTestSetsTheDialogFromTheChoices) {
    Desk d;
    FrmCMDDesigner& f = d.open();
    d.click(f, "rbOpenFile");
    d.type(f, "txtTitle", " Pick one ");
    f.UserChoose(f.ctl("cbFilter"), 1);
    // Chosen here in the reverse of list order, to show that the generated code goes by the list.
    // The values are 4 and 1, which make the flags 5.
    d.select(f, {"OFN_HIDEREADONLY", "OFN_READONLY"});
    f.CommonDialog1.FileName = "left over";
    d.sim.user().answerFileDialog("/tmp/chosen.frm");
    d.click(f, "pbTest");
    const ShownDialog& shown = d.lastShown();
    EXPECT_EQ(shown.kind, "Open");
    EXPECT_EQ(shown.title, " Pick one ");
    EXPECT_EQ(shown.text, "Form files (*.FRM)|*.frm");
    EXPECT_EQ(shown.style, 5); // the flags
    EXPECT_EQ(f.CommonDialog1.Flags, 5);
    EXPECT_TRUE(f.loaded());

    // The code keeps the caption untouched; the flags follow list order.
    EXPECT_EQ(
        CommonDialogCode(f.design()),
        "Dim strFileName As String\r\nMe.CommonDialog1.DialogTitle = \" Pick one \"\r\n"
        "Me.CommonDialog1.Filename = \"\"\r\nMe.CommonDialog1.Filter = \"Form files "
        "(*.FRM)|*.frm\"\r\n"
        "Me.CommonDialog1.Flags = &H1& Or &H4&\r\nMe.CommonDialog1.Action = 1\r\n"
        "' If the user Canceled, Filename = \"\"\r\nstrFileName = Me.CommonDialog1.Filename\r\n");

    // A typed filter is used as it stands; Save As cancelled raises nothing.
    d.click(f, "rbSaveAs");
    d.type(f, "cbFilter", "Text (*.txt)|*.txt");
    // No answer is queued for this dialog, as the one given earlier went to the first Test, so the
    // simulated user cancels it.
    d.click(f, "pbTest");
    EXPECT_EQ(d.lastShown().kind, "Save As");
    EXPECT_EQ(d.lastShown().title, "Save As");
    EXPECT_EQ(d.lastShown().text, "Text (*.txt)|*.txt");
    EXPECT_EQ(d.lastShown().answer, "<cancel>");
    // Cancelling must leave the name empty, whatever the first Test put there, because the
    // generated code tells the user to take an empty Filename as a cancel.
    EXPECT_EQ(f.CommonDialog1.FileName, "");
}

TEST(CMDDesigner, TestPerTypeOfTheOtherDialogs) {
    Desk d;
    FrmCMDDesigner& f = d.open();
    CommonDialog& cd = f.CommonDialog1;

    d.click(f, "rbColor");
    d.select(f, {"CC_FULLOPEN"});
    d.click(f, "pbTest");
    EXPECT_EQ(d.lastShown().kind, "Color");
    EXPECT_EQ(cd.DialogTitle, "Color");
    EXPECT_EQ(cd.Flags, 2);

    d.click(f, "rbFont");
    d.click(f, "pbTest");
    EXPECT_EQ(d.lastShown().kind, "Font");
    // With nothing chosen the Font dialog still gets 3. A chosen flag takes the place of that
    // default: CF_WYSIWYG alone gives 32768 below, not 32771.
    EXPECT_EQ(cd.Flags, 3); // no flag chosen
    d.select(f, {"CF_WYSIWYG"});
    d.click(f, "pbTest");
    EXPECT_EQ(cd.Flags, 32768);

    d.click(f, "rbPrinter");
    d.select(f, {"PD_COLLATE"});
    d.click(f, "pbTest");
    EXPECT_EQ(d.lastShown().kind, "Print");
    EXPECT_EQ(cd.DialogTitle, "Print Setup");
    EXPECT_EQ(cd.Flags, 16);
    EXPECT_EQ(cd.Min, 1);
    EXPECT_EQ(cd.Max, 32767);
}

TEST(CMDDesigner, HelpTestShowsTheTypedFileAndARejectedOneLeavesTheWindowUsable) {
    Desk d;
    const std::string help = d.dir.path() + "/MyApp.hlp";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the designer looks for it.
    std::ofstream(help) << "# Contents\n";
    FrmCMDDesigner& f = d.open();
    d.click(f, "rbHelp");
    // Both entries have the value 3. The designer adds the values up, so Flags ends as 6 where an
    // Or would give 3.
    d.select(f, {"HELP_INDEX", "HELP_CONTENTS"});

    // The default path names no file: the error is reported, nothing closes.
    d.click(f, "pbTest");
    // Exactly one entry means that the error box was shown and no Help dialog came with it.
    ASSERT_EQ(d.sim.user().shown().size(), 1u);
    EXPECT_EQ(d.lastShown().kind, "MsgBox");
    EXPECT_EQ(d.lastShown().title, "Tinkerly: System Error");
    EXPECT_NE(d.lastShown().text.find("53: Help file not found: c:\\MyAppDir\\MyApp.hlp"),
              std::string::npos);
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(Designers(d.addin).CMDDesignerLoaded);

    d.type(f, "txtTitle", help);
    d.click(f, "pbTest");
    EXPECT_EQ(d.lastShown().kind, "Help");
    EXPECT_EQ(d.lastShown().text, help);
    EXPECT_EQ(d.lastShown().style, 3); // the contents
    EXPECT_EQ(d.sim.runtime().appHelpFile(), help);
    EXPECT_EQ(f.CommonDialog1.Flags, 6); // the same value counted twice

    d.click(f, "pbExit");
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Designers(d.addin).CMDDesignerLoaded);
    EXPECT_TRUE(d.pastedKeys().empty());
}

TEST(CMDDesigner, ShowCodeThenPaintIt) {
    Desk d;
    FrmCMDDesigner& f = d.open();
    std::vector<std::string> previewed;
    // Stands in for the user while the preview is open: it notes the text, closes the window and
    // returns true to say the modal form was dealt with. It must be set before the first Show Code
    // click.
    d.sim.user().setModalDriver([&](Form& preview) {
        previewed.push_back(preview.ctl("Text1").text());
        preview.UserClick(preview.ctl("pbClose"));
        return true;
    });
    d.click(f, "pbShowCode"); // before any type: empty
    d.click(f, "rbHelp");
    d.click(f, "pbShowCode");
    const std::string help =
        "App.HelpFile = \"c:\\MyAppDir\\MyApp.hlp\"\r\nMe.CommonDialog1.Action = 6\r\n";
    EXPECT_EQ(previewed, (std::vector<std::string>{"", help}));

    d.click(f, "pbPaintIt");
    EXPECT_EQ(d.sim.clipboard.GetText(), help);
    // The same text must reach the clipboard, from which the IDE pastes, and the add-in's own
    // store of generated code.
    EXPECT_EQ(GeneratedCodeText(d.addin), help);
    EXPECT_FALSE(Designers(d.addin).CMDDesignerLoaded);
    // The expected keys go through ParseKeys and DescribeKeys so that both sides have the same
    // notation. In SendKeys terms they are Alt+E, then P.
    EXPECT_EQ(d.pastedKeys(), std::vector<std::string>{DescribeKeys(ParseKeys("%(E)P"))});
}

} // namespace
} // namespace tk
