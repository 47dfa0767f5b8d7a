// The text commands on many files in place, and --check.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <tuple>

#include "codewin/format_module.h"
#include "codewin/text_commands.h"
#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "support/cli_run.h"
#include "support/countdown.h"
#include "support/links.h"
#include "support/temp_dir.h"
#include "text_files.h"

namespace tk {
namespace {

using test::FileBytes;
using test::PutFile;

using test::CliRun;

// Runs the tool with cwd as its working directory, so tests can pass bare names such as a.bas and
// look for the same names in its output and error messages.
CliRun Tinkerly(const std::string& cwd, const std::vector<std::string>& args) {
    return test::RunTinkerly(args, cwd);
}

// The four texts are two before-and-after pairs, one with LF and one with CR LF line ends. Within
// a pair just the leading blanks differ, three per nesting level, so a match also proves that the
// file kept its own line ends.
const std::string kLf = "Sub A()\nIf x Then\ny = 1\nEnd If\nEnd Sub\n";
const std::string kLfIndented = "Sub A()\n   If x Then\n      y = 1\n   End If\nEnd Sub\n";
const std::string kCrLf = "Sub B()\r\nFor i = 1 To 2\r\nNext\r\nEnd Sub\r\n";
const std::string kCrLfIndented = "Sub B()\r\n   For i = 1 To 2\r\n   Next\r\nEnd Sub\r\n";

class InPlace : public ::testing::Test {
protected:
    // Gives each test two files that indenting changes, one that is already indented and one with
    // mode 0444. The test framework builds a new fixture object per test, so dir is new each time
    // as well.
    void SetUp() override {
        PutFile(dir / "a.bas", kLf);
        PutFile(dir / "b.bas", kCrLf);
        PutFile(dir / "ok.bas", kLfIndented);
        PutFile(dir / "ro.bas", kLf);
        ::chmod((dir / "ro.bas").c_str(), 0444);
    }
    test::TempDir dir;
};

// The others are done; the unreadable and the read-only file are named,
// with the reason, and left as they were.
TEST_F(InPlace, SeveralFilesOneUnreadableOneReadOnly) {
    std::filesystem::create_directory(dir / "dir.bas");
    std::vector<std::string> args = {"indent", "--in-place", "a.bas", "dir.bas",
                                     "ro.bas", "b.bas",      "ok.bas"};
    if (test::CanMakeUnreadable()) {
        PutFile(dir / "secret.bas", kLf);
        ::chmod((dir / "secret.bas").c_str(), 0);
        args.push_back("secret.bas");
    }
    CliRun run = Tinkerly(dir.path(), args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "wrote a.bas\nwrote b.bas\n");
    EXPECT_EQ(FileBytes(dir / "a.bas"), kLfIndented);
    EXPECT_EQ(FileBytes(dir / "b.bas"), kCrLfIndented);
    EXPECT_EQ(FileBytes(dir / "ok.bas"), kLfIndented);
    EXPECT_EQ(FileBytes(dir / "ro.bas"), kLf);
    EXPECT_EQ(test::ModeOf(dir / "ro.bas"), 0444u);
    EXPECT_NE(run.err.find("tinkerly: dir.bas: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tinkerly: ro.bas: Permission denied"), std::string::npos) << run.err;
    if (test::CanMakeUnreadable()) {
        EXPECT_NE(run.err.find("tinkerly: secret.bas: "), std::string::npos) << run.err;
        ::chmod((dir / "secret.bas").c_str(), 0644);
        EXPECT_EQ(FileBytes(dir / "secret.bas"), kLf);
    }
    std::vector<std::string> expected = {"a.bas", "b.bas", "dir.bas", "ok.bas", "ro.bas"};
    if (test::CanMakeUnreadable())
        expected.push_back("secret.bas");
    EXPECT_EQ(test::NamesIn(dir.path()), expected) << "no temporary or backup left";
}

// Files that need nothing are settled without their lock; a read-only one
// is still refused, as a locked rewrite would refuse it.
TEST_F(InPlace, NothingToChangeStillNamesAReadOnlyFile) {
    PutFile(dir / "ro-ok.bas", kLfIndented);
    ::chmod((dir / "ro-ok.bas").c_str(), 0444);
    CliRun run = Tinkerly(dir.path(), {"indent", "-i", "ok.bas", "ro-ok.bas"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tinkerly: ro-ok.bas: Permission denied\n");
    EXPECT_EQ(FileBytes(dir / "ro-ok.bas"), kLfIndented);
}

// As --help says: the name gets the new file; a hard link keeps the old
// content, a symbolic link is written through.
TEST_F(InPlace, HardLinkKeepsTheOldContentSymbolicLinkIsWrittenThrough) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX links; Wine makes no symbolic links";
#else
    ASSERT_EQ(::link((dir / "a.bas").c_str(), (dir / "hard.bas").c_str()), 0);
    ASSERT_EQ(::symlink("b.bas", (dir / "soft.bas").c_str()), 0);
    CliRun run = Tinkerly(dir.path(), {"indent", "-i", "a.bas", "soft.bas"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "a.bas"), kLfIndented);
    EXPECT_EQ(FileBytes(dir / "hard.bas"), kLf);
    EXPECT_EQ(FileBytes(dir / "b.bas"), kCrLfIndented);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "soft.bas"));
#endif
}

// A name beyond ASCII and with a blank goes through the command line (on
// Windows in UTF-16) and back out in the report as it was given.
TEST_F(InPlace, NamesBeyondAsciiComeBackAsGiven) {
    const std::string name = "M\xC3\xB3"
                             "dulo uno.bas"; // Módulo uno.bas
    PutFile(dir / name, kLf);
    CliRun run = Tinkerly(dir.path(), {"indent", "-i", name});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + name + "\n");
    EXPECT_EQ(FileBytes(dir / name), kLfIndented);
    run = Tinkerly(dir.path(), {"indent", "--check", name});
    EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(InPlace, BackupKeepsTheOriginalOfChangedFilesOnly) {
    CliRun run = Tinkerly(dir.path(), {"indent", "-i", "--backup", ".orig", "a.bas", "ok.bas"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "a.bas"), kLfIndented);
    EXPECT_EQ(FileBytes(dir / "a.bas.orig"), kLf);
    EXPECT_FALSE(std::filesystem::exists(dir / "ok.bas.orig"));
}

TEST_F(InPlace, CheckNamesTheFilesThatWouldChange) {
    auto before = test::Snapshot(dir.path());
    CliRun run = Tinkerly(dir.path(), {"indent", "--check", "ok.bas", "a.bas", "b.bas"});
    // With --check, exit code 1 means that at least one file would change. The names come in
    // argument order without ok.bas, and the error stream stays empty because this is a result,
    // not a failure.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "a.bas\nb.bas\n");
    EXPECT_EQ(run.err, "");
    run = Tinkerly(dir.path(), {"indent", "--check", "ok.bas"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    // The snapshot dates from before both runs, so this covers the one that found changes and the
    // one that did not.
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

TEST_F(InPlace, UsageErrors) {
    // In order: no file given, --check together with --in-place, --backup without --in-place, and
    // an empty suffix, which would give the backup the file's own name.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"indent", "--in-place"},
             {"comment", "--check", "--in-place", "a.bas"},
             {"uncomment", "--backup", ".b", "a.bas"},
             {"xbase2vb", "-i", "--backup", "", "a.bas"},
         }) {
        CliRun run = Tinkerly(dir.path(), args);
        EXPECT_EQ(run.code, 2) << args[1];
        EXPECT_NE(run.err.find("\nUsage: tinkerly " + args[0] + " "), std::string::npos) << run.err;
    }
    EXPECT_EQ(FileBytes(dir / "a.bas"), kLf);
}

// A project stands for its modules; in a form or a class only the code
// after the header changes, and Attribute lines stay wherever they are.
TEST_F(InPlace, ProjectFormsAndClasses) {
    const std::string formHead = "VERSION 4.00\nBegin VB.Form Form1 \n   Caption = \"If x Then\"\n"
                                 "   Begin VB.CommandButton Command1 \n   End\nEnd\n"
                                 "Attribute VB_Name = \"Form1\"\nAttribute VB_Creatable = False\n";
    PutFile(dir / "Form1.frm", formHead + "Sub Command1_Click ()\nIf x Then\ny\nEnd If\nEnd Sub\n");
    const std::string classHead = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                  "Attribute VB_Name = \"Class1\"\r\n";
    PutFile(dir / "Class1.cls",
            classHead + "Public Property Get Value ()\r\nAttribute Value.VB_UserMemId = 0\r\n"
                        "Value = 1\r\nEnd Property\r\n");
    const std::string project =
        "Form=Form1.frm\r\nModule=Module1; a.bas\r\nClass=Class1; Class1.cls\r\n";
    PutFile(dir / "Proj.vbp", project);

    CliRun run = Tinkerly(dir.path(), {"comment", "--check", "Proj.vbp"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.out.find("Form1.frm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("a.bas\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Class1.cls\n"), std::string::npos) << run.out;

    run = Tinkerly(dir.path(), {"comment", "--in-place", "Proj.vbp", "a.bas"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "Form1.frm"),
              formHead + "'Sub Command1_Click ()\n'If x Then\n'y\n'End If\n'End Sub\n");
    EXPECT_EQ(FileBytes(dir / "Class1.cls"),
              classHead + "'Public Property Get Value ()\r\nAttribute Value.VB_UserMemId = 0\r\n"
                          "'Value = 1\r\n'End Property\r\n");
    EXPECT_EQ(FileBytes(dir / "a.bas"), "'Sub A()\n'If x Then\n'y = 1\n'End If\n'End Sub\n")
        << "a file named twice is done once";
    EXPECT_EQ(FileBytes(dir / "Proj.vbp"), project);

    // A form whose description does not end is refused as it is.
    PutFile(dir / "Open.frm", "Begin VB.Form F\nSub A()\n");
    run = Tinkerly(dir.path(), {"indent", "-i", "Open.frm"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("tinkerly: Open.frm: "), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "Open.frm"), "Begin VB.Form F\nSub A()\n");
}

// Every module kind keeps its header byte for byte under every in-place
// command: a .bas module its VB_Name line, the designers their description.
TEST_F(InPlace, EveryModuleKindKeepsItsHeader) {
    const std::string basHead = "Attribute VB_Name = \"Module2\"\n";
    const std::string ctlHead = "VERSION 5.00\r\nBegin VB.UserControl Dial \r\n"
                                "   Begin VB.Timer Timer1 \r\n   End\r\nEnd\r\n"
                                "Attribute VB_Name = \"Dial\"\r\nAttribute VB_Exposed = True\r\n";
    const std::string pagHead = "VERSION 5.00\nBegin VB.PropertyPage General \nEnd\n"
                                "Attribute VB_Name = \"General\"\n";
    const std::string code = "Option Explicit\nSub A()\nIf x Then\ny = 1\nEnd If\nEnd Sub\n";
    struct Kind {
        const char* name;
        std::string head;
    };
    const Kind kinds[] = {{"m.bas", basHead},
                          {"d.ctl", ctlHead},
                          {"g.pag", pagHead},
                          {"u.dob", pagHead},
                          {"x.dsr", ctlHead}};
    for (const char* command : {"comment", "indent", "xbase2vb", "format"}) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(command) + " " + k.name);
            PutFile(dir / k.name, k.head + code);
            CliRun run = Tinkerly(dir.path(), {command, "-i", k.name});
            ASSERT_EQ(run.code, 0) << run.err;
            std::string after = FileBytes(dir / k.name);
            EXPECT_EQ(after.substr(0, k.head.size()), k.head);
            EXPECT_NE(after.substr(k.head.size()), code) << "the code part was done";
        }
    }
}

// A code part of one line without a line end, under an LF header: a line
// end the command adds is LF too, not a CR LF in an LF file.
TEST_F(InPlace, ALastLineWithoutEndFollowsTheHeadersLineEnds) {
    const std::string head = "VERSION 1.0 CLASS\nBEGIN\n  MultiUse = -1\nEND\n"
                             "Attribute VB_Name = \"C\"\n";
    for (const char* command : {"indent", "format", "comment"}) {
        SCOPED_TRACE(command);
        PutFile(dir / "c.cls", head + "Dim x");
        CliRun run = Tinkerly(dir.path(), {command, "-i", "c.cls"});
        ASSERT_EQ(run.code, 0) << run.err;
        std::string after = FileBytes(dir / "c.cls");
        EXPECT_EQ(after.substr(0, head.size()), head);
        EXPECT_EQ(after.find('\r'), std::string::npos) << after;
    }
}

// format lays out whole files from module level; indent stays the add-in's
// command for a selection, which starts one level in.
TEST_F(InPlace, FormatWholeFiles) {
    const std::string head = "Attribute VB_Name = \"Module3\"\r\n";
    PutFile(dir / "f.bas", head + "  Option Explicit\r\nPrivate Type P\r\nx As Long\r\nEnd Type\r\n"
                                  "Sub A()  \r\nIf x Then\r\ny = 1\r\nEnd If\r\nEnd Sub\r\n");
    const std::string formatted = head + "Option Explicit\r\nPrivate Type P\r\n    x As Long\r\n"
                                         "End Type\r\nSub A()\r\n    If x Then\r\n"
                                         "        y = 1\r\n    End If\r\nEnd Sub\r\n";
    CliRun run = Tinkerly(dir.path(), {"format", "f.bas"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, formatted);
    run = Tinkerly(dir.path(), {"format", "--check", "f.bas", "ok.bas"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "f.bas\nok.bas\n");
    run = Tinkerly(dir.path(), {"format", "-i", "--width", "2", "a.bas"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "a.bas"), "Sub A()\n  If x Then\n    y = 1\n  End If\nEnd Sub\n");
    run = Tinkerly(dir.path(), {"format", "-i", "f.bas"});
    EXPECT_EQ(FileBytes(dir / "f.bas"), formatted);
    run = Tinkerly(dir.path(), {"format", "--check", "f.bas"});
    EXPECT_EQ(run.code, 0) << "formatted once is formatted";
    EXPECT_EQ(run.out, "");
    // A project's user controls are its modules too; its related documents are not.
    PutFile(dir / "Dial.ctl", "VERSION 5.00\r\nBegin VB.UserControl Dial\r\nEnd\r\n"
                              "Attribute VB_Name = \"Dial\"\r\nSub A()\r\nx = 1\r\nEnd Sub\r\n");
    PutFile(dir / "notes.txt", "  x\r\n");
    PutFile(dir / "P2.vbp", "Module=F; f.bas\r\nUserControl=Dial.ctl\r\nRelatedDoc=notes.txt\r\n");
    run = Tinkerly(dir.path(), {"format", "--check", "P2.vbp"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Dial.ctl\n");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"format", "--width", "17", "f.bas"},
             {"format", "--width", "x", "f.bas"},
             {"format", "a.bas", "b.bas"},
             {"format", "P.vbp"},
         }) {
        run = Tinkerly(dir.path(), args);
        EXPECT_EQ(run.code, 2) << args[1];
        EXPECT_NE(run.err.find("\nUsage: tinkerly format "), std::string::npos) << run.err;
    }
}

// A file printed is read a block at a time; what it prints is what the
// same file rewritten in place holds, whether a statement or the header
// runs over from one block into the next. A header that does not end
// prints nothing and says why.
TEST_F(InPlace, FormatPrintsLargeFilesAsItRewritesThem) {
    std::string code;
    for (int i = 0; code.size() < (3u << 20); ++i)
        code += "Sub P" + std::to_string(i) +
                "()\r\nx = F(a, _\n   b) ' c\r\n"
                "If x Then: y = G(1, _\r\nAttribute Q = 1\r\nAttribute P.VB_UserMemId = 0 _\r\n"
                "End If\r\nEnd Sub\n";
    std::string description = "VERSION 5.00\r\nBegin VB.Form F\r\n";
    // Longer than the part of a header held while its end is looked for.
    while (description.size() < (3u << 20))
        description += "   Caption = \"If x Then\"\r\n";
    description += "End\r\nAttribute VB_Name = \"F\"\r\n";
    const std::string attribute = "Attribute VB_Name = \"Big\"\r\n";
    const std::vector<std::tuple<std::string, std::string, std::size_t>> files = {
        {"big.bas", attribute + code + "  End Sub  ", attribute.size()},
        {"big.frm", description + code, description.size()},
    };
    for (const auto& [name, bytes, header] : files) {
        PutFile(dir / name, bytes);
        // Standard input has no name: its header is found from its content.
        FormatOptions width3;
        width3.width = 3;
        CliRun piped = test::RunTinkerly({"format", "--width", "3", "-"}, dir.path(), dir / name);
        ASSERT_EQ(piped.code, 0) << piped.err;
        EXPECT_TRUE(piped.out == FormatModule(bytes, width3)) << name;
        CliRun printed = Tinkerly(dir.path(), {"format", "--width", "3", name});
        ASSERT_EQ(printed.code, 0) << printed.err;
        CliRun rewrite = Tinkerly(dir.path(), {"format", "-i", "--width", "3", name});
        ASSERT_EQ(rewrite.code, 0) << rewrite.err;
        EXPECT_TRUE(printed.out == FileBytes(dir / name)) << name;
        EXPECT_NE(printed.out, bytes) << name;
        EXPECT_TRUE(printed.out.substr(0, header) == bytes.substr(0, header)) << name;
    }
    PutFile(dir / "open.frm", description.substr(0, description.size() - 40));
    CliRun run = Tinkerly(dir.path(), {"format", "open.frm"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("open.frm: not a form file, or its description does not end"),
              std::string::npos)
        << run.err;
}

// Whichever file-system call fails, each file is either done (with its
// backup) or exactly as it was (with its old backup, if it had one), no
// temporary is left, and a file not done is named.
TEST(InPlaceUnderFaults, EachFileDoneOrUntouched) {
    cli::CrLfTransform indent = [](std::string_view crlf, std::string& out, std::vector<long>&,
                                   std::string&) {
        out = IndentText(crlf, 3);
        return true;
    };
    cli::BatchOptions options;
    options.inPlace = true;
    options.backup = "~";
    const std::string oldBackup = "an older backup\n";
    std::unique_ptr<test::TempDir> dir;
    RealFileSystem real;
    std::unique_ptr<FaultyFileSystem> fs;
    std::ostringstream out, err;
    int code = 0, failedRuns = 0;
    int calls = test::CountDown(
        [&]() -> FaultyFileSystem& {
            dir = std::make_unique<test::TempDir>();
            PutFile(*dir / "a.bas", kLf);
            PutFile(*dir / "a.bas~", oldBackup);
            PutFile(*dir / "b.bas", kCrLf);
            fs = std::make_unique<FaultyFileSystem>(real);
            out.str("");
            err.str("");
            return *fs;
        },
        [&] {
            std::istringstream in;
            cli::Io io{in, out, err, *fs};
            code = cli::RunOnFiles(io, options, {*dir / "a.bas", *dir / "b.bas"}, indent);
        },
        [&](int k) {
            int done = 0;
            std::vector<std::string> names = {"a.bas", "a.bas~", "b.bas"};
            for (const auto& [name, before, after, backupBefore] :
                 {std::tuple{"a.bas", kLf, kLfIndented, oldBackup},
                  std::tuple{"b.bas", kCrLf, kCrLfIndented, std::string()}}) {
                std::string now = FileBytes(*dir / name);
                std::string backupPath = *dir / (std::string(name) + "~");
                std::string backup =
                    std::filesystem::exists(backupPath) ? FileBytes(backupPath) : std::string();
                if (now == after) {
                    ++done;
                    if (backupBefore.empty())
                        names.push_back(backupPath.substr(backupPath.rfind('/') + 1));
                    EXPECT_EQ(backup, before) << name;
                } else {
                    EXPECT_EQ(now, before) << name;
                    EXPECT_EQ(backup, backupBefore) << name;
                    // Named, or the whole run stopped before writing.
                    EXPECT_TRUE(err.str().find(name) != std::string::npos ||
                                err.str().find("nothing written") != std::string::npos)
                        << err.str();
                }
            }
            EXPECT_EQ(code, done == 2 ? 0 : 2) << err.str();
            std::sort(names.begin(), names.end());
            EXPECT_EQ(test::NamesIn(dir->path()), names) << "no temporary left";
            if (k == 0) {
                EXPECT_EQ(done, 2);
            }
            failedRuns += done < 2;
        });
    EXPECT_GT(calls, 10);
    EXPECT_GT(failedRuns, 10);
}

// A backup name that would cost data stops the run before anything is
// written, and the message names it.
TEST_F(InPlace, BackupNamesThatWouldCostDataAreRefused) {
    PutFile(dir / "a.bas.bas", kLf);
    PutFile(dir / "target", "elsewhere\n");
    // Where no link can be made (Wine), the case of the link is left out.
    const bool linked = test::MakeSymlink(dir / "target", dir / "a.bas.lnk");
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{"--backup", ".bas", "a.bas", "a.bas.bas"}, "a.bas.bas"},
        {{"--backup", ".lnk", "a.bas"}, "a.bas.lnk"},
        {{"--backup", "/x", "a.bas"}, "a.bas/x"},
        {{"--backup", "/../../x", "a.bas"}, "a.bas/../../x"},
    };
    for (const Case& c : cases) {
        if (c.named == "a.bas.lnk" && !linked)
            continue;
        auto before = test::Snapshot(dir.path());
        std::vector<std::string> args = {"indent", "-i"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliRun run = Tinkerly(dir.path(), args);
        EXPECT_EQ(run.code, 2) << c.named;
        EXPECT_NE(run.err.find("tinkerly: " + c.named + ": "), std::string::npos) << run.err;
        EXPECT_EQ(test::Snapshot(dir.path()), before) << c.named;
    }
}

} // namespace
} // namespace tk
