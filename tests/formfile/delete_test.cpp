// Delete Controls and Delete Code Only on the sample form.

#include <gtest/gtest.h>

#include "form_fixture.h"
#include "form_verify.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_tools.h"

namespace tk {
namespace {

using test::CrLfText;
using test::LinesWithout;
using test::SampleForm;
using namespace std::string_literals;

struct DeleteCase {
    const char* name;
    std::vector<std::string> selected;
    DeleteScope scope;
    std::vector<std::string> removed; // pieces of the sample form
};

TEST(DeleteControls, RemovesSelectedBlocksAndTheirCode) {
    const DeleteCase cases[] = {
        // Containment: Command10 and cmdCommand1Helper go with Command1; the
        // Private Static Sub is not a header and stays.
        {"Command1TiesByContainment",
         {"Command1"},
         DeleteScope::ControlsAndCode,
         {"command1", "command10", "Command1_Click", "Command10_Click", "helper"}},
        {"AnyCase",
         {"COMMAND1"},
         DeleteScope::ControlsAndCode,
         {"command1", "command10", "Command1_Click", "Command10_Click", "helper"}},
        // The frame goes with its font group and child, and the child's code.
        {"FrameTakesChildren",
         {"Frame1"},
         DeleteScope::ControlsAndCode,
         {"frame", "cmdInner_Click"}},
        // Only blocks placed on the form are compared: the child's block
        // stays, its code goes.
        {"ChildWithoutFrame", {"cmdInner"}, DeleteScope::ControlsAndCode, {"cmdInner_Click"}},
        {"MenuWithSubMenu",
         {"mnuFile"},
         DeleteScope::ControlsAndCode,
         {"menus", "mnuFileExit_Click"}},
        {"TwoControls",
         {"Text1", "Frame1"},
         DeleteScope::ControlsAndCode,
         {"frame", "text1", "cmdInner_Click", "Text1_Change"}},
        {"CodeOnlyKeepsEveryDescriptionLine",
         {"Command1", "Frame1"},
         DeleteScope::CodeOnly,
         {"Command1_Click", "Command10_Click", "helper", "cmdInner_Click"}},
        {"CodeOnlyMenu", {"mnuFile"}, DeleteScope::CodeOnly, {"mnuFileExit_Click"}},
        {"NothingSelected", {}, DeleteScope::ControlsAndCode, {}},
        {"UnknownName", {"Picture9"}, DeleteScope::ControlsAndCode, {}},
    };
    const std::string form = CrLfText(test::AllLines(SampleForm()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = DeleteControls(form, c.selected, c.scope);
        EXPECT_TRUE(test::VerifyForm(out, LinesWithout(SampleForm(), c.removed)));
    }
}

TEST(DeleteControls, NestedNamesJoinTheSelection) {
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"Frame1"});
    engine.Delete(CrLfText(test::AllLines(SampleForm())));
    ASSERT_EQ(engine.SelectedControls.size(), 2u);
    EXPECT_EQ(engine.SelectedControls[1].ControlName, "cmdInner");
}

// Lines end at LF or CR LF; a CR elsewhere is part of its line and stays.
TEST(DeleteControls, ReadsLfLinesKeepsALoneCrAndWritesCrLf) {
    std::string lf =
        "VERSION 4.00\nBegin VB.Form F\n   Begin VB.Label L1\n   End\n"
        "   Begin VB.Label L2\n      Tag = \"a\rb\"\n   End\nEnd\nSub L1_Click ()\nEnd Sub";
    std::string out = DeleteControls(lf, {"L1"}, DeleteScope::ControlsAndCode);
    EXPECT_EQ(out,
              "VERSION 4.00\r\nBegin VB.Form F\r\n   Begin VB.Label L2\r\n      Tag = \"a\rb\"\r\n"
              "   End\r\nEnd\r\n");
}

TEST(DeleteControls, ProcedureWithoutEndRunsToTheEndOfTheFile) {
    std::string form = CrLfText({"Begin VB.Form F", "   Begin VB.Label L1", "   End", "End",
                                 "Sub L1_Click ()", "   x = 1", "Sub Other ()", "End Sub"});
    EXPECT_TRUE(test::VerifyForm(DeleteControls(form, {"L1"}, DeleteScope::CodeOnly),
                                 {"Begin VB.Form F", "   Begin VB.Label L1", "   End", "End"}));
}

struct BadInput {
    const char* name;
    std::string bytes;
    int number;
};

TEST(DeleteControls, RefusesWhatIsNotAForm) {
    const BadInput cases[] = {
        {"Binary", "Begin VB.Form F\r\n\0\x01\x02\r\nEnd\r\n"s, formfile_err::NotAForm},
        {"Empty", "", formfile_err::NotAForm},
        {"NoFormBlock", CrLfText({"Attribute VB_Name = \"Module1\"", "Sub Main ()", "End Sub"}),
         formfile_err::NotAForm},
        {"OlderFormat", CrLfText({"VERSION 2.00", "Begin Form Form1", "End"}),
         formfile_err::NotAForm},
        {"EndBeforeForm", CrLfText({"End", "Begin VB.Form F", "End"}), formfile_err::NotAForm},
        {"ControlBeforeForm", CrLfText({"Begin VB.Label L1", "End"}), formfile_err::NotAForm},
        // The selected block runs out of lines.
        {"SelectedBlockWithoutEnd",
         CrLfText({"Begin VB.Form F", "   Begin VB.Label L1", "      Caption = \"x\""}),
         err::InputPastEndOfFile},
        // So does the form itself, with nothing selected in it.
        {"FormWithoutEnd", CrLfText({"Begin VB.Form F", "   Begin VB.Label L2", "   End"}),
         err::InputPastEndOfFile},
        // Before the EndProperty fix this closed the form early.
        {"EndPropertyIsNotTheFormEnd",
         CrLfText({"Begin VB.Form F", "   BeginProperty Font", "   EndProperty"}),
         err::InputPastEndOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto scope : {DeleteScope::ControlsAndCode, DeleteScope::CodeOnly}) {
            try {
                DeleteControls(c.bytes, {"L1"}, scope);
                ADD_FAILURE() << "no error";
            } catch (const FormFileError& e) {
                EXPECT_EQ(e.number(), c.number);
                EXPECT_EQ(e.role(), FormRole::Source);
                EXPECT_FALSE(e.description().empty());
            }
        }
    }
}

} // namespace
} // namespace tk
