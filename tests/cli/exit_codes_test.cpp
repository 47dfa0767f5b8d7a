// Exit codes across the subcommands: 0 nothing to report, 1 findings or
// files that would change (each named on standard output), 2 an error
// (each input that could not be read named on standard error). Inputs that
// are not plain files (a pipe, a device, a directory, a loop of links) are
// refused at once, wherever they are named.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::PutFile;

// A sanitizer's shadow memory needs more address space than the limit
// the runs get: under one the runs go unbounded, without the cases that
// need the limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimit = false;
#else
constexpr bool kMemoryLimit = true;
#endif

const std::string kIndented = "Sub A ()\r\n   x = 1\r\nEnd Sub\r\n";
const std::string kUnindented = "Sub A ()\r\nx = 1\r\nEnd Sub\r\n";
const std::string kForm = "VERSION 4.00\r\nBegin VB.Form F\r\n   Caption = \"F\"\r\n"
                          "   Begin VB.CommandButton cmdGo\r\n   End\r\nEnd\r\n"
                          "Attribute VB_Name = \"F\"\r\nSub cmdGo_Click ()\r\nEnd Sub\r\n";

// A folder with a good project, one with a missing module, and one whose
// entries are a pipe, a device and a loop of links.
class ExitCodes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir;
        const test::TempDir& d = *dir;
        PutFile(d / "ok.bas", kIndented);
        PutFile(d / "bad.bas", kUnindented);
        PutFile(d / "F.frm", kForm);
        PutFile(d / "Taken.frm", kForm);
        PutFile(d / "Good.vbp", "Form=F.frm\r\nModule=Ok; ok.bas\r\n");
        PutFile(d / "Gone.vbp", "Module=Ok; ok.bas\r\nModule=Gone; Gone.bas\r\n");
        // An entry that names no file, and one ended by CR CR LF.
        PutFile(d / "Blank.vbp", "Module=Ok; ok.bas\r\nModule=B; \r\nModule=G; Gone.bas\r\r\n");
        PutFile(d / "Hostile.vbp", "Module=P; pipe.bas\r\nModule=Z; zero.bas\r\n"
                                   "Module=L; loop.bas\r\nModule=Ok; ok.bas\r\n");
        ASSERT_EQ(::mkfifo((d / "pipe.bas").c_str(), 0644), 0);
        ASSERT_EQ(::symlink("loop.bas", (d / "loop.bas").c_str()), 0);
        ASSERT_EQ(::symlink("/dev/zero", (d / "zero.bas").c_str()), 0);
        std::filesystem::create_directories(d / "dir.bas");
        // Larger than the memory the runs get: a sparse file, no disk used.
        test::PutFile(d / "huge.bas", "");
        ASSERT_EQ(::truncate((d / "huge.bas").c_str(), std::int64_t{8} << 30), 0);
        std::filesystem::create_directories(d / "hostile");
        PutFile(d / "hostile/ok.bas", kIndented);
        ASSERT_EQ(::mkfifo((d / "hostile/pipe.bas").c_str(), 0644), 0);
        // Should a reader wait on a pipe after all, a writer comes by and
        // lets it go on, so the test fails instead of hanging.
        for (const char* pipe : {"pipe.bas", "hostile/pipe.bas"})
            std::thread([path = d / pipe] {
                for (int fd; (fd = ::open(path.c_str(), O_WRONLY)) >= 0;)
                    ::close(fd);
            }).detach();
    }

    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    // The run, with its memory bounded: a reader that took a device for a
    // file fails instead of filling the machine.
    static test::CliRun Run(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"sh", "-c",
                                        kMemoryLimit ? "ulimit -v 4000000; exec \"$0\" \"$@\""
                                                     : "exec \"$0\" \"$@\"",
                                        TINKERLY_BIN};
        all.insert(all.end(), args.begin(), args.end());
        return RunShell(all);
    }

    static test::CliRun RunShell(const std::vector<std::string>& argv);

    static test::TempDir* dir;
};

test::TempDir* ExitCodes::dir = nullptr;

test::CliRun ExitCodes::RunShell(const std::vector<std::string>& argv) {
    test::TempDir outputs;
    std::string command = "cd " + test::ShellQuoted(dir->path()) + " &&";
    for (const auto& a : argv)
        command += " " + test::ShellQuoted(a);
    std::string out = outputs / "stdout", err = outputs / "stderr";
    command += " >" + test::ShellQuoted(out) + " 2>" + test::ShellQuoted(err);
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::FileBytes(out),
            test::FileBytes(err)};
}

struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;               // exact
    std::vector<std::string> errs; // each a whole line of standard error
};

TEST_F(ExitCodes, TheSameInEverySubcommand) {
    const Case cases[] = {
        // Nothing to report.
        {{"indent", "--check", "ok.bas"}, 0, "", {}},
        {{"indent", "--check", "Good.vbp"}, 0, "", {}},
        {{"project", "Good.vbp"}, 0, "*", {}},
        {{"sections", "ok.bas"}, 0, "*", {}},
        // Findings, or files that would change, each named.
        {{"indent", "--check", "ok.bas", "bad.bas"}, 1, "bad.bas\n", {}},
        {{"comment", "--check", "Good.vbp"}, 1, "F.frm\nok.bas\n", {}},
        {{"format", "--check", "bad.bas"}, 1, "bad.bas\n", {}},
        {{"check", "Gone.vbp"}, 1, "*", {}},
        {{"project", "Gone.vbp"}, 1, "*", {}},
        {{"check", "Hostile.vbp"},
         1,
         "Hostile.vbp:1: error: pipe.bas is not a regular file\n"
         "Hostile.vbp:2: error: zero.bas is not a regular file\n"
         "Hostile.vbp:3: error: loop.bas cannot be read: Too many levels of symbolic links\n",
         {"3 errors, 0 warnings in 2 files"}},
        {{"clone-form", "F.frm", "Taken.frm", "--name", "G"},
         1,
         "",
         {"tinkerly: Taken.frm: File already exists (--force replaces it)"}},
        // Errors: a missing project entry is named, and outweighs findings.
        {{"indent", "--check", "Gone.vbp"}, 2, "", {"tinkerly: Gone.bas: File not found"}},
        {{"indent", "--check", "bad.bas", "missing.bas"},
         2,
         "bad.bas\n",
         {"tinkerly: missing.bas: File not found"}},
        {{"find", "x", "Gone.vbp"}, 2, "*", {"tinkerly: Gone.bas: File not found"}},
        {{"format", "--check", "Blank.vbp"},
         2,
         "ok.bas\n",
         {"tinkerly: Blank.vbp: line 2: Module entry names no file"}},
        {{"find", "x", "Blank.vbp"}, 2, "*", {"tinkerly: Gone.bas: File not found"}},
        {{"check", "missing.vbp"}, 2, "", {"tinkerly: missing.vbp: File not found"}},
        {{"project", "missing.vbp"}, 2, "", {"tinkerly: missing.vbp: File not found"}},
        {{"xbase2vb", "missing.prg"}, 2, "", {"tinkerly: missing.prg: File not found"}},
        {{"delete-controls", "missing.frm", "--control", "x"},
         2,
         "",
         {"tinkerly: missing.frm: File not found"}},
        {{"indent", "--width", "x", "ok.bas"}, 2, "", {}},
        {{"help-topics", "ok.bas"},
         2,
         "",
         {"tinkerly: ok.bas: not an RTF file (it does not begin with {\\rtf)"}},
        // What is not a plain file is refused, never read.
        {{"comment", "pipe.bas"}, 2, "", {"tinkerly: pipe.bas: Not a regular file"}},
        {{"comment", "/dev/zero"}, 2, "", {"tinkerly: /dev/zero: Not a regular file"}},
        {{"sections", "dir.bas"}, 2, "", {"tinkerly: dir.bas: Is a directory"}},
        {{"indent", "--check", "Hostile.vbp"},
         2,
         "",
         {"tinkerly: pipe.bas: Not a regular file", "tinkerly: zero.bas: Not a regular file",
          "tinkerly: loop.bas: Too many levels of symbolic links"}},
        {{"find", "x", "Hostile.vbp"},
         2,
         "ok.bas\t2\tSub A \t   x = 1\n",
         {"tinkerly: pipe.bas: Not a regular file", "tinkerly: zero.bas: Not a regular file",
          "tinkerly: loop.bas: Too many levels of symbolic links"}},
        {{"find", "x", "--dir", "hostile"},
         2,
         "ok.bas\t2\tSub A \t   x = 1\n",
         {"tinkerly: pipe.bas: Not a regular file"}},
        // Last: it rewrites ok.bas.
        {{"comment", "-i", "Hostile.vbp"},
         2,
         "wrote ok.bas\n",
         {"tinkerly: pipe.bas: Not a regular file", "tinkerly: zero.bas: Not a regular file",
          "tinkerly: loop.bas: Too many levels of symbolic links"}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (kMemoryLimit) {
        // Memory that cannot be had is an error naming the file, not an abort.
        all.push_back({{"sections", "huge.bas"}, 2, "", {"tinkerly: huge.bas: Out of memory"}});
        all.push_back({{"help-topics", "huge.bas"}, 2, "", {"tinkerly: huge.bas: Out of memory"}});
        all.push_back({{"indent", "--check", "huge.bas", "bad.bas"},
                       2,
                       "bad.bas\n",
                       {"tinkerly: huge.bas: Out of memory (left as it was)"}});
    }
    for (const Case& c : all) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        test::CliRun run = Run(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.out != "*") {
            EXPECT_EQ(run.out, c.out);
        }
        for (const std::string& e : c.errs)
            EXPECT_NE(("\n" + run.err).find("\n" + e + "\n"), std::string::npos) << run.err;
        if (c.code == 2) {
            EXPECT_TRUE(run.err.starts_with("tinkerly: ")) << run.err;
        }
    }
    // The in-place run wrote only the file it could read.
    EXPECT_EQ(test::FileBytes(*dir / "ok.bas").substr(0, 1), "'");
}

// A loop of links reads the same in every command that takes a file.
TEST_F(ExitCodes, ALoopOfLinksIsOneMessageEverywhere) {
    const std::vector<std::vector<std::string>> commands = {
        {"comment"},
        {"indent", "--check"},
        {"indent", "-i"},
        {"xbase2vb"},
        {"format"},
        {"sections"},
        {"help-topics"},
        {"icons"},
        {"script"},
        {"check"},
        {"project"},
        {"section", "@", "A"},
        {"save-section", "@", "A"},
        {"delete-controls", "@", "--control", "x"},
        {"clone-form", "@", "new.frm", "--name", "N"},
    };
    for (std::vector<std::string> args : commands) {
        bool placed = false;
        for (auto& a : args)
            if (a == "@") {
                a = "loop.bas";
                placed = true;
            }
        if (!placed)
            args.push_back("loop.bas");
        SCOPED_TRACE(args[0]);
        test::CliRun run = Run(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "tinkerly: loop.bas: Too many levels of symbolic links\n");
    }
}

} // namespace
} // namespace tk
