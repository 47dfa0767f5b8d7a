// The MsgBox designer as the user drives it, and the shared preview and
// paste: what the Test box shows, what the preview and the paste carry, and
// the loaded flag.

#include <gtest/gtest.h>

#include "codegen/code_delivery.h"
#include "codegen/designer_desk.h"
#include "codegen/designer_state.h"
#include "codegen/frm_msgbox.h"

namespace tk {
namespace {

using test::IdeMain;
using test::kIdeCaption;

// Drives the MsgBox designer on a simulated desktop with clicks and typed text, and checks what
// reaches the Test box, the preview window, the clipboard and the IDE. Each test makes its own
// desk, which holds the simulator, the add-in and the IDE window; all but the last open the
// designer through it and keep using the returned form, even after it has closed. A paste has two
// stages: the click fills the clipboard and queues the keys, and the IDE receives them only when
// the pending keys are delivered.
struct Desk : test::Desk {
    FrmMsgBox& open() { return test::Desk::open<FrmMsgBox>(ShowMsgBoxDesigner, "frmMsgBox"); }
    // Clicks Test and returns the style of the box it showed.
    int testedStyle(Form& f) {
        click(f, "pbTest");
        // The simulator keeps the boxes shown so far, so the newest one, at the back, belongs to
        // this click.
        return sim.user().shown().back().style;
    }
};

TEST(MsgBoxDesigner, LoadsWithItsDefaultsEveryTime) {
    Desk d;
    FrmMsgBox& f = d.open();
    EXPECT_TRUE(Designers(d.addin).MsgBoxLoaded);
    EXPECT_EQ(f.caption(), "Tinkerly MsgBox Designer");
    EXPECT_EQ(f.ctl("txtMessage").text(), "Type lines and press Enter for Multiline\r\n");
    EXPECT_EQ(f.ctl("txtTitle").text(), "MsgBox Caption");
    EXPECT_EQ(f.ctl("rbOk").value(), 1);
    EXPECT_EQ(f.ctl("rbMsgboxStatement").value(), 1);
    EXPECT_EQ(f.ctl("chkSystemModal").value(), 0);
    EXPECT_EQ(f.ctl("pbStop").tag(), "TT:[Select MsgBox Icon]");
    // The line break that ends the message adds no further line to the code. The 16 is the OK
    // button's 0 plus the stop icon's 16.
    EXPECT_EQ(MsgBoxCode(f.design()),
              "Dim sMsg as string\r\nsMsg = \"Type lines and press Enter for Multiline\"\r\n"
              "MsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n");

    // Buttons, icon, form of call and modality all leave their defaults here, so the second
    // opening passes only if loading resets each of them.
    d.click(f, "rbYesNo");
    d.click(f, "pbInfo");
    d.click(f, "rbMsgboxFunction");
    d.click(f, "chkSystemModal");
    d.click(f, "pbExit");
    EXPECT_FALSE(Designers(d.addin).MsgBoxLoaded);
    EXPECT_FALSE(f.loaded());

    // The reference f is not fetched again: the form object outlives its unloading, and this
    // opening loads the same object.
    d.open();
    const MsgBoxDesign again = f.design();
    EXPECT_EQ(again.form, MsgBoxForm::Statement);
    EXPECT_EQ(again.buttonSet, msgbox::Ok);
    EXPECT_EQ(again.iconValue, msgbox::Stop);
    EXPECT_EQ(again.modalValue, msgbox::NotModal);
    EXPECT_EQ(f.ctl("rbOk").value(), 1);
    EXPECT_EQ(f.ctl("chkSystemModal").value(), 0);
}

TEST(MsgBoxDesigner, TestShowsTheBoxWithCrLfLinesAndTheUntrimmedTitle) {
    Desk d;
    FrmMsgBox& f = d.open();
    f.UserType(f.ctl("txtMessage"), "Hello\r\nWorld\r\n");
    f.UserType(f.ctl("txtTitle"), " Note ");
    d.click(f, "rbAbortRetryIgnore");
    d.click(f, "pbQuestion");
    d.click(f, "pbTest");
    // Stops the test when no box was shown, since the next line reads the first element.
    ASSERT_EQ(d.sim.user().shown().size(), 1u);
    const ShownDialog& box = d.sim.user().shown()[0];
    EXPECT_EQ(box.kind, "MsgBox");
    EXPECT_EQ(box.text, "Hello\r\nWorld");
    EXPECT_EQ(box.title, " Note ");
    // Abort, Retry, Ignore is 2 and the question icon is 32.
    EXPECT_EQ(box.style, 34);
    EXPECT_TRUE(f.loaded()); // the designer stays open
}

TEST(MsgBoxDesigner, SystemModalDropsTheIconAndUncheckingBringsBackStop) {
    Desk d;
    FrmMsgBox& f = d.open();
    d.click(f, "rbYesNo");
    d.click(f, "pbExclamation");
    // Yes and No give 4 and the exclamation icon 48.
    EXPECT_EQ(d.testedStyle(f), 52);
    d.click(f, "chkSystemModal");
    // System modal adds 4096 to the 4 of the buttons; the icon's 48 is gone from the sum.
    EXPECT_EQ(d.testedStyle(f), 4100);
    d.click(f, "pbInfo"); // the icon is chosen but stays out of the style
    EXPECT_EQ(d.testedStyle(f), 4100);
    d.click(f, "chkSystemModal");
    // The buttons' 4 plus the stop icon's 16. The icon clicked while the box was system modal
    // would have given 68.
    EXPECT_EQ(d.testedStyle(f), 20); // stop, not the information icon
    d.click(f, "pbInfo");
    EXPECT_EQ(d.testedStyle(f), 68);
}

TEST(MsgBoxDesigner, StatementAgainAfterFunction) {
    Desk d;
    FrmMsgBox& f = d.open();
    d.click(f, "rbMsgboxFunction");
    EXPECT_EQ(f.design().form, MsgBoxForm::Function);
    d.click(f, "rbMsgboxStatement");
    EXPECT_EQ(f.ctl("rbMsgboxFunction").value(), 0);
    EXPECT_EQ(f.design().form, MsgBoxForm::Statement);
}

TEST(CodePreview, ShowsTheNewestTextAlsoWhenReactivated) {
    Desk d;
    FrmMsgBox& f = d.open();
    std::vector<std::string> seen;
    int visits = 0;
    // Runs once for each modal preview. The first visit records two texts and the second one,
    // which makes the three entries checked below.
    d.sim.user().setModalDriver([&](Form& preview) {
        Control& text = preview.ctl("Text1");
        seen.push_back(text.text());
        if (++visits == 1) {
            // The user switches away and back while the preview is open.
            d.sim.desktop.Activate(d.ide);
            // Changed while the preview is in the background, so the new text can only appear if
            // activation reads it again.
            GeneratedCodeText(d.addin) = "changed meanwhile";
            d.sim.desktop.Activate(preview);
            seen.push_back(text.text());
        }
        // The preview is modal, so it has to be closed here before the click on pbShowCode can
        // return to the test.
        preview.UserClick(preview.ctl("pbClose"));
        return true;
    });
    f.UserType(f.ctl("txtMessage"), "First");
    d.click(f, "pbShowCode");
    f.UserType(f.ctl("txtMessage"), "Second");
    d.click(f, "pbShowCode");

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(
        seen[0],
        "Dim sMsg as string\r\nsMsg = \"First\"\r\nMsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n");
    EXPECT_EQ(seen[1], "changed meanwhile");
    EXPECT_EQ(
        seen[2],
        "Dim sMsg as string\r\nsMsg = \"Second\"\r\nMsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n");
    EXPECT_EQ(d.addin.window<Form>("frmShowCode")->caption(), "Tb Tinkerly Preview Code");
    EXPECT_FALSE(d.addin.window<Form>("frmShowCode")->loaded());
    EXPECT_TRUE(f.loaded());
}

TEST(CodePaste, PaintItClosesTheDesignerAndPastesIntoTheIde) {
    Desk d;
    FrmMsgBox& f = d.open();
    // A marker in the shared text, to show at the end that the paste does not go through it.
    GeneratedCodeText(d.addin) = "shown before";
    f.UserType(f.ctl("txtMessage"), "Hi");
    d.click(f, "pbPaintIt");
    const std::string code =
        "Dim sMsg as string\r\nsMsg = \"Hi\"\r\nMsgBox sMsg, 16, \"MsgBox Caption\"\r\n\r\n";
    EXPECT_EQ(d.sim.clipboard.GetText(), code);
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Designers(d.addin).MsgBoxLoaded);
    EXPECT_EQ(d.sim.desktop.active(), &d.ide);
    EXPECT_TRUE(d.ide.keys.empty()); // queued, not yet delivered
    d.sim.runtime().DeliverPendingKeys();
    ASSERT_EQ(d.ide.keys.size(), 1u);
    EXPECT_EQ(d.ide.keys[0], DescribeKeys(ParseKeys("%(E)P")));
    // The designer pasted its own copy; the preview's text is untouched.
    EXPECT_EQ(GeneratedCodeText(d.addin), "shown before");
}

TEST(CodePaste, WithoutTheIdeWindowTheCodeStaysOnTheClipboardAndNoKeysGo) {
    for (const char* caption : {"Sample - Microsoft Visual Basic [break]", ""}) {
        SCOPED_TRACE(caption);
        Desk d;
        // The first caption belongs to no window on this desk. The empty one equals the caption of
        // the extra window below, so a plain comparison of captions would send the keys there.
        d.addin.VBWindowCaption = caption;
        // A caption-less window, like the toolbar, must not take the paste.
        IdeMain other{d.sim.runtime(), ""};
        other.Show();
        FrmMsgBox& f = d.open();
        d.click(f, "pbPaintIt");
        d.sim.runtime().DeliverPendingKeys();
        EXPECT_FALSE(f.loaded());
        // A search that may only match at position 0, so this checks how the clipboard text
        // begins.
        EXPECT_EQ(d.sim.clipboard.GetText().rfind("Dim sMsg as string\r\n", 0), 0u);
        EXPECT_TRUE(d.ide.keys.empty());
        EXPECT_TRUE(other.keys.empty());
    }
}

TEST(CodePaste, AnEmptyTextIsPastedLikeAnyOther) {
    Desk d;
    Form designer(d.sim.runtime(), "frmDesigner", "Designer");
    designer.Show();
    // With old text in place, an empty clipboard afterwards proves that the empty code was really
    // written.
    d.sim.clipboard.SetText("old");
    PasteGeneratedCode(d.addin, designer, "");
    d.sim.runtime().DeliverPendingKeys();
    EXPECT_EQ(d.sim.clipboard.GetText(), "");
    EXPECT_FALSE(designer.loaded());
    EXPECT_EQ(d.ide.keys.size(), 1u);
}

} // namespace
} // namespace tk
