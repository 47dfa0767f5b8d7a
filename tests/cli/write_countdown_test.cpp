// Every writing subcommand run with its k-th file-system call failing, for
// every k until a run meets no fault: after each run every file holds its
// old bytes or its new ones (a backup the old bytes of the file it keeps,
// once that file is new), no temporary is left, and a run that fails names
// the file it failed on.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli.h"
#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "subcommands.h"
#include "support/countdown.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using Snapshot = std::map<std::string, test::FileState>;
using Run = int (*)(cli::Io&, cli::Args);

// One row of the command table: the subcommand's function, its arguments and the text it reads as
// input. File names in args and backups are relative; RunIn joins the arguments to the temporary
// folder of the round, while the checks look the backups up by the same relative names in the
// snapshots.
struct Command {
    const char* name;
    Run run;
    cli::Args args;
    std::string input;
    // Pairs of a file and its backup: the backup is new exactly when the file is.
    std::vector<std::pair<std::string, std::string>> backups;
};

// Builds the starting state for the reference run and again for each fault round. It must produce
// the same bytes every time, since snapshots from different folders are compared with each other.
void LayOut(const test::TempDir& dir) {
    std::filesystem::copy(std::string(TK_SOURCE_DIR) + "/samples/Sample", dir.path(),
                          std::filesystem::copy_options::recursive);
    test::PutFile(dir / "a.bas", "Sub A ()\r\nIf x Then\r\ny = 1\r\nEnd If\r\nEnd Sub\r\n");
    test::PutFile(dir / "b.bas", "Sub B ()\nx = 1\nEnd Sub\n");
    // Backups exist beforehand, so a run has to replace them, and the checks can tell an old
    // backup from a new one by its content.
    test::PutFile(dir / "a.bas.orig", "an older backup\r\n");
    test::PutFile(dir / "HELPERS.BAK", "an older backup\r\n");
    test::PutFile(dir / "X.PRG", "* a comment\r\nIF x = 1\r\n  ? \"one\"\r\nENDIF\r\n");
    test::PutFile(dir / "Target.frm", "VERSION 4.00\r\nBegin VB.Form Target\r\nEnd\r\n"
                                      "Attribute VB_Name = \"Target\"\r\n");
}

int RunIn(const test::TempDir& dir, FileSystem& fs, const Command& c, std::string& err) {
    std::istringstream in(c.input);
    std::ostringstream out, errs;
    cli::Io io{in, out, errs, fs, c.name};
    cli::Args args;
    // An argument with a dot in it that starts with neither '-' nor '.' is taken as a file and
    // placed in the folder. So a.bas becomes a path there, while --backup, the suffix .orig,
    // (declarations) and frmNew pass through as they are. A new row whose plain argument contains
    // a dot would be turned into a path too.
    for (const std::string& a : c.args)
        args.push_back(a.find('.') != std::string::npos && a[0] != '-' && a[0] != '.' ? dir / a
                                                                                      : a);
    int code = c.run(io, args);
    err = errs.str();
    return code;
}

TEST(WriteCountdown, EveryWritingSubcommandUnderEveryFault) {
    const Command commands[] = {
        {"comment",
         cli::RunComment,
         {"-i", "--backup", ".orig", "a.bas"},
         "",
         {{"a.bas", "a.bas.orig"}}},
        {"indent", cli::RunIndent, {"-i", "a.bas", "b.bas"}, "", {}},
        {"format", cli::RunFormat, {"-i", "a.bas"}, "", {}},
        {"xbase2vb", cli::RunXbase2vb, {"-i", "X.PRG"}, "", {}},
        {"save-section",
         cli::RunSaveSection,
         {"Helpers.bas", "(declarations)"},
         "' saved\r\n",
         {{"Helpers.bas", "HELPERS.BAK"}}},
        {"clone-form", cli::RunCloneForm, {"Main.frm", "New.frm", "--name", "frmNew"}, "", {}},
        {"clone-form",
         cli::RunCloneForm,
         {"Main.frm", "Options.frm", "--name", "frmNew", "--force"},
         "",
         {}},
        {"copy-controls",
         cli::RunCopyControls,
         {"Main.frm", "Target.frm", "--control", "cmdClear"},
         "",
         {}},
        {"delete-controls", cli::RunDeleteControls, {"Main.frm", "--control", "cmdClear"}, "", {}},
    };
    RealFileSystem real;
    for (const Command& c : commands) {
        SCOPED_TRACE(std::string(c.name) + " " + c.args[0] + " " + c.args[1]);
        Snapshot before, after;
        {
            // The reference run, without faults, fixes the two states that each file may have
            // later. If the command changed nothing, old and new would be the same and the checks
            // below would prove little, hence the ASSERT_NE.
            test::TempDir dir;
            LayOut(dir);
            before = test::Snapshot(dir.path());
            std::string err;
            ASSERT_EQ(RunIn(dir, real, c, err), 0) << err;
            after = test::Snapshot(dir.path());
            ASSERT_NE(after, before);
        }
        // Declared outside the three callbacks because all of them use these: the first replaces
        // folder and file system for a fresh round, the second runs the command and the third
        // inspects what is left.
        std::unique_ptr<test::TempDir> dir;
        std::unique_ptr<FaultyFileSystem> fs;
        int code = 0, failed = 0;
        std::string err;
        int calls = test::CountDown(
            [&]() -> FaultyFileSystem& {
                dir = std::make_unique<test::TempDir>();
                LayOut(*dir);
                fs = std::make_unique<FaultyFileSystem>(real);
                return *fs;
            },
            [&] { code = RunIn(*dir, *fs, c, err); },
            [&](int k) {
                Snapshot now = test::Snapshot(dir->path());
                // Names are gathered from all three snapshots, so a file that has vanished and one
                // that has newly appeared are both checked.
                std::set<std::string> names;
                for (const auto* s : {&before, &after, &now})
                    for (const auto& [name, state] : *s)
                        names.insert(name);
                // A missing file is an empty optional, which makes absence a state like any other.
                // New.frm may be absent, as before, or complete, as after; a stray file absent
                // from both snapshots matches neither and fails.
                auto state = [](const Snapshot& s, const std::string& name) {
                    auto it = s.find(name);
                    return it == s.end() ? std::optional<test::FileState>() : it->second;
                };
                for (const std::string& name : names) {
                    EXPECT_EQ(name.find(".tk~"), std::string::npos) << "a temporary is left";
                    auto is = state(now, name);
                    EXPECT_TRUE(is == state(before, name) || is == state(after, name)) << name;
                }
                // Compares two yes/no answers, so both files must be new or neither. If a.bas were
                // new while a.bas.orig still held the older backup, this would be true against
                // false.
                for (const auto& [file, backup] : c.backups)
                    EXPECT_EQ(state(now, file) == state(after, file),
                              state(now, backup) == state(after, backup))
                        << file << " and its backup " << backup;
                // With k at 0 the command has to succeed and leave exactly the state of the
                // reference run; in the other rounds a mix of old and new files is allowed.
                if (k == 0) {
                    EXPECT_EQ(code, 0) << err;
                    EXPECT_EQ(now, after);
                }
                if (code != 0) {
                    ++failed;
                    EXPECT_NE(err.find("tinkerly: " + dir->path() + "/"), std::string::npos)
                        << "the message names the file: " << err;
                }
            });
        // Guards against an empty proof: if no fault ever made the command fail, the check of the
        // message above would never have run.
        EXPECT_GT(failed, 0);
        EXPECT_GT(calls, 3);
        RecordProperty(std::string(c.name) + "_" + c.args[0] + "_calls", calls);
    }
}

} // namespace
} // namespace tk
