// Project files: their lines as files, names, sections; adding a file; and
// opening them from disk.

#include <filesystem>

#include <gtest/gtest.h>

#include "files/real_file_system.h"
#include "ide/model/project_loader.h"
#include "model_test_util.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::ide {
namespace {

using test::TempDir;
using test::WithEnds;

// Covers file lines with and without a name, a quoted file name, references and objects. The Form
// line under the section header is a trap: it must not be taken for a file of the project.
constexpr std::string_view kVbp = R"(Type=Exe
Form=Main.frm
Reference=*\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE Automation
Module=Helpers; code\Helpers.bas
Class=Thing; Thing.cls
Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX
ResFile32="App.RES"
Startup="frmMain"
Name="Demo"

[MS Transaction Server]
AutoRefresh=1
Form=NotAFile.frm
)";

TEST(ProjectParse, FilesInOrderWithKindsNamesAndPaths) {
    Project p = Project::Parse(kVbp, "/proj/Demo.vbp");
    EXPECT_EQ(p.format(), ProjectFormat::Vbp);
    EXPECT_EQ(p.name(), "Demo");
    EXPECT_EQ(p.directory(), "/proj");
    // Main.frm, Helpers.bas, Thing.cls and App.RES. References and objects have lists of their
    // own, and the Form line inside the section is left out.
    ASSERT_EQ(p.files().size(), 4u);
    const ProjectFile& module = p.files()[1];
    EXPECT_EQ(module.kind, FileKind::Module);
    EXPECT_EQ(module.key, "Module");
    EXPECT_EQ(module.displayName, "Helpers");
    // The path stays as written, while resolvedPath has forward slashes and is joined to the
    // project's directory.
    EXPECT_EQ(module.path, "code\\Helpers.bas");
    EXPECT_EQ(module.resolvedPath, "/proj/code/Helpers.bas");
    EXPECT_EQ(module.line, 4);
    // A Form line carries no name before the path, so the path itself is shown.
    EXPECT_EQ(p.files()[0].displayName, "Main.frm");
    EXPECT_EQ(p.files()[2].kind, FileKind::Class);
    EXPECT_EQ(p.files()[3].kind, FileKind::Other);
    // The quotes around the file name in the ResFile32 line are removed.
    EXPECT_EQ(p.files()[3].path, "App.RES");
    EXPECT_EQ(p.references().size(), 1u);
    EXPECT_EQ(p.objects(), std::vector<std::string>{
                               "{F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX"});
    // Option returns the raw text with its quotes, unlike name(), and ignores the case of the key.
    EXPECT_EQ(p.Option("startup"), "\"frmMain\"");
    EXPECT_EQ(p.Option("AutoRefresh"), std::nullopt); // inside a section
    EXPECT_EQ(p.sections(), std::vector<std::string>{"[MS Transaction Server]"});
    EXPECT_EQ(p.Save(), kVbp);
}

// Keyed lines such as Form= make a Vbp project and bare file names a Mak one, whatever the
// extension of the project file says.
TEST(ProjectParse, FormatToldByContentAndNameFallsBackToTheFileName) {
    // Newer lines in a .mak file.
    Project vb4 = Project::Parse("Form=FORM1.FRM\r\nProjWinSize=1,2,3,4\r\n", "/p/OLD.MAK");
    EXPECT_EQ(vb4.format(), ProjectFormat::Vbp);
    // There is no Name line, so the file name without its extension is used.
    EXPECT_EQ(vb4.name(), "OLD");
    ASSERT_EQ(vb4.files().size(), 1u);

    // A bare list in a .vbp file.
    Project vb3 = Project::Parse(
        "FORM1.FRM\nMODULE1.BAS\nC:\\WINDOWS\\SYSTEM\\GRID.VBX\nProjWinShow=2\n", "/p/list.vbp");
    EXPECT_EQ(vb3.format(), ProjectFormat::Mak);
    EXPECT_EQ(vb3.name(), "list");
    // In a bare list the kind comes from the extension, and a line with a key, like ProjWinShow,
    // is an option and not a fourth file.
    ASSERT_EQ(vb3.files().size(), 3u);
    EXPECT_EQ(vb3.files()[0].kind, FileKind::Form);
    EXPECT_EQ(vb3.files()[1].kind, FileKind::Module);
    EXPECT_EQ(vb3.files()[1].displayName, "MODULE1.BAS");
    EXPECT_EQ(vb3.files()[2].kind, FileKind::Other);
    EXPECT_EQ(vb3.files()[2].resolvedPath,
              "C:/WINDOWS/SYSTEM/GRID.VBX"); // not joined to the directory
    EXPECT_EQ(vb3.Option("ProjWinShow"), "2");
}

// With CR CR LF the line ends at CR LF and the first CR is left at the end of its text. It must be
// ignored in names but kept when saving.
TEST(ProjectParse, ACarriageReturnBeforeTheLineEndIsNoPartOfAName) {
    constexpr std::string_view kTwice = "Type=Exe\r\r\nModule=Mod; A.bas\r\r\nForm=Main.frm\r\r\n";
    Project vbp = Project::Parse(kTwice, "/p/P.vbp");
    ASSERT_EQ(vbp.files().size(), 2u);
    EXPECT_EQ(vbp.files()[0].path, "A.bas");
    EXPECT_EQ(vbp.files()[0].displayName, "Mod");
    EXPECT_EQ(vbp.files()[1].path, "Main.frm");
    EXPECT_EQ(vbp.Save(), kTwice);

    Project mak = Project::Parse("MAIN.FRM\r\r\nA.BAS\r\r\n", "/p/P.MAK");
    ASSERT_EQ(mak.files().size(), 2u);
    EXPECT_EQ(mak.files()[1].path, "A.BAS");
    // The kind depends on the extension, which a leftover CR would spoil.
    EXPECT_EQ(mak.files()[1].kind, FileKind::Module);
}

// One call of AddFile with the project before and after it. Both texts use LF and are converted to
// the line end under test.
struct AddCase {
    const char* name;
    std::string_view project; // "\n" line ends
    std::string projectPath;
    std::string added;
    // If empty, a module or class is named after its file: Util.bas gives Util.
    std::string moduleName;
    std::string_view expected;
    FileKind kind;
};

// A path below the project's directory is written relative to it with backslashes, so
// /p/code/Util.bas becomes code\Util.bas. The last row differs from the existing entry only in
// case and slashes, so it is the same file and adds nothing.
const AddCase kAdds[] = {
    {"FormAfterTheLastFileLine", "Type=Exe\nForm=A.frm\nModule=M; M.bas\nName=\"P\"\n", "/p/P.vbp",
     "/p/B.frm", "", "Type=Exe\nForm=A.frm\nModule=M; M.bas\nForm=B.frm\nName=\"P\"\n",
     FileKind::Form},
    {"ModuleInASubfolder", "Type=Exe\nForm=A.frm\n", "/p/P.vbp", "/p/code/Util.bas", "",
     "Type=Exe\nForm=A.frm\nModule=Util; code\\Util.bas\n", FileKind::Module},
    {"ClassWithItsName", "Type=Exe\nForm=A.frm\n", "/p/P.vbp", "Thing.cls", "CThing",
     "Type=Exe\nForm=A.frm\nClass=CThing; Thing.cls\n", FileKind::Class},
    {"NoFileYetGoesAfterTheReferences", "Type=Exe\nReference=*\\G{1}#1#0#x#y\nName=\"P\"\n",
     "/p/P.vbp", "/p/A.frm", "", "Type=Exe\nReference=*\\G{1}#1#0#x#y\nForm=A.frm\nName=\"P\"\n",
     FileKind::Form},
    {"Vb3ListGetsABareLine", "A.FRM\nProjWinSize=1,2,3,4\n", "/p/P.MAK", "/p/B.FRM", "",
     "A.FRM\nB.FRM\nProjWinSize=1,2,3,4\n", FileKind::Form},
    {"PathOutsideTheDirectoryKeptAsGiven", "Type=Exe\nForm=A.frm\n", "/p/P.vbp", "/elsewhere/B.frm",
     "", "Type=Exe\nForm=A.frm\nForm=/elsewhere/B.frm\n", FileKind::Form},
    {"AlreadyInTheProject", "Type=Exe\nForm=forms\\A.frm\n", "/p/P.vbp", "/p/FORMS/a.FRM", "",
     "Type=Exe\nForm=forms\\A.frm\n", FileKind::Form},
};

// Each row of kAdds is run once for each line end.
class ProjectAdd : public ::testing::TestWithParam<std::tuple<AddCase, std::string>> {};

TEST_P(ProjectAdd, AddsOneLineInTheFileLineEnd) {
    const auto& [c, eol] = GetParam();
    std::string before = WithEnds(c.project, eol);
    Project p = Project::Parse(before, c.projectPath);
    std::size_t count = p.files().size();
    ProjectFile added = p.AddFile(c.added, c.moduleName);
    // Holds for a file that was already listed too: its entry is returned.
    EXPECT_EQ(added.kind, c.kind);
    std::string expected = WithEnds(c.expected, eol);
    EXPECT_EQ(p.Save(), expected);
    // Only the row whose project already has the file expects equal texts, so it alone must leave
    // the project unchanged and the count the same.
    EXPECT_EQ(p.changed(), expected != before);
    EXPECT_EQ(p.files().size(), count + (expected != before ? 1 : 0));
    // The new line is read as a file of the project.
    Project again = Project::Parse(p.Save(), c.projectPath);
    EXPECT_EQ(again.files().size(), p.files().size());
}

INSTANTIATE_TEST_SUITE_P(Table, ProjectAdd,
                         ::testing::Combine(::testing::ValuesIn(kAdds),
                                            ::testing::Values("\n", "\r\n")),
                         [](const auto& info) {
                             // Spells out the line end, as test names may not contain control
                             // characters.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == "\n" ? "_LF" : "_CRLF");
                         });

TEST(ProjectAddOrder, FilesStayInLineOrderAndAnUnterminatedEndStaysSo) {
    // The last line has no line end. Adding a file after it must supply one, or the two entries
    // would run together.
    Project p = Project::Parse("Type=Exe\r\nForm=A.frm", "/p/P.vbp");
    p.AddFile("/p/B.frm");
    p.AddFile("/p/C.bas");
    // The missing end moves to the new last line, and B comes before C as they were added.
    EXPECT_EQ(p.Save(), "Type=Exe\r\nForm=A.frm\r\nForm=B.frm\r\nModule=C; C.bas");
    ASSERT_EQ(p.files().size(), 3u);
    EXPECT_EQ(p.files()[1].path, "B.frm");
    EXPECT_EQ(p.files()[2].displayName, "C");
    // An added file has no line in the text that was read, which 0 stands for, as read lines count
    // from 1.
    EXPECT_EQ(p.files()[2].line, 0);
}

// Found by fuzzing: a last line without a line end whose text ends in a
// stray CR merged with the LF given to it, and the CR was lost.
TEST(ProjectAddOrder, StrayCrBeforeTheMissingLineEndSurvives) {
    // The CR here is part of the last line's text, because no LF follows it.
    Project p = Project::Parse("A.FRM\nB.FRM\r", "/p/P.MAK");
    ASSERT_EQ(p.files().size(), 2u);
    p.AddFile("/p/C.FRM");
    // That line gets CR LF although the file uses LF. A lone LF would join the CR into an ordinary
    // line end, and the CR would no longer be text when read again.
    EXPECT_EQ(p.Save(), "A.FRM\nB.FRM\r\r\nC.FRM");
    Project again = Project::Parse(p.Save(), "/p/P.MAK");
    ASSERT_EQ(again.files().size(), 3u);
    EXPECT_EQ(again.files()[1].path, p.files()[1].path);
}

// Project files often spell names in another case than the disk does, which matters where file
// names are case-sensitive.
TEST(ProjectLoad, ResolvesPathsWrittenInAnotherCase) {
    TempDir dir("resolve");
    RealFileSystem files;
    dir.Write("Forms/Main.FRM", "VERSION 5.00\r\nBegin VB.Form Main \r\nEnd\r\n");
    std::string vbp =
        dir.Write("Demo.vbp", "Type=Exe\r\nForm=forms\\main.frm\r\nModule=M; missing\\M.bas\r\n");
    Project p =
        LoadProject(files, dir.path() + "/DEMO.VBP"); // the project's own name, in another case
    // The path is the name found on disk, not the one asked for.
    EXPECT_EQ(p.path(), vbp);
    ASSERT_EQ(p.files().size(), 2u);
    EXPECT_EQ(p.files()[0].resolvedPath, dir.path() + "/Forms/Main.FRM");
    // A missing file is no error when the project is loaded; its path is just joined as written.
    EXPECT_EQ(p.files()[1].resolvedPath, dir.path() + "/missing/M.bas");
    FormFile form = LoadForm(files, p.files()[0].resolvedPath);
    EXPECT_EQ(form.form()->name(), "Main");
    // A file added later is found the same way.
    dir.Write("Forms/Other.frm", "");
    // AddFile on a loaded project looks at the disk as well, so a file created after loading gets
    // its real spelling.
    EXPECT_EQ(p.AddFile("forms\\OTHER.FRM").resolvedPath, dir.path() + "/Forms/Other.frm");
}

TEST(ProjectLoad, MissingOrUnreadableRaisesWithTheFileName) {
    TempDir dir("errors");
    RealFileSystem files;
    // Written only to make the directory sub, which the third row tries to open as a file.
    dir.Write("sub/x.txt", "");
    // The error number and a part of the message expected for a path; each message must also
    // contain the path itself.
    struct Row {
        std::string path;
        int number;
        const char* reason;
    } rows[] = {
        {dir.path() + "/Nope.vbp", 53, "File not found"},
        {dir.path() + "/nodir/Nope.vbp", 53, "File not found"},
        {dir.path() + "/sub", 75, "directory"},
#ifndef _WIN32
        {"/dev/zero", 75, "not a regular file"}, // a POSIX device
#endif
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        // Runs each path through LoadProject first and then LoadForm, which must report the same
        // errors.
        for (int form = 0; form < 2; ++form) {
            try {
                if (form)
                    LoadForm(files, r.path);
                else
                    LoadProject(files, r.path);
                ADD_FAILURE() << "no error";
            } catch (const BasicError& e) {
                EXPECT_EQ(e.number(), r.number);
                EXPECT_TRUE(Contains(e.description(), r.path)) << e.description();
                EXPECT_TRUE(Contains(e.description(), r.reason)) << e.description();
            }
        }
    }
}

} // namespace
} // namespace tk::ide
