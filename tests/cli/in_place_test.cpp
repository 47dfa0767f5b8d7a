// The text commands on many files in place, and --check.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "codewin/text_commands.h"
#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"
#include "text_files.h"

namespace tk {
namespace {

using test::FileBytes;
using test::PutFile;

using test::CliRun;

CliRun Tinkerly(const std::string& cwd, const std::vector<std::string>& args) {
    return test::RunTinkerly(args, cwd);
}

const std::string kLf = "Sub A()\nIf x Then\ny = 1\nEnd If\nEnd Sub\n";
const std::string kLfIndented = "Sub A()\n   If x Then\n      y = 1\n   End If\nEnd Sub\n";
const std::string kCrLf = "Sub B()\r\nFor i = 1 To 2\r\nNext\r\nEnd Sub\r\n";
const std::string kCrLfIndented = "Sub B()\r\n   For i = 1 To 2\r\n   Next\r\nEnd Sub\r\n";

class InPlace : public ::testing::Test {
protected:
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
    EXPECT_EQ(run.code, 1);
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
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "a.bas\nb.bas\n");
    EXPECT_EQ(run.err, "");
    run = Tinkerly(dir.path(), {"indent", "--check", "ok.bas"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

TEST_F(InPlace, UsageErrors) {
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
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("tinkerly: Open.frm: "), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "Open.frm"), "Begin VB.Form F\nSub A()\n");
}

// After any single failure each file is either done (with its backup) or
// exactly as it was (without one), and the run says so in its exit code.
TEST(InPlaceUnderFaults, EachFileDoneOrUntouched) {
    const FaultKind kinds[] = {FaultKind::Open, FaultKind::Write, FaultKind::Flush,
                               FaultKind::Rename, FaultKind::Delete};
    cli::CrLfTransform indent = [](std::string_view crlf, std::string& out, std::vector<long>&,
                                   std::string&) {
        out = IndentText(crlf, 3);
        return true;
    };
    cli::BatchOptions options;
    options.inPlace = true;
    options.backup = "~";
    int failedRuns = 0;
    for (FaultKind kind : kinds) {
        for (int nth = 1; nth <= 6; ++nth) {
            SCOPED_TRACE("fault kind " + std::to_string(static_cast<int>(kind)) + " at " +
                         std::to_string(nth));
            test::TempDir dir;
            PutFile(dir / "a.bas", kLf);
            PutFile(dir / "b.bas", kCrLf);
            RealFileSystem real;
            FaultyFileSystem fs(real);
            fs.FailAt(kind, nth);
            std::istringstream in;
            std::ostringstream out, err;
            cli::Io io{in, out, err};
            int code = cli::RunOnFiles(io, fs, options, {dir / "a.bas", dir / "b.bas"}, indent);
            int done = 0;
            for (const auto& [name, before, after] : {std::tuple{"a.bas", kLf, kLfIndented},
                                                      std::tuple{"b.bas", kCrLf, kCrLfIndented}}) {
                std::string now = FileBytes(dir / name);
                bool backup = std::filesystem::exists(dir / (std::string(name) + "~"));
                if (now == after) {
                    ++done;
                    ASSERT_TRUE(backup) << name;
                    EXPECT_EQ(FileBytes(dir / (std::string(name) + "~")), before);
                } else {
                    EXPECT_EQ(now, before) << name;
                    EXPECT_FALSE(backup) << name;
                    EXPECT_NE(err.str().find(name), std::string::npos) << err.str();
                }
            }
            EXPECT_EQ(code, done == 2 ? 0 : 1) << err.str();
            EXPECT_EQ(test::NamesIn(dir.path()).size(), 2u + done) << "no temporary left";
            failedRuns += done < 2;
        }
    }
    EXPECT_GT(failedRuns, 10);
}

} // namespace
} // namespace tk
