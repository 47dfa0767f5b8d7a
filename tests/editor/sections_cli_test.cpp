// Runs the built tinkerly binary's sections, section and save-section.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>

#include "editor/module_sections.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// A temporary directory and the output of the last run in it. Run overwrites out and err each
// time, so a test must check or copy them before the next call.
struct Cli {
    test::TempDir dir;
    std::string out, err;
    int Run(const std::string& args, const std::string& input = "") {
        // The input has to be written before out is assigned below: tests pass c.out as `input`,
        // which is then a reference to that same string.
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
    // The number is the section's byte position counted from 1, in seven digits. Sub A starts
    // after 6 bytes and Sub B after 6 + 10 + 8 + 8 = 32, which gives 7 and 33.
    EXPECT_EQ(c.out, "(declarations)|0000001\nA|0000007\nB|0000033\n");
    // The name is matched without regard to case: a finds Sub A.
    ASSERT_EQ(c.Run("section MAIN.BAS a"), 0) << c.err;
    EXPECT_EQ(c.out, "Sub A (x)\n  a = x\nEnd Sub\n");
    // The section printed goes back unchanged: the file stays as it was.
    ASSERT_EQ(c.Run("save-section MAIN.BAS A", c.out), 0) << c.err;
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    ASSERT_EQ(c.Run("save-section MAIN.BAS '(declarations)'", "Dim a, b\r\n"), 0) << c.err;
    // The text came with CR LF but the module has LF, so LF is written; substr(6) leaves out the
    // old Dim a and its line end.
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

// Every section listed goes back through section | save-section unchanged,
// whatever the module's line ends and however odd its sections.
TEST(SectionsCli, EverySectionListedRoundTripsByteForByte) {
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
    };
    // The lone CR module mixes CR LF, CR and LF and has no final line end, so a section saved
    // unchanged must not have its line ends turned into one kind.
    const Case cases[] = {
        {"lone CR", "M.BAS", "Dim a\r\nSub A ()\r\n  x = 1\rEnd Sub\r\nSub B ()\nEnd Sub"},
        {"empty name", "M.BAS", "Dim a\r\nSub ()\r\n  x = 1\r\nEnd Sub\r\nSub B ()\r\nEnd Sub\r\n"},
        {"one name twice", "M.BAS",
         "Sub a ()\r\nx = 1\r\nEnd Sub\r\nSub A ()\r\nx = 2\r\nEnd Sub\r\n"},
        {"End Sub in the declarations", "M.BAS",
         "End Function\r\nx = 1\r\nFunction B (y)\r\nend sub\r\n"},
        {"unbalanced form", "F.FRM",
         "VERSION 4.00\r\nBegin VB.Form F\r\nEnd\r\nEnd\r\nDim a\r\nSub A ()\r\nEnd Sub\r\n"},
        {"form without End", "F.FRM",
         "Begin VB.Form F\r\n   Begin VB.Label L\nDim a\rSub A ()\r\nEnd Sub\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Cli c;
        test::PutFile(c.dir / k.file, k.bytes);
        ASSERT_EQ(c.Run(std::string("sections ") + k.file), 0) << c.err;
        // Copied because Run replaces out. The positions listed stay right through the loop as
        // long as each save gives back the same bytes.
        std::string listed = c.out;
        for (std::size_t at = 0; at < listed.size();) {
            std::size_t nl = listed.find('\n', at);
            std::string entry = listed.substr(at, nl - at);
            // Relies on a line end after each entry, the last one included; that brings `at` to
            // listed.size() and ends the loop.
            at = nl + 1;
            // By name, and by the line listed, which tells one of two names apart.
            for (const std::string& name : {entry.substr(0, entry.rfind('|')), entry}) {
                SCOPED_TRACE(name);
                ASSERT_EQ(c.Run(std::string("section ") + k.file + " '" + name + "'"), 0) << c.err;
                if (c.out.find_first_not_of(" \t\r\n") == std::string::npos)
                    continue; // nothing to save: save-section refuses blank text
                EXPECT_EQ(c.Run(std::string("save-section ") + k.file + " '" + name + "'", c.out),
                          0)
                    << c.err;
                EXPECT_EQ(test::FileBytes(c.dir / k.file), k.bytes);
            }
        }
    }
}

// A refused or failed save leaves the module and the old backup as they
// were; a backup name that is the module itself is refused.
TEST(SectionsCli, OldBackupSurvivesARefusedSave) {
    Cli c;
    test::PutFile(c.dir / "MAIN.BAS", kMain);
    test::PutFile(c.dir / "MAIN.BAK", "older backup\n");
    ::chmod((c.dir / "MAIN.BAS").c_str(), 0444);
    // The directory is still writable, so a backup or a new file could be made there; the refusal
    // has to come from the module's own read-only mode.
    EXPECT_EQ(c.Run("save-section MAIN.BAS A", "Sub A ()\nEnd Sub\n"), 2);
    EXPECT_EQ(c.err, "tinkerly: MAIN.BAS: Permission denied\n");
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAS"), kMain);
    EXPECT_EQ(test::FileBytes(c.dir / "MAIN.BAK"), "older backup\n");
    // A temporary file left behind by the failed save would show here; `in` is Run's input file.
    EXPECT_EQ(test::NamesIn(c.dir.path()),
              (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS", "in"}));

    // Cutting OLD.BAK at its first dot and adding BAK gives OLD.BAK again, so writing the backup
    // would overwrite the module.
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
    // Written once, since the threads call RunProgram directly: two Run calls at once would share
    // `in`, out and err.
    test::PutFile(c.dir / "in", "Sub A ()\r\nx = 2\r\nEnd Sub\r\n");
    // Nothing fixes which program gets the module first, so a single pass would show just one
    // order; each trial starts from the same bytes.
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
        // The blanks before x are left open: they are there when indent ran second and missing
        // when the save did, as its text is not indented.
        EXPECT_NE(now.find("x = 2"), std::string::npos) << trial << ": " << now;
        // The save leaves Sub B alone, so in either order y stands two levels deep, with six
        // blanks.
        EXPECT_NE(now.find("\r\n      y = 1\r\n"), std::string::npos) << trial << ": " << now;
    }
}

// The list to compare with: the library gets all the bytes in one call inside this process, and
// its entries are joined one per line as the program prints them.
std::string Listing(std::string_view bytes, std::string_view path) {
    std::string out;
    for (const ModuleSection& s : BuildSectionList(bytes, path))
        out.append(SectionIndexEntry(s)).append(1, '\n');
    return out;
}

// A module big enough to be listed in pieces at once gives the list one
// lister gives reading it whole, however odd its lines; so does a form
// whose description runs past the first piece and holds header-like lines.
TEST(SectionsCli, ABigModuleListedInPiecesGivesTheWholeList) {
    const std::string_view lines[] = {"Sub A{} ()",
                                      "\tSub T{} ()",
                                      "Method M{}",
                                      "End Sub",
                                      "Func F{}",
                                      "Public Sub ()",
                                      "Static Sub S{}",
                                      "Procedure R{}",
                                      "x = {}",
                                      "' Sub no {}",
                                      "",
                                      "End Function",
                                      "Private Function P{} ()",
                                      "   Sub I{} ()",
                                      "If x Then",
                                      "End If"};
    const std::string_view ends[] = {"\r\n", "\n", "\r\n", "\r", "\r\n"};
    auto lineOf = [&](std::size_t n) {
        // 7919 % 16 is 15, so n walks the 16 lines backwards: 0 gives Sub A, 1 End If, 2 If x
        // Then. The line ends repeat every 5 lines (31 % 5 is 1), so each line meets each entry of
        // `ends` within 80 lines.
        std::string line(lines[n * 7919 % std::size(lines)]);
        if (auto at = line.find("{}"); at != std::string::npos)
            line.replace(at, 2, std::to_string(n));
        return line.append(ends[n * 31 % std::size(ends)]);
    };
    std::string module;
    for (std::size_t n = 0; module.size() < (17u << 20); ++n)
        module += lineOf(n);
    std::string form = "VERSION 4.00\r\nBegin VB.Form F\r\n";
    for (std::size_t n = 0; form.size() < (9u << 20); ++n)
        form += "   Begin VB.Label L" + std::to_string(n) + "\r\nSub Fake" + std::to_string(n) +
                " ()\r\n   End\r\n";
    // Each Label block above closes with its own End, so this one closes the form; the lines added
    // after it are code with real headers.
    form += "End\r\nAttribute VB_Name = \"F\"\r\n";
    for (std::size_t n = 0; form.size() < (13u << 20); ++n)
        form += lineOf(n);
    Cli c;
    // The form has to come last: the check for Fake after the loop reads the output of the last
    // run.
    for (const auto& [name, bytes] : {std::pair{"M.BAS", &module}, std::pair{"F.FRM", &form}}) {
        test::PutFile(c.dir / name, *bytes);
        ASSERT_EQ(c.Run(std::string("sections ") + name), 0) << c.err;
        // Compared as a plain condition, so a failure prints the name and not megabytes of
        // listing.
        EXPECT_TRUE(c.out == Listing(*bytes, name)) << name;
    }
    EXPECT_EQ(c.out.find("Fake"), std::string::npos);
}

} // namespace
} // namespace tk
