// The built tinkerly binary on small files and on standard input.

#include "codewin/text_commands.h"
#include "support/corpus.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class CliRun {
  public:
    CliRun() {
        std::string pattern = (fs::temp_directory_path() / "tk_codewin_cli_XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~CliRun() { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        WriteFile(dir_ / name, bytes);
        return dir_ / name;
    }

    // Runs `tinkerly ARGS`, with `stdinFile` (or nothing) as standard input.
    Result Run(const std::string& args, const fs::path& stdinFile = "/dev/null") const {
        std::string command = std::string("'") + TK_TINKERLY_BIN + "' " + args + " <'" +
                              stdinFile.string() + "' >'" + (dir_ / "out").string() + "' 2>'" +
                              (dir_ / "err").string() + "'";
        int status = std::system(command.c_str());
        Result r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(dir_ / "out");
        r.err = ReadFile(dir_ / "err");
        return r;
    }

  private:
    fs::path dir_;
};

struct CliCase {
    const char* name;
    std::string args; // "{in}" stands for the input file's path
    std::string input;
    bool viaStdin;
    int exitCode;
    std::string out;
    std::string err; // exact, or a prefix of the single line when usage is set
    bool usage = false;
};

// Failures name the row rather than dumping its bytes.
TK_NAMED_ROW(CliCase)

class Cli : public ::testing::TestWithParam<CliCase> {};

TEST_P(Cli, Table) {
    const auto& c = GetParam();
    CliRun run;
    fs::path in = run.Write("in.bas", c.input);
    std::string args = c.args;
    for (std::size_t at; (at = args.find("{in}")) != std::string::npos;)
        args.replace(at, 4, "'" + in.string() + "'");
    Result r = c.viaStdin ? run.Run(args, in) : run.Run(args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    if (c.usage) {
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
    } else {
        EXPECT_EQ(r.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cli,
    ::testing::Values(
        CliCase{"comment_lf_file_gets_crlf", "comment {in}", "  x = 1\ny = 2\n", false, 0,
                "  'x = 1\r\n'y = 2\r\n", ""},
        CliCase{"comment_from_stdin", "comment", "a\r\n\r\nb", true, 0, "'a\r\n\r\n'b", ""},
        CliCase{"dash_reads_stdin", "comment -", "a\n", true, 0, "'a\r\n", ""},
        CliCase{"uncomment_mixed_line_ends", "uncomment {in}", "'a\n  ' b\r\n'c", false, 0,
                "a\r\n   b\r\nc", ""},
        CliCase{"other_bytes_preserved", "uncomment {in}", "'s = \"\xE9\x93\x81\"\rx\n\n", false, 0,
                "s = \"\xE9\x93\x81\"\rx\r\n\r\n", ""},
        CliCase{"indent_default_width_is_three", "indent {in}",
                "Sub A()\nIf x Then\ny = 1\nEnd If\nEnd Sub", false, 0,
                "Sub A()\r\n   If x Then\r\n      y = 1\r\n   End If\r\nEnd Sub\r\n", ""},
        CliCase{"indent_width_after_the_file", "indent {in} --width 5", "If x Then\n\ty\nEnd If\n",
                false, 0, "     If x Then\r\n          y\r\n     End If\r\n", ""},
        CliCase{"indent_width_zero", "indent --width 0", "If x Then\n   y\nEnd If", true, 0,
                "If x Then\r\ny\r\nEnd If\r\n", ""},
        CliCase{"empty_comment_says_no_text", "comment {in}", "", false, 1, "",
                "No text selected.\n"},
        CliCase{"empty_uncomment_is_silent", "uncomment", "", true, 0, "", ""},
        CliCase{"empty_indent_is_silent", "indent {in}", "", false, 0, "", ""},
        CliCase{"width_of_two_digits", "indent --width 10 {in}", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"width_not_a_digit", "indent --width x {in}", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"width_without_value", "indent {in} --width", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"width_is_only_for_indent", "comment --width 3 {in}", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"unknown_option", "uncomment --tabs {in}", "x\n", false, 2, "", "tinkerly: ", true},
        CliCase{"two_files", "comment {in} {in}", "x\n", false, 2, "", "tinkerly: ", true},
        CliCase{"missing_file", "comment /nonexistent/none.bas", "", false, 1, "",
                "tinkerly: /nonexistent/none.bas", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole LF-only module through the binary gives what the engine gives on
// the same lines with CR LF, as the add-in would see them on the clipboard.
TEST(CliOnCorpus, MatchesTheEngineOnCrLfText) {
    TK_REQUIRE_CORPUS();
    std::string bytes =
        ReadFile(std::string(TK_CORPUS_DIR) + "/vb/vimac-NetCaravel3/forms/frmMain.frm");
    ASSERT_EQ(bytes.find('\r'), std::string::npos) << "the file is expected with LF line ends";
    std::string crlf;
    for (char c : bytes) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    CliRun run;
    fs::path in = run.Write("frmMain.frm", bytes);
    std::string quoted = "'" + in.string() + "'";
    EXPECT_EQ(run.Run("comment " + quoted).out, tk::CommentText(crlf));
    EXPECT_EQ(run.Run("uncomment " + quoted).out, tk::UncommentText(crlf));
    EXPECT_EQ(run.Run("indent --width 4 " + quoted).out, tk::IndentText(crlf, 4));
    Result r = run.Run("indent", in);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, tk::IndentText(crlf, 3));
}

// Files larger than what the tool reads at a time: a CR LF split between
// two reads, a line longer than two reads, LF and CR LF lines mixed.
TEST(CliOnLargeInput, LinesAcrossReadsComeOutAsFromTheWholeText) {
    std::string bytes = std::string(65535, 'x') + "\r\n";
    bytes += "  ' " + std::string(150000, 'y') + "\n";
    for (int i = 0; i < 20000; ++i) {
        bytes += std::string(static_cast<std::size_t>(i % 13), ' ') + "'a" + std::to_string(i);
        bytes += i % 3 == 0 ? "\n" : "\r\n";
    }
    bytes += "   'last  ";
    std::string crlf;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            crlf += '\r';
        crlf += bytes[i];
    }
    CliRun run;
    fs::path in = run.Write("large.bas", bytes);
    EXPECT_EQ(run.Run("comment", in).out, tk::CommentText(crlf));
    EXPECT_EQ(run.Run("uncomment", in).out, tk::UncommentText(crlf));
    EXPECT_EQ(run.Run("indent", in).out, tk::IndentText(crlf, 3));
}

} // namespace
