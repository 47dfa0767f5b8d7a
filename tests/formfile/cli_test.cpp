// The built tinkerly binary on small forms in a scratch directory.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "form_fixture.h"
#include "form_verify.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::CrLfText;
using test::FileBytes;
using test::PutFile;

struct CliRun {
    int code;
    std::string out, err;
};

std::string Quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs tinkerly with its output in a directory of its own, apart from the
// files under test.
CliRun Tinkerly(const std::vector<std::string>& args) {
    test::TempDir outputs;
    std::string command = Quoted(TINKERLY_BIN);
    for (const auto& a : args)
        command += " " + Quoted(a);
    std::string out = outputs / "stdout", err = outputs / "stderr";
    command += " >" + Quoted(out) + " 2>" + Quoted(err);
    int status = std::system(command.c_str());
    CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(out), FileBytes(err)};
    return run;
}

std::string Lf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

const std::vector<std::string> kTarget = {
    "VERSION 4.00", "Begin VB.Form Target",          "   Begin VB.Menu mnuEdit", "   End",
    "End",          "Attribute VB_Name = \"Target\""};

class TinkerlyFormFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The source arrives with LF line ends, as many checkouts have it.
        std::vector<std::string> form = test::AllLines(test::SampleForm());
        form.insert(form.begin() + 2, "   Icon            =   MAIN.FRX:0000");
        PutFile(dir / "Main.frm", Lf(form));
        PutFile(dir / "main.frx", "pictures");
        PutFile(dir / "target.frm", CrLfText(kTarget));
        PutFile(dir / "module.bas",
                "Attribute VB_Name = \"Module1\"\r\nSub Main ()\r\nEnd Sub\r\n");
        PutFile(dir / "open.frm",
                CrLfText({"Begin VB.Form F", "   Begin VB.Label L1", "      Caption = \"x\""}));
    }
    test::TempDir dir;
};

TEST_F(TinkerlyFormFile, DeleteControls) {
    std::string form = dir / "Main.frm";
    CliRun run = Tinkerly({"delete-controls", form, "--control", "Frame1", "--control", "Text1"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + form + " (deleted Frame1, Text1)\n");
    EXPECT_EQ(run.err, "");
    std::vector<std::string> expected = test::LinesWithout(
        test::SampleForm(), {"frame", "text1", "cmdInner_Click", "Text1_Change"});
    expected.insert(expected.begin() + 2, "   Icon            =   MAIN.FRX:0000");
    EXPECT_TRUE(test::VerifyForm(FileBytes(form), expected));

    run = Tinkerly({"delete-controls", form, "--control", "Command1", "--code-only"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + form + " (deleted the code of Command1)\n");
    EXPECT_EQ(FileBytes(form).find("Sub Command1_Click"), std::string::npos);
    EXPECT_NE(FileBytes(form).find("Begin VB.CommandButton Command1 "), std::string::npos);
}

TEST_F(TinkerlyFormFile, CopyControlsAndMenus) {
    std::string source = dir / "Main.frm", target = dir / "target.frm";
    CliRun run = Tinkerly({"copy-controls", source, target, "--control", "Command1", "--menus"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "wrote " + target + " (copied Command1 and the menus from " + source + ")\n");
    std::vector<std::string> expected = {kTarget[0], kTarget[1]};
    for (const auto& l : test::Piece(test::SampleForm(), "command1"))
        expected.push_back(l);
    expected.push_back("");
    expected.insert(expected.end(), kTarget.begin() + 2, kTarget.begin() + 4);
    for (const auto& l : test::Piece(test::SampleForm(), "menus"))
        expected.push_back(l);
    expected.push_back("");
    expected.insert(expected.end(), kTarget.begin() + 4, kTarget.end());
    for (const char* proc : {"Command1_Click", "Command10_Click", "helper", "mnuFileExit_Click"})
        for (const auto& l : test::Piece(test::SampleForm(), proc))
            expected.push_back(l);
    expected[expected.size() - 12] = "Private Sub Command1_Click ()"; // trailing blanks dropped
    expected.push_back("");
    EXPECT_TRUE(test::VerifyForm(FileBytes(target), expected));
}

TEST_F(TinkerlyFormFile, CloneFormWithItsCompanion) {
    std::string source = dir / "Main.frm", target = dir / "Copy.frm";
    CliRun run = Tinkerly({"clone-form", source, target, "--name", "frmCopy"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + target + " and " + dir / "COPY.FRX" + " (cloned from " + source +
                           " as frmCopy)\n");
    std::string clone = FileBytes(target);
    EXPECT_TRUE(test::IsWellFormedForm(clone));
    EXPECT_NE(clone.find("\r\nBegin VB.Form frmCopy\r\n"), std::string::npos);
    EXPECT_NE(clone.find("Icon            =   Copy.FRX:0000"), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "COPY.FRX"), "pictures");
}

TEST_F(TinkerlyFormFile, FailuresLeaveEveryFileAsItWas) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file; // the file the message names
        std::string reason;
    };
    std::string form = dir / "Main.frm";
    const Case cases[] = {
        {"DeleteInAModule",
         {"delete-controls", dir / "module.bas", "--control", "Main"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
        {"DeleteBlockWithoutEnd",
         {"delete-controls", dir / "open.frm", "--control", "L1"},
         dir / "open.frm",
         "Input past end of file"},
        {"DeleteMissingFile",
         {"delete-controls", dir / "none.frm", "--control", "L1"},
         dir / "none.frm",
         "File not found"},
        {"CopyToMissingTarget",
         {"copy-controls", form, dir / "new.frm", "--control", "Command1"},
         dir / "new.frm",
         "File not found"},
        {"CopyIntoAModule",
         {"copy-controls", form, dir / "module.bas", "--menus"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
        {"CopyOntoItself",
         {"copy-controls", form, dir / "MAIN.FRM", "--menus"},
         dir / "MAIN.FRM",
         "Output Form Name can't be the same as the original!"},
        {"CloneOntoItself",
         {"clone-form", form, dir / "main.FRM", "--name", "X"},
         dir / "main.FRM",
         "Cloned Form Name can't be the same as the original!"},
        {"CloneEmptyName",
         {"clone-form", form, dir / "x.frm", "--name", ""},
         dir / "x.frm",
         "You must choose a name for Cloned Form!"},
        {"CloneAModule",
         {"clone-form", dir / "module.bas", dir / "x.frm", "--name", "X"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = test::Snapshot(dir.path());
        CliRun run = Tinkerly(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tinkerly: " + c.file + ": " + c.reason + "\n");
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

// Both rewriting commands, through a link and onto a read-only form.
const struct RewriteCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the form rewritten
    const char* gone;              // text the rewrite takes out or puts in
    bool adds;
} kRewrites[] = {
    {"Delete", {"delete-controls", "@", "--control", "mnuEdit"}, "Begin VB.Menu mnuEdit", false},
    {"Copy",
     {"copy-controls", "Main.frm", "@", "--control", "Command1"},
     "Begin VB.CommandButton Command1",
     true},
};

std::vector<std::string> ArgsFor(const RewriteCase& c, const test::TempDir& dir,
                                 const std::string& form) {
    std::vector<std::string> args;
    for (const std::string& a : c.args)
        args.push_back(a == "@" ? form : a == "Main.frm" ? dir / a : a);
    return args;
}

TEST_F(TinkerlyFormFile, RewritesThroughALinkAndKeepsIt) {
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink("../target.frm", dir / "sub" + std::string("/link.frm"));
    for (const RewriteCase& c : kRewrites) {
        SCOPED_TRACE(c.name);
        PutFile(dir / "target.frm", CrLfText(kTarget));
        CliRun run = Tinkerly(ArgsFor(c, dir, dir / "sub" + std::string("/link.frm")));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "sub" + std::string("/link.frm")));
        EXPECT_EQ(FileBytes(dir / "target.frm").find(c.gone) != std::string::npos, c.adds);
    }
}

TEST_F(TinkerlyFormFile, RefusesAReadOnlyForm) {
    std::string target = dir / "target.frm";
    ::chmod(target.c_str(), 0444);
    for (const RewriteCase& c : kRewrites) {
        SCOPED_TRACE(c.name);
        auto before = test::Snapshot(dir.path());
        CliRun run = Tinkerly(ArgsFor(c, dir, target));
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "tinkerly: " + target + ": Permission denied\n");
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

// Two runs on one large form, started together, each deleting another
// control: the result is both deletions, as if one had run after the other.
TEST_F(TinkerlyFormFile, TwoRunsAtOnceLoseNoChange) {
    // Names no other name contains: the tools match a name anywhere in another.
    auto block = [](const std::string& name) {
        return "   Begin VB.Label " + name + "\r\n      Caption = \"label\"\r\n   End\r\n";
    };
    std::string form = dir / "big.frm";
    std::string text = "VERSION 4.00\r\nBegin VB.Form Big\r\n" + block("First") + block("Second");
    for (int i = 0; i < 40000; ++i)
        text += block("Lbl" + std::to_string(i));
    text += "End\r\nAttribute VB_Name = \"Big\"\r\n";
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(trial);
        PutFile(form, text);
        std::string bin = Quoted(TINKERLY_BIN), f = Quoted(form), rc = dir / "rc";
        std::string script =
            bin + " delete-controls " + f + " --control First >/dev/null 2>&1 & a=$!; " + bin +
            " delete-controls " + f + " --control Second >/dev/null 2>&1 & b=$!; " +
            "wait $a; x=$?; wait $b; echo $x $? >" + Quoted(rc);
        ASSERT_EQ(std::system(("sh -c " + Quoted(script)).c_str()), 0);
        EXPECT_EQ(FileBytes(rc), "0 0\n");
        std::string after = FileBytes(form);
        EXPECT_EQ(after.size(), text.size() - block("First").size() - block("Second").size());
        EXPECT_EQ(after.find(block("First")), std::string::npos);
        EXPECT_EQ(after.find(block("Second")), std::string::npos);
        for (const std::string& name : test::NamesIn(dir.path()))
            EXPECT_EQ(name.find(".tk~"), std::string::npos) << name;
    }
}

TEST_F(TinkerlyFormFile, UsageErrors) {
    std::string form = dir / "Main.frm";
    const std::vector<std::string> cases[] = {
        {"delete-controls", form},
        {"delete-controls", form, "--control", ""},
        {"delete-controls", form, "--control", "A", "--keep"},
        {"delete-controls", form, "extra", "--control", "A"},
        {"copy-controls", form, dir / "target.frm"},
        {"copy-controls", form, "--menus"},
        {"clone-form", form, dir / "x.frm"},
        {"clone-form", form, dir / "x.frm", "--name"},
    };
    auto before = test::Snapshot(dir.path());
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        CliRun run = Tinkerly(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("tinkerly: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

} // namespace
} // namespace tk
