// Runs the built tinkerly binary's xbase2vb subcommand.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class Xbase2vbCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tk_xbase2vb_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs `tinkerly xbase2vb <args> [< stdin]`; returns the exit code.
    int Run(const std::string& args, const fs::path* stdinFile = nullptr) {
        std::string cmd = std::string("'") + TINKERLY_EXE + "' xbase2vb " + args;
        if (stdinFile)
            cmd += " < '" + stdinFile->string() + "'";
        cmd += " > '" + (dir_ / "out").string() + "' 2> '" + (dir_ / "err").string() + "'";
        int status = std::system(cmd.c_str());
        out = Read(dir_ / "out");
        err = Read(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string out, err;
};

TEST_F(Xbase2vbCli, ReadsStandardInput) {
    fs::path in = Write("b.prg", "SKIP\r\n");
    EXPECT_EQ(Run("", &in), 0);
    EXPECT_EQ(out, "oTB.MoveNext\r\n");
    EXPECT_EQ(Run("-", &in), 0);
    EXPECT_EQ(out, "oTB.MoveNext\r\n");
}

TEST_F(Xbase2vbCli, UnreadableFileIsOneLineAndExitOne) {
    fs::path missing = dir_ / "missing.prg";
    EXPECT_EQ(Run("'" + missing.string() + "'"), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tinkerly: " + missing.string() + ": No such file or directory\n");
}

TEST_F(Xbase2vbCli, DirectoryIsUnreadableFile) {
    EXPECT_EQ(Run("'" + dir_.string() + "'"), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "tinkerly: " + dir_.string() + ": Is a directory\n");
}

TEST_F(Xbase2vbCli, ErrorReportGoesToStderrAndPartialResultIsWritten) {
    std::string text;
    for (int i = 0; i < 32768; ++i)
        text += "IF x\n";
    fs::path in = Write("deep.prg", text);
    EXPECT_EQ(Run("'" + in.string() + "'"), 1);
    EXPECT_EQ(
        err,
        "The Following Error \"6: Overflow\"\n\rOccured in Function/Sub \"ConvertXBaseBlock\"\n");
    EXPECT_EQ(out.size(), std::string("If x Then\n").size() * 32767);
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
