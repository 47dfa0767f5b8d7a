// Runs the built tinkerly binary's sections, section and save-section.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

struct Cli {
    test::TempDir dir;
    std::string out, err;
    int Run(const std::string& args, const std::string& input = "") {
        test::PutFile(dir / "in", input);
        auto run = test::RunProgram(TINKERLY_EXE, test::SplitWords(args), dir.path(), dir / "in");
        out = run.out;
        err = run.err;
        return run.code;
    }
};

const std::string kMain = "Dim a\nSub A (x)\n  a = x\nEnd Sub\nSub B ()\nEnd Sub\n";

TEST(SectionsCli, ListPrintAndSaveBack) {
    Cli c;
    test::PutFile(c.dir / "MAIN.BAS", kMain);
    ASSERT_EQ(c.Run("sections MAIN.BAS"), 0) << c.err;
    EXPECT_EQ(c.out, "(declarations)|0000001\nA|0000007\nB|0000033\n");
    ASSERT_EQ(c.Run("section MAIN.BAS a"), 0) << c.err;
    EXPECT_EQ(c.out, "Sub A (x)\n  a = x\nEnd Sub\n");
    // The section printed goes back unchanged: the file stays as it was.
    ASSERT_EQ(c.Run("save-section MAIN.BAS A", c.out), 0) << c.err;
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    ASSERT_EQ(c.Run("save-section MAIN.BAS '(declarations)'", "Dim a, b\r\n"), 0) << c.err;
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), "Dim a, b\n" + kMain.substr(6));
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAK"), kMain);
}

TEST(SectionsCli, Errors) {
    Cli c;
    test::PutFile(c.dir / "MAIN.BAS", kMain);
    EXPECT_EQ(c.Run("section MAIN.BAS Nope"), 2);
    EXPECT_EQ(c.err, "tinkerly: MAIN.BAS: no section named Nope\n");
    EXPECT_EQ(c.Run("sections missing.bas"), 2);
    EXPECT_NE(c.err.find("missing.bas"), std::string::npos);
    EXPECT_EQ(c.Run("save-section MAIN.BAS A", "   \n"), 2);
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    EXPECT_EQ(c.Run("sections"), 2);
}

// A refused or failed save leaves the module and the old backup as they
// were; a backup name that is the module itself is refused.
TEST(SectionsCli, OldBackupSurvivesARefusedSave) {
    Cli c;
    test::PutFile(c.dir / "MAIN.BAS", kMain);
    test::PutFile(c.dir / "MAIN.BAK", "older backup\n");
    ::chmod((c.dir / "MAIN.BAS").c_str(), 0444);
    EXPECT_EQ(c.Run("save-section MAIN.BAS A", "Sub A ()\nEnd Sub\n"), 2);
    EXPECT_EQ(c.err, "tinkerly: MAIN.BAS: Permission denied\n");
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAK"), "older backup\n");
    EXPECT_EQ(test::NamesIn(c.dir.path()),
              (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS", "in"}));

    test::PutFile(c.dir / "OLD.BAK", kMain);
    EXPECT_EQ(c.Run("save-section OLD.BAK A", "Sub A ()\nEnd Sub\n"), 2);
    EXPECT_NE(c.err.find("tinkerly: OLD.BAK: Can't make backup file!"), std::string::npos) << c.err;
    EXPECT_EQ(test::FileBytes(c.dir / "OLD.BAK"), kMain);
}

// save-section and indent -i started together on one module: whichever
// goes second sees the first one's change, so neither is lost.
TEST(SectionsCli, ARewriteRacingASaveIsNotLost) {
    const std::string module =
        "Sub A ()\r\nx = 1\r\nEnd Sub\r\nSub B ()\r\nIf x Then\r\ny = 1\r\nEnd If\r\nEnd Sub\r\n";
    Cli c;
    test::PutFile(c.dir / "in", "Sub A ()\r\nx = 2\r\nEnd Sub\r\n");
    for (int trial = 0; trial < 20; ++trial) {
        test::PutFile(c.dir / "M.BAS", module);
        test::CliRun saved{}, indented{};
        std::thread save([&] {
            saved = test::RunProgram(TINKERLY_EXE, {"save-section", "M.BAS", "A"}, c.dir.path(),
                                     c.dir / "in");
        });
        std::thread indent([&] {
            indented = test::RunProgram(TINKERLY_EXE, {"indent", "-i", "M.BAS"}, c.dir.path());
        });
        save.join();
        indent.join();
        EXPECT_EQ(saved.code, 0) << saved.err;
        EXPECT_EQ(indented.code, 0) << indented.err;
        std::string now = test::FileBytes(c.dir / "M.BAS");
        EXPECT_NE(now.find("x = 2"), std::string::npos) << trial << ": " << now;
        EXPECT_NE(now.find("\r\n      y = 1\r\n"), std::string::npos) << trial << ": " << now;
    }
}

} // namespace
} // namespace tk
