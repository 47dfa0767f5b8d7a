// The InputBox designer as the user drives it: its window, the Test box
// with the untrimmed texts, Show Code and Paint It with the trimmed ones,
// Cancel, and the loaded flag.

#include <gtest/gtest.h>

#include "codegen/code_delivery.h"
#include "codegen/designer_desk.h"
#include "codegen/designer_state.h"
#include "codegen/frm_input_box.h"

namespace tk {
namespace {

// Opens the InputBox designer, either empty or, through typed(), with the three texts the tests
// share. Those texts have blanks or line breaks at their ends on purpose: the Test box must show
// them untouched, while the generated code must have them trimmed, and the tests tell the two
// paths apart by this.
struct Desk : test::Desk {
    FrmInputBox& open() {
        return test::Desk::open<FrmInputBox>(ShowInputBoxDesigner, "frmInputBox");
    }
    FrmInputBox& typed() {
        FrmInputBox& f = open();
        type(f, "txtPromptText", " Your name?\r\nPlease \r\n");
        type(f, "txtWindowCaption", "  Sign In ");
        type(f, "txtDefaultInputText", " guest ");
        return f;
    }
};

// What typed() must generate. The prompt loses its leading blank and its final line break, the
// inner line break becomes Chr(10), and the blank after Please stays. Caption and default text are
// trimmed at both ends.
const std::string kTypedCode = "Dim sRV As String\r\n\r\nsRV = InputBox(\"Your name?\" & Chr(10) & "
                               "\"Please \", \"Sign In\", \"guest\")\r\n";

TEST(InputBoxDesigner, OpensEmptyAndCentred) {
    Desk d;
    FrmInputBox& f = d.open();
    EXPECT_TRUE(Designers(d.addin).InputBoxLoaded);
    EXPECT_EQ(f.caption(), "Tinkerly Input Box Designer");
    EXPECT_TRUE(f.ctl("txtPromptText").multiLine());
    for (const char* box : {"txtPromptText", "txtDefaultInputText", "txtWindowCaption"})
        EXPECT_EQ(f.ctl(box).text(), "") << box;
    EXPECT_EQ(f.left(), d.sim.runtime().screenWidth() / 2 - f.width() / 2);
    EXPECT_EQ(f.top(), d.sim.runtime().screenHeight() / 2 - f.height() / 2);
    // Empty fields still give a complete call, with three empty strings as arguments.
    EXPECT_EQ(InputBoxCode(f.design()),
              "Dim sRV As String\r\n\r\nsRV = InputBox(\"\", \"\", \"\")\r\n");
}

TEST(InputBoxDesigner, TestAsksWithTheTextsAsTypedAndStaysOpen) {
    Desk d;
    FrmInputBox& f = d.typed();
    // The answer has to be queued before the click, because the box is asked and answered while
    // the click is handled.
    d.sim.user().answerInputBox("Ann");
    d.click(f, "pbTest");
    ASSERT_EQ(d.sim.user().shown().size(), 1u);
    const ShownDialog& box = d.sim.user().shown()[0];
    EXPECT_EQ(box.kind, "InputBox");
    EXPECT_EQ(box.text, " Your name?\r\nPlease \r\n");
    EXPECT_EQ(box.title, "  Sign In ");
    EXPECT_EQ(f.ctl("txtDefaultInputText").text(), " guest "); // the answer changes nothing
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(d.sim.clipboard.GetText().empty());
}

TEST(InputBoxDesigner, ShowCodePreviewsAndPaintItPastesTheTrimmedCode) {
    Desk d;
    FrmInputBox& f = d.typed();
    std::string previewed;
    d.sim.user().setModalDriver([&](Form& preview) {
        previewed = preview.ctl("Text1").text();
        preview.UserClick(preview.ctl("pbClose"));
        return true;
    });
    d.click(f, "pbShowCode");
    EXPECT_EQ(previewed, kTypedCode);
    EXPECT_TRUE(f.loaded());

    // A known wrong value, so the later comparison shows that Paint It stored its code anew and
    // did not rely on what an earlier use had left.
    GeneratedCodeText(d.addin) = "stale";
    d.click(f, "pbPaintIt");
    EXPECT_EQ(d.sim.clipboard.GetText(), kTypedCode);
    EXPECT_EQ(GeneratedCodeText(d.addin), kTypedCode);
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Designers(d.addin).InputBoxLoaded);
    EXPECT_EQ(d.pastedKeys(), std::vector<std::string>{DescribeKeys(ParseKeys("%(E)P"))});
}

TEST(InputBoxDesigner, CancelPastesNothingAndTheNextOpenIsEmpty) {
    Desk d;
    // Lets the test see that Cancel leaves the user's clipboard alone.
    d.sim.clipboard.SetText("kept");
    FrmInputBox& f = d.typed();
    d.click(f, "pbCancel");
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Designers(d.addin).InputBoxLoaded);
    EXPECT_EQ(d.sim.clipboard.GetText(), "kept");
    EXPECT_TRUE(d.pastedKeys().empty());

    // f is used again after this, so the form object must outlive its unloading and the second
    // open must show the same one, with its fields emptied.
    d.open();
    EXPECT_TRUE(Designers(d.addin).InputBoxLoaded);
    EXPECT_EQ(f.ctl("txtWindowCaption").text(), "");
    // Closing the window itself is another way out besides Cancel and must clear the loaded flag
    // as well.
    f.UserClose();
    EXPECT_FALSE(Designers(d.addin).InputBoxLoaded);
}

} // namespace
} // namespace tk
