// Writing a section back: what stays before and after it, which header is
// replaced, where the declarations' old text ends, and the line ends.

#include <gtest/gtest.h>

#include "editor/section_merge.h"

namespace tk {
namespace {

// One row: MergeSection puts `text` back into `module`, and `result` is the whole file expected
// afterwards, so a byte lost on either side of the section fails the row.
struct MergeCase {
    const char* name;
    std::string module;
    std::string text;
    SectionKind section;
    ModuleFileKind file;
    std::string result;
    // True by default, so the declarations rows expect it too although they name no procedure; the
    // appended procedure is the one row that sets it false.
    bool found = true;
};

class Merge : public ::testing::TestWithParam<MergeCase> {};

// MergeSection is given no procedure name; for a procedure it has to take the name from the header
// in the text being saved.
TEST_P(Merge, Writes) {
    const MergeCase& c = GetParam();
    SectionMerge m = MergeSection(c.module, c.text, c.section, c.file);
    EXPECT_EQ(m.bytes, c.result);
    EXPECT_EQ(m.procedureFound, c.found);
}

const std::string kMain = "Dim a\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\nSub B ()\r\nEnd Sub\r\n";

// An old procedure runs up to the next header, so a PRG one without an End line is replaced
// together with its RETURN. The old header goes too: saving Function calc% over Public Function
// Calc% drops Public. A procedure appended after a last line without a line end gets CR LF put
// before it, or End Sub and Sub C would share a line; a text lacking its final line end gets one
// for the same reason. When the section replaced is the last in a file without a final line end,
// the file stays without one.
INSTANTIATE_TEST_SUITE_P(
    Sections, Merge,
    ::testing::Values(
        MergeCase{"ProcedureBetweenOthers", kMain, "Sub A (x)\r\n  a = x + 1\r\nEnd Sub\r\n",
                  SectionKind::Procedure, ModuleFileKind::Other,
                  "Dim a\r\nSub A (x)\r\n  a = x + 1\r\nEnd Sub\r\nSub B ()\r\nEnd Sub\r\n"},
        MergeCase{"Declarations", kMain, "Dim a, b\r\n", SectionKind::Declarations,
                  ModuleFileKind::Other,
                  "Dim a, b\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\nSub B ()\r\nEnd Sub\r\n"},
        // A longer name, or a comment naming the procedure, is not it.
        MergeCase{"NotALongerNameOrAComment",
                  "' Sub A is below\r\nSub AB ()\r\nEnd Sub\r\nSub A (x)\r\nEnd Sub\r\n",
                  "Sub A (y)\r\nEnd Sub\r\n", SectionKind::Procedure, ModuleFileKind::Other,
                  "' Sub A is below\r\nSub AB ()\r\nEnd Sub\r\nSub A (y)\r\nEnd Sub\r\n"},
        // Continued headers all show as "_"; the name on the next line decides.
        MergeCase{
            "ContinuedHeaders",
            "Function _\r\n  One()\r\nEnd Function\r\nFunction _\r\n  Two()\r\nEnd Function\r\n",
            "Function _\r\n  Two()\r\n  Two = 2\r\nEnd Function\r\n", SectionKind::Procedure,
            ModuleFileKind::Other,
            "Function _\r\n  One()\r\nEnd Function\r\nFunction _\r\n  Two()\r\n  Two = 2\r\nEnd "
            "Function\r\n"},
        MergeCase{"NameWithoutRegardToCase", "Public Function Calc% ()\r\nEnd Function\r\n",
                  "Function calc% ()\r\n  calc = 2\r\nEnd Function\r\n", SectionKind::Procedure,
                  ModuleFileKind::Other, "Function calc% ()\r\n  calc = 2\r\nEnd Function\r\n"},
        MergeCase{"MissingProcedureIsAppended", "Dim a\r\nSub B ()\r\nEnd Sub",
                  "Sub C ()\r\nEnd Sub\r\n", SectionKind::Procedure, ModuleFileKind::Other,
                  "Dim a\r\nSub B ()\r\nEnd Sub\r\nSub C ()\r\nEnd Sub\r\n", false},
        // Private declarations are declarations: the old ones end at the
        // first header, and a Static Sub is one.
        MergeCase{"PrivateVariablesDoNotEndTheDeclarations",
                  "Private mCount As Integer\r\nPublic Total As Long\r\nSub A ()\r\nEnd Sub\r\n",
                  "Private mCount As Long\r\n", SectionKind::Declarations, ModuleFileKind::Other,
                  "Private mCount As Long\r\nSub A ()\r\nEnd Sub\r\n"},
        MergeCase{"StaticSubEndsTheDeclarations", "Dim n\r\nStatic Sub Tally ()\r\nEnd Sub\r\n",
                  "Dim n, m\r\n", SectionKind::Declarations, ModuleFileKind::Other,
                  "Dim n, m\r\nStatic Sub Tally ()\r\nEnd Sub\r\n"},
        MergeCase{
            "PrgProcedureWithoutEnd", "PROCEDURE One\r\nRETURN\r\nFUNCTION Two\r\nRETURN x\r\n",
            "PROCEDURE One\r\n? 1\r\nRETURN\r\n", SectionKind::Procedure, ModuleFileKind::Other,
            "PROCEDURE One\r\n? 1\r\nRETURN\r\nFUNCTION Two\r\nRETURN x\r\n"},
        MergeCase{
            "FormDescriptionStaysFirst",
            "VERSION 4.00\r\nBegin VB.Form F\r\nEnd\r\nDim a\r\nSub Form_Load ()\r\nEnd Sub\r\n",
            "Dim b\r\n", SectionKind::Declarations, ModuleFileKind::Form,
            "VERSION 4.00\r\nBegin VB.Form F\r\nEnd\r\nDim b\r\nSub Form_Load ()\r\nEnd Sub\r\n"},
        // An LF file stays LF, and no empty line is added to a text that
        // already ends with its line end.
        MergeCase{"LfFileKeepsLf", "Dim a\nSub A (x)\nEnd Sub\nSub B ()\nEnd Sub\n",
                  "Sub A (x)\r\n  y\r\nEnd Sub\r\n", SectionKind::Procedure, ModuleFileKind::Other,
                  "Dim a\nSub A (x)\n  y\nEnd Sub\nSub B ()\nEnd Sub\n"},
        MergeCase{"TextWithoutFinalLineEndGetsOne", kMain, "Dim z", SectionKind::Declarations,
                  ModuleFileKind::Other,
                  "Dim z\r\nSub A (x)\r\n  a = x\r\nEnd Sub\r\nSub B ()\r\nEnd Sub\r\n"},
        MergeCase{"FileWithoutFinalLineEndKeepsThat", "Dim a\r\nSub B ()\r\nEnd Sub",
                  "Sub B ()\r\n x\r\nEnd Sub\r\n", SectionKind::Procedure, ModuleFileKind::Other,
                  "Dim a\r\nSub B ()\r\n x\r\nEnd Sub"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the last path part is cut, after either kind of slash, so the dot in my.dir does not count.
// main.old.bas loses everything from its first dot and becomes main.BAK; MAKEFILE has no dot, so
// the extension is added to the whole name.
TEST(BackupName, CutsTheFileNameAtItsFirstDot) {
    EXPECT_EQ(BackupPathFor("C:\\MY.DIR\\MAIN.BAS", "BAK"), "C:\\MY.DIR\\MAIN.BAK");
    EXPECT_EQ(BackupPathFor("/src/my.dir/main.old.bas", "BAK"), "/src/my.dir/main.BAK");
    EXPECT_EQ(BackupPathFor("/src/MAKEFILE", "bak"), "/src/MAKEFILE.bak");
}

// By default a last line without a line end gets one; false as the third argument takes the final
// one away while the inner ones stay. Empty text stays empty and does not turn into a blank line.
TEST(LineEnds, TextTakesTheFileConvention) {
    EXPECT_EQ(WithLineEnds("a\r\nb\r\n", "\n"), "a\nb\n");
    EXPECT_EQ(WithLineEnds("a\r\nb", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(WithLineEnds("a\r\nb\r\n", "\n", false), "a\nb");
    EXPECT_EQ(WithLineEnds("", "\r\n"), "");
    // The first line end settles the convention: x ends in LF, and the CR LF after y does not
    // change that. With no line end to go by, it is CR LF.
    EXPECT_EQ(LineEndOf("x\ny\r\n"), "\n");
    EXPECT_EQ(LineEndOf("no end"), "\r\n");
}

} // namespace
} // namespace tk
