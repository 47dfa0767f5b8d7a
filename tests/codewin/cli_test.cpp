// The built tinkerly binary on small files and on standard input.

#include "codewin/text_commands.h"
#include "support/corpus.h"

#include <gtest/gtest.h>

#include "support/case_table.h"
#include "support/cli_run.h"
#include <filesystem>
#include <fstream>
#include <iterator>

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
    CliRun() : dir_(tk::StdPath(temp_.path())) {}

    fs::path Write(const std::string& name, const std::string& bytes) const {
        WriteFile(dir_ / name, bytes);
        return dir_ / name;
    }

    // Runs `tinkerly ARGS` (words as sh splits them), with `stdinFile` (or
    // nothing) as standard input.
    Result Run(const std::string& args, const fs::path& stdinFile = {}) const {
        auto run = tk::test::RunProgram(TK_TINKERLY_BIN, tk::test::SplitWords(args), {},
                                        tk::Utf8Path(stdinFile));
        return {run.code, run.out, run.err};
    }

private:
    tk::test::TempDir temp_;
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
        // A usage error names the problem, then shows the subcommand's usage.
        int lines = c.exitCode == 2 ? 2 : 1;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), lines) << r.err;
        if (c.exitCode == 2) {
            std::string sub = c.args.substr(0, c.args.find(' '));
            EXPECT_NE(r.err.find("\nUsage: tinkerly " + sub + " "), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.err.back(), '\n');
    } else {
        EXPECT_EQ(r.err, c.err);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cli,
    ::testing::Values(
        CliCase{"comment_from_stdin", "comment", "a\r\n\r\nb", true, 0, "'a\r\n\r\n'b", ""},
        CliCase{"dash_reads_stdin", "comment -", "a\n", true, 0, "'a\n", ""},
        CliCase{"indent_width_after_the_file", "indent {in} --width 5",
                "If x Then\r\n\ty\r\nEnd If\r\n", false, 0,
                "     If x Then\r\n          y\r\n     End If\r\n", ""},
        CliCase{"indent_width_zero", "indent --width 0", "If x Then\n   y\nEnd If", true, 0,
                "If x Then\ny\nEnd If\n", ""},
        CliCase{"empty_comment_says_no_text", "comment {in}", "", false, 1, "",
                "No text selected.\n"},
        CliCase{"empty_uncomment_is_silent", "uncomment", "", true, 0, "", ""},
        CliCase{"empty_indent_is_silent", "indent {in}", "", false, 0, "", ""},
        CliCase{"width_of_two_digits", "indent --width 10 {in}", "x\n", false, 2, "",
                "tinkerly: indent: ", true},
        CliCase{"width_not_a_digit", "indent --width x {in}", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"width_without_value", "indent {in} --width", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"width_is_only_for_indent", "comment --width 3 {in}", "x\n", false, 2, "",
                "tinkerly: ", true},
        CliCase{"unknown_option", "uncomment --tabs {in}", "x\n", false, 2, "", "tinkerly: ", true},
        CliCase{"two_files", "comment {in} {in}", "x\n", false, 2, "", "tinkerly: ", true},
        CliCase{"missing_file", "comment /nonexistent/none.bas", "", false, 2, "",
                "tinkerly: /nonexistent/none.bas: Path not found\n"}),
    tk::test::RowName());

// Line ends through each command: each output line ends as the input line
// it came from; a line the command adds (Indent's final line end, the
// converter's closing lines) takes the file's majority. Other bytes, a CR
// inside a line among them, pass as they are.
struct LineEndCase {
    const char* name;
    const char* command;
    std::string input;
    std::string out;
};

TK_NAMED_ROW(LineEndCase)

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, KeptFromTheInput) {
    const auto& c = GetParam();
    CliRun run;
    fs::path in = run.Write("in.txt", c.input);
    Result fromFile = run.Run(std::string(c.command) + " '" + in.string() + "'");
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, c.out);
    EXPECT_EQ(run.Run(c.command, in).out, c.out) << "standard input";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineEnds,
    ::testing::Values(
        LineEndCase{"comment_lf", "comment", "  x = 1\ny = 2\n", "  'x = 1\n'y = 2\n"},
        LineEndCase{"comment_crlf", "comment", "  x = 1\r\ny = 2\r\n", "  'x = 1\r\n'y = 2\r\n"},
        LineEndCase{"comment_mixed", "comment", "a\nb\r\n\nc\r\n", "'a\n'b\r\n\n'c\r\n"},
        LineEndCase{"comment_no_final_end", "comment", "a\nb", "'a\n'b"},
        LineEndCase{"comment_lone_cr", "comment", "a\rb\nc\n", "'a\rb\n'c\n"},
        LineEndCase{"uncomment_lf", "uncomment", "'a\n  ' b\n", "a\n   b\n"},
        LineEndCase{"uncomment_crlf", "uncomment", "'a\r\n  ' b\r\n", "a\r\n   b\r\n"},
        LineEndCase{"uncomment_mixed", "uncomment", "'a\n  ' b\r\n'c", "a\n   b\r\nc"},
        LineEndCase{"uncomment_lone_cr", "uncomment", "'s = \"\xE9\"\rx\n\n",
                    "s = \"\xE9\"\rx\n\n"},
        LineEndCase{"indent_lf", "indent", "If x Then\ny\nEnd If\n",
                    "   If x Then\n      y\n   End If\n"},
        LineEndCase{"indent_crlf", "indent", "If x Then\r\ny\r\nEnd If\r\n",
                    "   If x Then\r\n      y\r\n   End If\r\n"},
        // Three LF against one CR LF: the line end Indent adds is LF.
        LineEndCase{"indent_mixed_no_final_end", "indent",
                    "Sub A()\nIf x Then\ny = 1\r\nEnd If\nEnd Sub",
                    "Sub A()\n   If x Then\n      y = 1\r\n   End If\nEnd Sub\n"},
        LineEndCase{"indent_single_line_gets_crlf", "indent", "x", "   x\r\n"},
        LineEndCase{"indent_lone_cr", "indent", "If x Then\n\ty\rz\nEnd If\n",
                    "   If x Then\n      y\rz\n   End If\n"},
        LineEndCase{"xbase2vb_lf", "xbase2vb", "PROCEDURE Main\nx := 1\n",
                    "Sub Main\nx = 1\nEnd Sub\n \n"},
        LineEndCase{"xbase2vb_crlf", "xbase2vb", "PROCEDURE Main\r\nx := 1\r\n",
                    "Sub Main\r\nx = 1\r\nEnd Sub\r\n \r\n"},
        LineEndCase{"xbase2vb_mixed", "xbase2vb", "PROCEDURE Main\r\nx := 1\nSKIP\n",
                    "Sub Main\r\nx = 1\noTB.MoveNext\nEnd Sub\n \n"},
        LineEndCase{"xbase2vb_lone_cr_no_final_end", "xbase2vb", "SKIP\rx := 1\nSKIP",
                    "oTB.MoveNext\rx = 1\noTB.MoveNext\n"}),
    tk::test::RowName());

std::string WithLf(const std::string& crlf) {
    std::string lf;
    for (std::size_t i = 0; i < crlf.size(); ++i)
        if (!(crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n'))
            lf += crlf[i];
    return lf;
}

// A whole LF-only file through the binary gives what the engine gives on
// the same lines with CR LF, as the add-in would see them on the
// clipboard, with LF line ends again.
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
    EXPECT_EQ(run.Run("comment " + quoted).out, WithLf(tk::CommentText(crlf)));
    EXPECT_EQ(run.Run("uncomment " + quoted).out, WithLf(tk::UncommentText(crlf)));
    EXPECT_EQ(run.Run("indent --width 4 " + quoted).out, WithLf(tk::IndentText(crlf, 4)));
    Result r = run.Run("indent", in);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, WithLf(tk::IndentText(crlf, 3)));
}

// Files larger than what the tool reads at a time: a CR LF split between
// two reads, a line longer than two reads, LF and CR LF lines mixed, and
// blocks open across reads, so Indent's levels must carry from one read to
// the next.
TEST(CliOnLargeInput, LinesAcrossReadsComeOutAsFromTheWholeText) {
    std::string bytes = std::string(65535, 'x') + "\r\n";
    bytes += "  ' " + std::string(150000, 'y') + "\n";
    // Labels too, their colons falling anywhere in the tool's scan.
    constexpr const char* kCode[] = {"If a Then",     "\tFor i = 1 To 3",
                                     "Select Case i", "Case 1",
                                     "Retry:",        "Case Else",
                                     "End Select",    "\tDone: s = \"a\" ' b",
                                     "Next i  ",      "Else",
                                     "x = 1: y = 2",  "End If"};
    for (int i = 0; i < 20000; ++i) {
        bytes += std::string(static_cast<std::size_t>(i % 13), ' ');
        if (i % 4 == 0)
            bytes += kCode[(i / 4) % std::size(kCode)];
        else
            bytes += "'a" + std::to_string(i);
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
    // Every command keeps the line count, so line i of the output ends as
    // line i of the input did.
    auto Restored = [&](const std::string& out) {
        std::string kept;
        std::size_t inPos = 0, outPos = 0;
        while (outPos < out.size()) {
            std::size_t outEnd = out.find("\r\n", outPos);
            std::size_t inEnd = bytes.find('\n', inPos);
            if (outEnd == std::string::npos) {
                kept += out.substr(outPos);
                break;
            }
            kept += out.substr(outPos, outEnd - outPos);
            bool crlfEnd = inEnd == std::string::npos || (inEnd > 0 && bytes[inEnd - 1] == '\r');
            kept += crlfEnd ? "\r\n" : "\n";
            outPos = outEnd + 2;
            inPos = inEnd == std::string::npos ? bytes.size() : inEnd + 1;
        }
        return kept;
    };
    EXPECT_EQ(run.Run("comment", in).out, Restored(tk::CommentText(crlf)));
    EXPECT_EQ(run.Run("uncomment", in).out, Restored(tk::UncommentText(crlf)));
    const std::string indented = run.Run("indent", in).out;
    EXPECT_EQ(indented, Restored(tk::IndentText(crlf, 3)));
    // Indented again, every line is copied as it stands, in runs that the
    // reads cut anywhere.
    EXPECT_EQ(run.Run("indent", run.Write("again.bas", indented)).out, indented);
}

} // namespace
