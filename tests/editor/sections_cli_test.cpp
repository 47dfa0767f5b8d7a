// Runs the built tinkerly binary's sections, section and save-section.

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(c.Run("section MAIN.BAS Nope"), 1);
    EXPECT_EQ(c.err, "tinkerly: MAIN.BAS: no section named Nope\n");
    EXPECT_EQ(c.Run("sections missing.bas"), 1);
    EXPECT_NE(c.err.find("missing.bas"), std::string::npos);
    EXPECT_EQ(c.Run("save-section MAIN.BAS A", "   \n"), 1);
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    EXPECT_EQ(c.Run("sections"), 2);
}

} // namespace
} // namespace tk
