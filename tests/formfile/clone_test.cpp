// Clone Form: the identity lines rewritten, everything else copied.

#include <gtest/gtest.h>

#include "form_verify.h"
#include "formfile/form_tools.h"

namespace tk {
namespace {

using test::CrLfText;

TEST(CloneForm, RewritesTheIdentityLines) {
    std::string source = CrLfText({
        "VERSION 4.00",
        "Begin VB.Form Main ",
        "   Caption         =   \"My Main Form\"",
        "   Icon            =   MAIN.FRX:0000",
        "   LinkTopic       =   \"Main\"",
        "   Begin VB.CommandButton Command1 ",
        "      Caption         =   \"Command1\"",
        "      Picture         =   MAIN.FRX:0102",
        "   End",
        "End",
        "Attribute VB_Name = \"Main\"",
        "Sub Command1_Click ()",
        "   Me.Caption = \"x\"",
        "End Sub",
    });
    // The paths give the old and new .FRX names, while the last argument gives the form name, so
    // NEWFORM and frmNew may differ. The new caption takes just the first word of the old one: "My
    // Main Form" becomes "Cloned from My". Rewritten lines get their own fixed spacing, but an
    // .FRX line keeps its spacing and offset, with MAIN.FRX:0102 turning into NEWFORM.FRX:0102.
    CloneResult clone = CloneForm(source, "C:\\VB\\MAIN.FRM", "C:\\VB\\NEWFORM.FRM", "frmNew");
    EXPECT_TRUE(test::VerifyForm(clone.bytes, {
                                                  "VERSION 4.00",
                                                  "Begin VB.Form frmNew",
                                                  "   Caption     =  \"Cloned from My\"",
                                                  "   Icon            =   NEWFORM.FRX:0000",
                                                  "   LinkTopic   =  \"frmNew\"",
                                                  "   Begin VB.CommandButton Command1 ",
                                                  "      Caption         =   \"Command1\"",
                                                  "      Picture         =   NEWFORM.FRX:0102",
                                                  "   End",
                                                  "End",
                                                  "Attribute VB_Name = \"frmNew\"",
                                                  "Sub Command1_Click ()",
                                                  "   Me.Caption = \"x\"",
                                                  "End Sub",
                                              }));
    // The clone only reports which pictures file has to be copied. Both names come from the form
    // paths with the extension changed from FRM to FRX.
    EXPECT_TRUE(clone.copyCompanion);
    EXPECT_EQ(clone.companionFrom, "C:\\VB\\MAIN.FRX");
    EXPECT_EQ(clone.companionTo, "C:\\VB\\NEWFORM.FRX");
}

// One caption or LinkTopic variant. The loop adds the form's Begin and End lines to both lists, so
// the rows hold only what lies between them.
struct CaptionCase {
    const char* name;
    std::vector<std::string> description; // between the form's Begin line and its End
    std::vector<std::string> expected;
};

// Checks which line is taken for the caption when it is empty, nested, late or merely hinted at by
// a control name.
TEST(CloneForm, CaptionLine) {
    // The first Caption property in the description is the one replaced, even inside a control. In
    // the Label1 row it also takes the form-level indent of three spaces, and the form's later
    // "Late" caption stays. An empty caption still leaves the blank after "from". The LinkTopic
    // row makes the same check for a control named txtLinkTopic, whose Begin line must survive
    // while the property below it is rewritten.
    const CaptionCase cases[] = {
        {"EmptyCaption", {"   Caption = \"\""}, {"   Caption     =  \"Cloned from \""}},
        {"FirstControlsCaptionWhenTheFormHasNone",
         {"   Begin VB.Label Label1", "      Caption = \"Hello there\"", "   End",
          "   Caption = \"Late\""},
         {"   Begin VB.Label Label1", "   Caption     =  \"Cloned from Hello\"", "   End",
          "   Caption = \"Late\""}},
        // A block start that mentions a caption keeps its line, and with it
        // the nesting.
        {"CaptionInAControlName",
         {"   Begin VB.Label lblCaption ", "   End", "   caption = \"Lower case\""},
         {"   Begin VB.Label lblCaption ", "   End", "   Caption     =  \"Cloned from Lower\""}},
        {"ControlNamedLinkTopic",
         {"   Caption = \"A\"", "   Begin VB.TextBox txtLinkTopic ", "   End",
          "   LinkTopic = \"F\""},
         {"   Caption     =  \"Cloned from A\"", "   Begin VB.TextBox txtLinkTopic ", "   End",
          "   LinkTopic   =  \"frmNew\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither list has a VERSION or Attribute line, so these rows also show that a clone needs
        // neither of them.
        std::vector<std::string> in = {"Begin VB.Form F"}, out = {"Begin VB.Form frmNew"};
        in.insert(in.end(), c.description.begin(), c.description.end());
        out.insert(out.end(), c.expected.begin(), c.expected.end());
        in.push_back("End");
        out.push_back("End");
        CloneResult clone = CloneForm(CrLfText(in), "F.FRM", "G.FRM", "frmNew");
        EXPECT_TRUE(test::VerifyForm(clone.bytes, out));
        // No row refers to an .FRX file, so there is no companion to copy.
        EXPECT_FALSE(clone.copyCompanion);
    }
}

// The form's own name holds "Caption ": before the fix its Begin line was
// taken for the caption and the clone lost its form block.
TEST(CloneForm, FormNamedFrmCaption) {
    // The blank after frmCaption matters, since it makes the Begin line contain "Caption " just as
    // a property line does.
    std::string source = CrLfText({"Begin VB.Form frmCaption ", "   Caption = \"About\"", "End",
                                   "Attribute VB_Name = \"frmCaption\""});
    // Uses forward slashes and a lower-case extension, unlike the other tests. A caption of one
    // word is kept whole.
    CloneResult clone = CloneForm(source, "/p/frmCaption.frm", "/p/frmCopy.frm", "frmCopy");
    EXPECT_TRUE(test::VerifyForm(clone.bytes, {"Begin VB.Form frmCopy",
                                               "   Caption     =  \"Cloned from About\"", "End",
                                               "Attribute VB_Name = \"frmCopy\""}));
}

// Tests one property line at a time, to tell a real pictures reference from text that merely
// contains the file name.
TEST(CloneForm, CompanionReferences) {
    struct Case {
        const char* line;
        const char* expected;
        // Whether this line by itself makes the clone ask for the pictures file to be copied.
        bool companion;
    };
    // A reference is the file name, with or without quotes, followed by a colon and an offset. In
    // the two Tag rows the name is ordinary string content, once without a colon and once with the
    // colon inside the quotes, so the text stays and no copy is requested. Whatever follows the
    // offset, such as the 'x remark, is kept.
    const Case cases[] = {
        {"   Icon = MAIN.FRX:0000", "   Icon = NEWFORM.FRX:0000", true},
        // The name is compared without regard to case, quoted or not; the
        // extension's spelling and the quote stay.
        {"   Icon = Main.FRX:0000", "   Icon = NEWFORM.FRX:0000", true},
        {"   Icon            =   \"MAIN.FRX\":0000", "   Icon            =   \"NEWFORM.FRX\":0000",
         true},
        {"   Icon = \"main.frx\":01A4", "   Icon = \"NEWFORM.frx\":01A4", true},
        {"      Picture = \"Main.Frx\":0BD4 'x", "      Picture = \"NEWFORM.Frx\":0BD4 'x", true},
        // Another form's pictures file is left alone, but still counts.
        {"   Icon = \"Other.frx\":0000", "   Icon = \"Other.frx\":0000", true},
        {"   Tag = \"main.frx\"", "   Tag = \"main.frx\"", false},
        {"   Tag = \"main.frx: x\"", "   Tag = \"main.frx: x\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The tested line is the only property in the form, so copyCompanion can depend on nothing
        // else.
        CloneResult clone = CloneForm(CrLfText({"Begin VB.Form Main", c.line, "End"}),
                                      "C:\\FRMS\\MAIN.FRM", "C:\\FRMS\\NEWFORM.FRM", "N");
        EXPECT_TRUE(test::VerifyForm(clone.bytes, {"Begin VB.Form N", c.expected, "End"}));
        EXPECT_EQ(clone.copyCompanion, c.companion);
        // The Other.frx row expects these same two names, because they derive from the form paths
        // and not from the file the line mentions. When no companion is wanted, the paths are left
        // unchecked.
        if (c.companion) {
            // Only the extension changes, not the FRM of the directory.
            EXPECT_EQ(clone.companionFrom, "C:\\FRMS\\MAIN.FRX");
            EXPECT_EQ(clone.companionTo, "C:\\FRMS\\NEWFORM.FRX");
        }
    }
}

TEST(CloneForm, Refusals) {
    const std::string form = CrLfText({"Begin VB.Form F", "End"});
    struct Case {
        const char* name;
        std::string bytes, newPath, newName, message;
    };
    const Case cases[] = {
        {"SamePathOtherCase", form, "c:\\vb\\main.frm", "N",
         "Cloned Form Name can't be the same as the original!"},
        {"NoNewPath", form, "  ", "N", "You must choose a Filename for Cloned Form!"},
        {"NoName", form, "C:\\VB\\B.FRM", "", "You must choose a name for Cloned Form!"},
        {"NotAForm", CrLfText({"VERSION 2.00", "Begin Form F", "End"}), "C:\\VB\\B.FRM", "N",
         formfile_err::NoFormBlock},
        {"Unclosed", CrLfText({"Begin VB.Form F", "  Begin VB.Label L"}), "C:\\VB\\B.FRM", "N",
         "Input past end of file"},
        {"Mdi", CrLfText({"VERSION 5.00", "Begin VB.MDIForm M", "End"}), "C:\\VB\\B.FRM", "N",
         "An MDI form (Begin VB.MDIForm): MDI forms are not cloned"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CloneForm(c.bytes, "C:\\VB\\MAIN.FRM", c.newPath, c.newName);
            ADD_FAILURE() << "no error";
        } catch (const FormFileError& e) {
            EXPECT_EQ(e.description(), c.message);
        }
    }
}

} // namespace
} // namespace tk
