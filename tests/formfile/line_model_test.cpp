// The line tests, the header prefixes, the selection tie and the derived
// paths: the plain rules whose edges decide what the tools touch.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "formfile/form_file_engine.h"
#include "formfile/form_paths.h"
#include "formfile/line_model.h"
#include "text/text.h"

namespace tk {
namespace {

// Tables of single lines, names and paths pin the rules by which the form tools decide what a line
// is and whom it belongs to. The line tests tell blocks, menus and procedures apart and take names
// out of them. The engine's selection then decides which of those names are tied to the chosen
// controls, and the path rules derive a form's base name and its pictures file. Many cases sit
// just beside a rule's edge, so a looser or stricter match fails by name.
struct LineCase {
    const char* name;
    const char* line;
    bool start, end, menu;
};

TEST(FormLineTests, BlockStartEndAndMenu) {
    // Leading spaces are skipped but a tab is not, and case counts. Begin needs a space after it,
    // which rules out BeginProperty. End needs none, so EndFoo and End Sub count as block ends,
    // with EndProperty as the exception. The menu test looks at a prefix only, so VB.MenuBar
    // passes as well.
    const LineCase cases[] = {
        {"Indented begin", "   Begin VB.CommandButton Command1 ", true, false, false},
        {"LowerCaseBegin", "   begin VB.Label Label1", false, false, false},
        {"BeginThenTab", "Begin\tVB.Label Label1", false, false, false},
        {"TabIndented", "\tBegin VB.Label Label1", false, false, false},
        {"BeginPropertyIsNoBlock", "      BeginProperty Font ", false, false, false},
        {"EndPropertyIsNoBlockEnd", "      EndProperty", false, false, false},
        {"PlainEnd", "   End", false, true, false},
        {"EndFooCounts", "   EndFoo", false, true, false},
        {"EndSubCounts", "End Sub", false, true, false},
        {"TabIndentedEnd", "\tEnd", false, false, false},
        {"Menu", "   Begin VB.Menu mnuFile ", true, false, true},
        {"MenuPrefixOnly", "Begin VB.MenuBar x", true, false, true},
        {"Property", "   Caption         =   \"End\"", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsBlockStart(c.line), c.start);
        EXPECT_EQ(IsBlockEnd(c.line), c.end);
        EXPECT_EQ(IsMenuBlockStart(c.line), c.menu);
    }
}

// BlockName reads a line in one look; it must take the words exactly as
// three TakePlainWord calls do, odd lines included.
TEST(FormLineTests, BlockNameTakesTheWordsAsThePlainReaderDoes) {
    struct Case {
        const char* line;
        const char* name;     // with "._"
        const char* nameOnly; // with "_", as delete takes it
    };
    // Characters that are not part of a plain word only separate words, so double spaces, a tab, a
    // carriage return, = and accented letters are passed over. The dot belongs to a name only when
    // it is among the extra characters: lbl_In.x is kept whole with "._" but becomes lbl_In with
    // "_".
    const Case cases[] = {
        {"   Begin VB.CommandButton cmdOK ", "cmdOK", "cmdOK"},
        {"Begin VB.Label lbl_In.x", "lbl_In.x", "lbl_In"},
        {"   Begin  VB.Label   L1", "L1", "L1"},
        {"   Begin VB.Label", "", ""},
        {"   Begin ", "", ""},
        {"   Begin VB.Label \xC9t\xE9 ", "t", "t"},
        {"Begin VB.Label L\r", "L", "L"},
        {"Begin VB.Label\tL1", "L1", "L1"},
        {"Begin VB..Label L1", "L1", "L1"},
        {"Begin VB.Frame =x= L2 ", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string_view scan = c.line;
        TakePlainWord(scan);
        TakePlainWord(scan, "._");
        // TakePlainWord moves its view past the word it takes. The copy lets both readings of the
        // third word start at the same place.
        std::string_view rest = scan;
        EXPECT_EQ(BlockName(c.line), TakePlainWord(scan, "._"));
        EXPECT_EQ(BlockName(c.line, "_"), TakePlainWord(rest, "_"));
        // The fixed names stand beside the comparison, so a change that altered BlockName and
        // TakePlainWord alike would still be noticed.
        EXPECT_EQ(BlockName(c.line), c.name);
        EXPECT_EQ(BlockName(c.line, "_"), c.nameOnly);
    }
}

TEST(FormLineTests, ContainmentTestsAreCaseSensitive) {
    // The text may stand anywhere in the line, so even a comment that mentions a form block
    // counts.
    EXPECT_TRUE(IsFormBlockStart("' Begin VB.Form Old"));
    EXPECT_FALSE(IsFormBlockStart("Begin VB.form Form1"));
    EXPECT_TRUE(IsCompanionReference("   Icon = MAIN.FRX:0000"));
    EXPECT_FALSE(IsCompanionReference("   Icon = \"main.frx\":0000"));
    // The closing quote stands between .FRX and the colon, and that is enough to fail this test,
    // though FindFrxReference accepts quoted references.
    EXPECT_FALSE(IsCompanionReference("   Icon = \"MAIN.FRX\":0000"));
    EXPECT_TRUE(IsModuleNameLine("Attribute VB_Name = \"Form1\""));
    EXPECT_TRUE(IsProcedureEnd("   End Function  "));
    EXPECT_TRUE(IsProcedureEnd("End Sub"));
    EXPECT_FALSE(IsProcedureEnd("End If"));
    EXPECT_FALSE(IsProcedureEnd("End"));
}

TEST(FormLineTests, ProcedureHeaders) {
    struct Case {
        const char* line;
        std::optional<std::string> name;
    };
    // Static is accepted in front of Private or Public but not after them. Leading spaces are
    // skipped, a tab or a lower-case keyword is not, and the keyword must be followed by a space,
    // so Subroutine is no header. The name keeps its underscore and ends before the bracket.
    const Case cases[] = {
        {"Static Private Function Calc_It (x)", "Calc_It"},
        {"Static Public Function Calc ()", "Calc"},
        {"Static Private Sub Timer1_Timer ()", "Timer1_Timer"},
        {"Static Public Sub Go ()", "Go"},
        {"Private Function F1 () As Integer", "F1"},
        {"  Private Sub Command1_Click ()  ", "Command1_Click"},
        {"Public Function Pf ()", "Pf"},
        {"Public Sub Ps ()", "Ps"},
        {"Function Plain_F ()", "Plain_F"},
        {"Sub Command1_Click ()", "Command1_Click"},
        {"Private Static Sub Timer1_Timer ()", std::nullopt},
        {"Public Static Function Calc ()", std::nullopt},
        {"private Sub Command1_Click ()", std::nullopt},
        {"\tSub Command1_Click ()", std::nullopt},
        {"Subroutine ()", std::nullopt},
        {"Dim Sub1 As Integer", std::nullopt},
    };
    // Nullopt means that the line is no procedure header, which is different from a header with an
    // empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ProcedureName(c.line), c.name);
    }
}

TEST(SelectionTie, ContainmentWithoutRegardToCase) {
    FormFileEngine engine;
    // The selected name has to occur somewhere inside the name asked about, not the other way
    // round. Selecting Command1 therefore also ties Command10_Click and cmdCommand1Helper, while
    // Comm is too short to hold it.
    engine.SelectedControls = ControlsNamed({"Command1"});
    EXPECT_TRUE(engine.IsSelectedName("Command1_Click"));
    EXPECT_TRUE(engine.IsSelectedName("Command10_Click"));
    EXPECT_TRUE(engine.IsSelectedName("cmdCommand1Helper"));
    EXPECT_TRUE(engine.IsSelectedName("COMMAND1_CLICK"));
    EXPECT_TRUE(engine.IsSelectedName("Command10"));
    EXPECT_FALSE(engine.IsSelectedName("Command2_Click"));
    EXPECT_FALSE(engine.IsSelectedName("Comm"));

    engine.SelectedControls = ControlsNamed({"Form"});
    // A selection called Form ties the form's own event procedures by the same rule.
    EXPECT_TRUE(engine.IsSelectedName("Form_Load"));

    // An empty name would tie every procedure of the form.
    engine.SelectedControls = ControlsNamed({""});
    EXPECT_FALSE(engine.IsSelectedName("Form_Load"));
    EXPECT_FALSE(engine.IsSelectedName(""));
}

TEST(SelectionTie, AddNestedNameTakesTheThirdWord) {
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"Frame1"});
    std::string frame = "   Begin VB.Frame Frame2 ";
    engine.AddNestedName(frame);
    std::string button = "      Begin Threed.SSCommand cmd_Ok";
    engine.AddNestedName(button);
    // Nested names are appended after the selection in the order given. The size is asserted first
    // because the lines below index up to 2.
    ASSERT_EQ(engine.SelectedControls.size(), 3u);
    EXPECT_EQ(engine.SelectedControls[1].ControlName, "Frame2");
    EXPECT_EQ(engine.SelectedControls[2].ControlName, "cmd_Ok");
    // Only the name is taken from the line; the type stays empty although the line states
    // Threed.SSCommand.
    EXPECT_TRUE(engine.SelectedControls[2].ControlType.empty());
}

TEST(FormPaths, BaseAndCompanion) {
    struct Case {
        const char* path;
        const char* base;
        const char* companion;
    };
    // The base name ends at the first dot of the file name, but the pictures file replaces only
    // what follows the last one: a.b.frm gives the base a and the companion a.b.frx. FRM in
    // capitals gives FRX; Frm, a foreign extension or none at all gives frx. Both kinds of slash
    // end a folder, and dots in folder names are ignored.
    const Case cases[] = {
        {"C:\\VB\\FORM1.FRM", "FORM1", "C:\\VB\\FORM1.FRX"},
        {"C:\\MY.DIR\\MAIN.FRM", "MAIN", "C:\\MY.DIR\\MAIN.FRX"},
        {"C:\\FRMS\\MAIN.FRM", "MAIN", "C:\\FRMS\\MAIN.FRX"},
        // Only the extension of the file's own name changes, in the case
        // the form's extension has; folders stay as given.
        {"/tmp/my.dir/Main.frm", "Main", "/tmp/my.dir/Main.frx"},
        {"/tmp/FRMS/a.b.frm", "a", "/tmp/FRMS/a.b.frx"},
        {"proj/New.Frm", "New", "proj/New.frx"},
        {"C:\\VB\\NOEXT", "NOEXT", "C:\\VB\\NOEXT.frx"},
        {"C:\\VB\\MAIN.x_x", "MAIN", "C:\\VB\\MAIN.frx"},
        {"main.frm", "main", "main.frx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NameUpToFirstDot(c.path), c.base);
        EXPECT_EQ(CompanionPathFor(c.path), c.companion);
    }
    // Case and outer spaces do not matter when two paths are compared, but the rest must match in
    // full, so MAIN is not MAIN2.
    EXPECT_TRUE(SameFormPath(" c:\\vb\\main.frm", "C:\\VB\\MAIN.FRM "));
    EXPECT_FALSE(SameFormPath("C:\\VB\\MAIN.FRM", "C:\\VB\\MAIN2.FRM"));
}

} // namespace
} // namespace tk
