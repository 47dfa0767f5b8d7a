/*
 * Exercises BasicFiles, numbered files in the manner of Basic, on real files in a temporary
 * directory. A test opens a path under a number, reads or prints through that number, and then
 * checks positions, end of file and the bytes on disk. Positions count from 1, so an untouched
 * file stands at 1 and a fully read one at its length plus 1. Misuse has to raise the matching
 * Basic error number, which ErrorOf hands back for comparison.
 */
#include "files/basic_files.h"

#include <gtest/gtest.h>

#include "files/real_file_system.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"

using namespace tk;
using tk::test::ErrorOf;
using tk::test::FileBytes;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

// The member order matters: files is built on fs and is destroyed first, so files still open are
// written out while both the file system and the directory exist.
class Files : public ::testing::Test {
protected:
    TempDir dir;
    RealFileSystem fs;
    BasicFiles files{fs};
};

struct LinesCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<long> seeks; // Seek before each Line Input, then at the end
    bool lastLineEnded;
};

// Files already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LineReading : public Files, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LineReading, LinesAndPositionsMatch) {
    const auto& c = GetParam();
    // The loop indexes seeks by line and the checks after it take the last one, so a row needs one
    // position more than it has lines. Even the empty text has one: {1}.
    ASSERT_EQ(c.seeks.size(), c.lines.size() + 1);
    PutFile(dir / "t.txt", c.bytes);
    files.Open(dir / "t.txt", FileMode::Input, 1);
    EXPECT_EQ(files.Lof(1), static_cast<long>(c.bytes.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        // End of file must not show before a blank line, although that line returns "".
        EXPECT_FALSE(files.Eof(1)) << "before line " << i + 1;
        EXPECT_EQ(files.Seek(1), c.seeks[i]) << "before line " << i + 1;
        EXPECT_EQ(files.LineInput(1), c.lines[i]);
    }
    EXPECT_TRUE(files.Eof(1));
    EXPECT_EQ(files.Seek(1), c.seeks.back());
    // Loc is the number of bytes passed, one less than Seek: after the 8 bytes of "ab\r\ncd\r\n"
    // Seek gives 9 and Loc 8.
    EXPECT_EQ(files.Loc(1), c.seeks.back() - 1);
    EXPECT_EQ(ErrorOf([&] { files.LineInput(1); }), err::InputPastEndOfFile);

    // The same bytes split in memory must give the same lines, so that the two ways of reading
    // agree on what ends a line.
    SplitText split = SplitBasicLines(c.bytes);
    EXPECT_EQ(split.lines, c.lines);
    EXPECT_EQ(split.lastLineEnded, c.lastLineEnded);
}

// CR LF is one end, a lone CR or LF is one as well, and LF CR is two. In "a\n\rb" the lines thus
// start at 1, 3 and 4, the middle one being empty. In the mixed row the ends take 2, 1 and 1
// bytes, which gives the starts 1, 4, 7 and 10, and 11 after the unended "d".
INSTANTIATE_TEST_SUITE_P(
    Table, LineReading,
    ::testing::Values(LinesCase{"empty", "", {}, {1}, false},
                      LinesCase{"crlf", "ab\r\ncd\r\n", {"ab", "cd"}, {1, 5, 9}, true},
                      LinesCase{"lf", "ab\ncd\n", {"ab", "cd"}, {1, 4, 7}, true},
                      LinesCase{"lone_cr", "ab\rcd\r", {"ab", "cd"}, {1, 4, 7}, true},
                      LinesCase{"mixed_without_final_end",
                                "a\r\nbb\ncc\rd",
                                {"a", "bb", "cc", "d"},
                                {1, 4, 7, 10, 11},
                                false},
                      LinesCase{"blank_lines", "\r\n\r\nx", {"", "", "x"}, {1, 3, 5, 6}, false},
                      LinesCase{"lf_cr_is_two_ends", "a\n\rb", {"a", "", "b"}, {1, 3, 4, 5}, false},
                      LinesCase{"only_cr", "\r", {""}, {1, 2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, SeekBackToALineAndReadCounts) {
    PutFile(dir / "t.txt", "Sub A\r\nEnd Sub\nSub B\r\n");
    files.Open(dir / "t.txt", FileMode::Input, 1);
    files.LineInput(1);
    // Position 8: "Sub A" and its CR LF take up the first seven bytes.
    long second = files.Seek(1);
    EXPECT_EQ(files.LineInput(1), "End Sub");
    files.Seek(1, second);
    EXPECT_EQ(files.LineInput(1), "End Sub");
    files.Seek(1, 1);
    // Input counts characters and stops before the line end, at 6. The next LineInput therefore
    // finds an empty remainder and moves past the CR LF to 8.
    EXPECT_EQ(files.Input(1, 5), "Sub A");
    EXPECT_EQ(files.Seek(1), 6);
    EXPECT_EQ(files.LineInput(1), "") << "the rest of the line, up to its end";
    EXPECT_EQ(ErrorOf([&] { files.Input(1, 100); }), err::InputPastEndOfFile);
    EXPECT_EQ(files.Seek(1), 8) << "a failed read moves nothing";
    // Going beyond the end is accepted and simply leaves the file at its end, unlike position 0,
    // which is an error.
    files.Seek(1, 1000);
    EXPECT_TRUE(files.Eof(1));
}

TEST_F(Files, PrintWritesCrLfAndAppendAddsToTheEnd) {
    std::string path = dir / "out.txt";
    files.Open(path, FileMode::Output, 2);
    files.Print(2, "first");
    files.PrintNoNewline(2, "sec");
    files.Print(2, "ond");
    // "first" with its CR LF is 7 bytes and "second" with its own is 8, so 15 are written and the
    // next goes to position 16. PrintNoNewline adds no end, which is why "sec" and "ond" join.
    EXPECT_EQ(files.Seek(2), 16);
    EXPECT_EQ(files.Lof(2), 15);
    EXPECT_TRUE(files.Eof(2));
    files.Close(2);
    EXPECT_EQ(FileBytes(path), "first\r\nsecond\r\n");

    files.Open(path, FileMode::Append, 2);
    // Append starts behind the existing 15 bytes, not at 1.
    EXPECT_EQ(files.Seek(2), 16);
    files.Print(2, "third");
    files.Close(2);
    EXPECT_EQ(FileBytes(path), "first\r\nsecond\r\nthird\r\n");

    files.Open(path, FileMode::Output, 2); // truncates
    files.CloseAll();
    EXPECT_EQ(FileBytes(path), "");
}

TEST_F(Files, OpenFilesAreWrittenOutWhenTheRunTimeGoes) {
    std::string path = dir / "late.txt";
    {
        // The inner scope ends without a Close, so the text can reach the disk only through the
        // destructor.
        BasicFiles scoped(fs);
        scoped.Open(path, FileMode::Output, 1);
        scoped.Print(1, "kept");
    }
    EXPECT_EQ(FileBytes(path), "kept\r\n");
}

TEST_F(Files, FreeFileGivesTheLowestUnusedNumber) {
    PutFile(dir / "a.txt", "a");
    EXPECT_EQ(files.FreeFile(), 1);
    files.Open(dir / "a.txt", FileMode::Input, 1);
    files.Open(dir / "a.txt", FileMode::Input, 3); // readers may share a file
    // Numbers 1 and 3 are taken, so the gap at 2 is given rather than 4. Once 1 is closed, it is
    // the lowest again.
    EXPECT_EQ(files.FreeFile(), 2);
    files.Close(1);
    files.Close(7); // not open: nothing happens
    EXPECT_EQ(files.FreeFile(), 1);
    EXPECT_TRUE(files.IsOpen(3));
}

struct MisuseCase {
    const char* name;
    std::function<void(BasicFiles&, const std::string& dir)> step;
    int number;
};

class FileMisuse : public Files, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(FileMisuse, RaisesTheBasicNumber) {
    PutFile(dir / "in.txt", "line\r\n");
    files.Open(dir / "in.txt", FileMode::Input, 1);
    files.Open(dir / "out.txt", FileMode::Output, 2);
    // The slash is added because the rows join the directory and a file name directly, as in d +
    // "none.txt".
    EXPECT_EQ(ErrorOf([&] { GetParam().step(files, dir.path() + "/"); }), GetParam().number);
    // Checked after every row, above all for the one that opens the file for output: the refusal
    // must come before anything is truncated.
    EXPECT_EQ(FileBytes(dir / "in.txt"), "line\r\n");
}

// Every row starts with 1 reading in.txt and 2 writing out.txt. Error 55 has two causes: number 1
// is refused for a new file because the number is taken, whereas the sharing rows use the free
// number 3 and fail on the file itself. "IN.TXT" must match in.txt, so names are compared without
// regard to case. Numbers 0 and 256 give 52, as does 9, which is merely not open.
INSTANTIATE_TEST_SUITE_P(
    Table, FileMisuse,
    ::testing::Values(
        MisuseCase{"open_missing_for_input",
                   [](auto& f, auto d) { f.Open(d + "none.txt", FileMode::Input, 3); }, 53},
        MisuseCase{"open_in_missing_directory",
                   [](auto& f, auto d) { f.Open(d + "no/x.txt", FileMode::Output, 3); }, 76},
        MisuseCase{"number_zero", [](auto& f, auto d) { f.Open(d + "in.txt", FileMode::Input, 0); },
                   52},
        MisuseCase{"number_too_big",
                   [](auto& f, auto d) { f.Open(d + "in.txt", FileMode::Input, 256); }, 52},
        MisuseCase{"number_in_use",
                   [](auto& f, auto d) { f.Open(d + "x.txt", FileMode::Output, 1); }, 55},
        MisuseCase{"write_a_file_being_read",
                   [](auto& f, auto d) { f.Open(d + "IN.TXT", FileMode::Output, 3); }, 55},
        MisuseCase{"read_a_file_being_written",
                   [](auto& f, auto d) { f.Open(d + "out.txt", FileMode::Input, 3); }, 55},
        MisuseCase{"print_to_input", [](auto& f, auto) { f.Print(1, "x"); }, 54},
        MisuseCase{"line_input_from_output", [](auto& f, auto) { f.LineInput(2); }, 54},
        MisuseCase{"seek_output", [](auto& f, auto) { f.Seek(2, 1); }, 54},
        MisuseCase{"seek_before_start", [](auto& f, auto) { f.Seek(1, 0); }, 5},
        MisuseCase{"read_unopened", [](auto& f, auto) { f.LineInput(9); }, 52},
        MisuseCase{"eof_unopened", [](auto& f, auto) { f.Eof(9); }, 52}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
