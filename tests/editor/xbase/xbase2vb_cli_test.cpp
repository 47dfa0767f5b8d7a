// Runs the built tinkerly binary's xbase2vb subcommand.

#include "editor/xbase/convert_xbase.h"
#include "text/line_ends.h"
#include "text/report_error_text.h"

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own and runs the tool as a separate process, keeping its
// output and error text in out and err for the checks.
class Xbase2vbCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test runs that go on at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("tk_xbase2vb_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        // Binary mode keeps CR LF and LF as given on every platform. The stream is a temporary, so
        // it is flushed and closed at the end of this statement, before the tool opens the file.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs `tinkerly xbase2vb <args> [< stdin]`; returns the exit code.
    int Run(const std::string& args, const fs::path* stdinFile = nullptr) {
        std::vector<std::string> words = tk::test::SplitWords(args);
        // The subcommand goes in front of the split arguments, so an empty args string still runs
        // xbase2vb, with no operand.
        words.insert(words.begin(), "xbase2vb");
        auto run = tk::test::RunProgram(TINKERLY_EXE, words, {},
                                        stdinFile ? tk::Utf8Path(*stdinFile) : std::string());
        // Each run overwrites out and err; a test that compares two runs must copy them in
        // between.
        out = run.out;
        err = run.err;
        return run.code;
    }

    fs::path dir_;
    std::string out, err;
};

// No operand and "-" both mean standard input.
TEST_F(Xbase2vbCli, ReadsStandardInput) {
    fs::path in = Write("b.prg", "SKIP\r\n");
    EXPECT_EQ(Run("", &in), 0);
    EXPECT_EQ(out, "oTB.MoveNext\r\n");
    EXPECT_EQ(Run("-", &in), 0);
    EXPECT_EQ(out, "oTB.MoveNext\r\n");
}

TEST_F(Xbase2vbCli, UnreadableFileIsOneLineAndExitTwo) {
    fs::path missing = dir_ / "missing.prg";
    EXPECT_EQ(Run("'" + missing.string() + "'"), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tinkerly: " + missing.string() + ": File not found\n");
}

// The path exists, so the message has to differ from that for a missing file, while the exit code
// stays 2.
TEST_F(Xbase2vbCli, DirectoryIsUnreadableFile) {
    EXPECT_EQ(Run("'" + dir_.string() + "'"), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tinkerly: " + dir_.string() + ": Is a directory\n");
}

// 32768 nested IFs are one more than a signed 16-bit count can hold. The first 32767 lines are
// converted and written, and the exit code is 2 all the same.
TEST_F(Xbase2vbCli, ErrorReportGoesToStderrAndPartialResultIsWritten) {
    std::string text;
    for (int i = 0; i < 32768; ++i)
        text += "IF x\n";
    fs::path in = Write("deep.prg", text);
    EXPECT_EQ(Run("'" + in.string() + "'"), 2);
    EXPECT_EQ(
        err,
        "The Following Error \"6: Overflow\"\n\rOccured in Function/Sub \"ConvertXBaseBlock\"\n");
    EXPECT_EQ(out.size(), std::string("If x Then\n").size() * 32767);
}

// A file larger than what the tool reads at a time comes out as the engine
// makes it of the whole text, each line with the end its input line had: a
// CR LF split between two reads, a line longer than two reads, LF and CR LF
// mixed (LF the more common, so the closing lines take it) and a last line
// with no end.
TEST_F(Xbase2vbCli, LinesAcrossReadsComeOutAsFromTheWholeText) {
    // The first line takes 16 bytes and the x's 65519, so the CR is byte 65536 and its LF the
    // first byte after that block.
    std::string bytes = "PROCEDURE Main\r\n" + std::string(65536 - 16 - 1, 'x') + "\r\n";
    // 150000 is more than two blocks of 65536, which make 131072.
    bytes += "* " + std::string(150000, 'y') + " the end of a long comment\n";
    constexpr const char* kCode[] = {"IF a == 1",
                                     "  x := x + 1 // count",
                                     "ELSE",
                                     "  SKIP",
                                     "ENDIF",
                                     "FUNCTION Count(n);",
                                     "  RETURN n + 1",
                                     "DO WHILE .NOT. eof()",
                                     "   REPLACE a WITH 'b'",
                                     "ENDDO"};
    // Ten code lines against a cycle of three line ends: within 30 lines each code line occurs
    // with both CR LF and LF.
    for (int i = 0; i < 20000; ++i)
        bytes += std::string(kCode[i % std::size(kCode)]) + (i % 3 == 0 ? "\r\n" : "\n");
    bytes += "SKIP -1";
    // Any report fails the test, so the expected text cannot come from a conversion that broke
    // off.
    struct NoErrors : tk::ErrorReporter {
        void Report(int, const std::string& text, const std::string&) override {
            ADD_FAILURE() << text;
        }
    } reporter;
    std::string crlf = tk::ToCrLfLines(bytes);
    std::vector<long> origins;
    // Fills origins, which RestoreLineEnds needs along with the untouched bytes to give each
    // output line its end.
    std::string converted = tk::ConvertXBaseBlock(crlf, reporter, &origins);
    fs::path in = Write("large.prg", bytes);
    EXPECT_EQ(Run("'" + in.string() + "'"), 0) << err;
    EXPECT_EQ(out, tk::RestoreLineEnds(bytes, converted, &origins));
    EXPECT_TRUE(out.ends_with("End Function\n\n")) << out.substr(out.size() - 40);
}

// An empty value removes the variable on both branches: _putenv_s does so by itself, whereas
// setenv would leave it set but empty.
void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    if (value.empty())
        ::unsetenv(name);
    else
        ::setenv(name, value.c_str(), 1);
#endif
}

// The settings for testing the cut reach the tool: small pieces on three
// threads give what one pass gives, a partial result and its error
// included.
TEST_F(Xbase2vbCli, SmallPiecesOnThreadsGiveWhatOnePassGives) {
    // Comments, continued lines and open blocks run over several lines, so that a cut may fall
    // inside one. Thirteen code lines against a cycle of four ends vary which line gets the LF.
    std::string busy;
    constexpr const char* kCode[] = {
        "PROCEDURE Main", "IF a == 1", "/* open",   "  SKIP", "*/",    "DO CASE", "CASE x",
        "CASE y",         "ENDCASE",   "a = b + ;", "  c",    "ENDIF", "SELECT t"};
    for (int i = 0; i < 5000; ++i)
        busy += std::string(kCode[i % std::size(kCode)]) + (i % 4 == 0 ? "\n" : "\r\n");
    // Nests deep enough to overflow, which puts the error and the partial result to the same
    // comparison.
    std::string deep = "PROCEDURE Main\r\n";
    for (int i = 0; i < 32768; ++i)
        deep += "IF x\r\n";
    deep += "SKIP\r\n";
    for (const std::string& text : {busy, deep}) {
        fs::path in = Write("in.prg", text);
        SetEnv("TINKERLY_XBASE_THREADS", "1");
        int onePassCode = Run("'" + in.string() + "'");
        std::string onePassOut = out, onePassErr = err;
        SetEnv("TINKERLY_XBASE_THREADS", "3");
        SetEnv("TINKERLY_XBASE_PIECE", "100");
        SetEnv("TINKERLY_XBASE_WARM", "4");
        SetEnv("TINKERLY_XBASE_COUNTS", "1");
        int code = Run("'" + in.string() + "'");
        // Cleared before the checks, because the ASSERT below may leave the test early. A piece
        // size left over would also cut the next text's single pass.
        for (const char* name : {"TINKERLY_XBASE_THREADS", "TINKERLY_XBASE_PIECE",
                                 "TINKERLY_XBASE_WARM", "TINKERLY_XBASE_COUNTS"})
            SetEnv(name, "");
        EXPECT_EQ(code, onePassCode);
        EXPECT_EQ(out, onePassOut);
        // With the counts switched on, their line follows the usual error text, so only the
        // beginning can be equal. The ASSERT guards the substr after it.
        ASSERT_TRUE(err.starts_with(onePassErr)) << err;
        EXPECT_TRUE(err.substr(onePassErr.size()).starts_with("pieces ")) << err;
        // Zero pieces would mean the text was never cut and the comparison had proved nothing.
        EXPECT_EQ(err.find("pieces 0,"), std::string::npos) << err;
    }
}

TEST_F(Xbase2vbCli, UsageErrors) {
    for (const char* args : {"a b", "--width 3"}) {
        EXPECT_EQ(Run(args), 2);
        // The reason, then the usage line.
        EXPECT_EQ(err.rfind("tinkerly: xbase2vb: ", 0), 0u) << err;
        EXPECT_NE(err.find("\nUsage: tinkerly xbase2vb "), std::string::npos) << err;
    }
}

} // namespace
