/*
 * Runs the real file system on a temporary directory and holds it to what Basic expects of files:
 * names found in whatever case and with either slash, bytes kept exactly, failures raised as
 * numbered errors. The fixture tree is built afresh for every test, so a test may rename or delete
 * in it freely. Many paths go in misspelt, and the disk is then checked through separate helpers
 * under the true name. Later tests read whole files through mappings and copy ranges between open
 * handles, also through a fault-injecting wrapper that stands for a file system unable to map.
 */
#include "files/real_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files/path.h"
#include "support/error_of.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"

using namespace tk;
using tk::test::ErrorOf;
using tk::test::FileBytes;
using tk::test::ModeOf;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

// A small project tree whose names differ in case from the way a project
// file written elsewhere spells them.
class Project : public ::testing::Test {
protected:
    // The listing tests spell out the contents of Proj, so a file added here has to be added to
    // their expected lists too.
    void SetUp() override {
        PutFile(dir / "Proj/forms/main.frm", "form");
        PutFile(dir / "Proj/Modules/Util.BAS", "module");
        PutFile(dir / "Proj/FORM1.FRM", "one");
        PutFile(dir / "Proj/Form2.frm", "two");
        PutFile(dir / "Proj/readme.txt", "text");
    }
    // Joins with a plain "/" and leaves rel as it is, so backslashes and wrong case reach the call
    // under test.
    std::string at(const std::string& rel) const { return dir.path() + "/" + rel; }

    // Declared before fs and so destroyed after it.
    TempDir dir;
    RealFileSystem fs;
};

struct ResolveCase {
    const char* name;
    const char* written; // relative to the temporary directory
    const char* resolved;
};

class ResolvePath : public Project, public ::testing::WithParamInterface<ResolveCase> {};

// Both sides get the same prefix from at(), so a mismatch can come only from the part below the
// temporary directory.
TEST_P(ResolvePath, FindsTheNameOnDisk) {
    const auto& c = GetParam();
    EXPECT_EQ(fs.Resolve(at(c.written)), at(c.resolved));
}

// Resolution goes part by part: a part that exists takes its spelling from the disk, and from the
// first missing part on the text stays as written. PROJ\Nope\X.frm thus becomes Proj/Nope/X.frm. A
// ".." is stepped through but stays in the result; it is not folded away.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolvePath,
    ::testing::Values(
        ResolveCase{"exact", "Proj/forms/main.frm", "Proj/forms/main.frm"},
        ResolveCase{"backslashes_and_case", "Proj\\FORMS\\Main.FRM", "Proj/forms/main.frm"},
        ResolveCase{"parent_step_from_a_project_file", "Proj/Modules/..\\FORMS\\MAIN.frm",
                    "Proj/Modules/../forms/main.frm"},
        ResolveCase{"directory_itself", "PROJ\\modules", "Proj/Modules"},
        ResolveCase{"new_file_in_existing_directory", "proj\\FORMS\\New.frm", "Proj/forms/New.frm"},
        ResolveCase{"missing_directory_kept_as_written", "PROJ\\Nope\\X.frm", "Proj/Nope/X.frm"}),
    [](const auto& info) { return std::string(info.param.name); });

// The calls take names spelt unlike the disk, with no Resolve before them: each operation has to
// resolve for itself.
TEST_F(Project, OperationsGoThroughResolution) {
    EXPECT_TRUE(fs.Exists(at("PROJ\\FORMS\\MAIN.FRM")));
    EXPECT_TRUE(fs.IsDirectory(at("proj\\modules")));
    EXPECT_FALSE(fs.IsDirectory(at("proj\\modules\\util.bas")));
    EXPECT_EQ(fs.ReadAll(at("proj\\modules\\UTIL.bas")), "module");
    fs.WriteAll(at("PROJ\\FORMS\\MAIN.FRM"), "new");
    EXPECT_EQ(FileBytes(at("Proj/forms/main.frm")), "new");
    auto names = tk::test::NamesIn(dir.path());
    EXPECT_EQ(std::count(names.begin(), names.end(), "PROJ"), 0) << "no PROJ made";
}

// The slashes are turned, but the drive letter gets no special meaning here. The folder C:/VB does
// not exist, so the error is the one for a missing path, not for a missing file.
TEST_F(Project, DrivePrefixIsJustAMissingPath) {
    EXPECT_FALSE(fs.Exists("C:\\VB\\FORM1.FRM"));
    EXPECT_EQ(fs.Resolve("C:\\VB\\FORM1.FRM"), "C:/VB/FORM1.FRM");
    EXPECT_EQ(ErrorOf([&] { fs.ReadAll("C:\\VB\\FORM1.FRM"); }), err::PathNotFound);
}

TEST_F(Project, BytesGoInAndOutUnchanged) {
    // The length is given because the text holds a NUL: without it the string would end after 8 of
    // its 13 bytes. The others are bytes that a text mode or a character conversion would alter,
    // down to 0x1A, the old DOS end-of-file mark.
    std::string bytes("a\r\nb\nc\rd\0e\x80\xff\x1a", 13);
    fs.WriteAll(at("bin.dat"), bytes);
    EXPECT_EQ(fs.ReadAll(at("bin.dat")), bytes);
    fs.Append(at("bin.dat"), "tail");
    // Appending to a file that is not there creates it.
    fs.Append(at("fresh.dat"), "made");
    EXPECT_EQ(FileBytes(at("bin.dat")), bytes + "tail");
    EXPECT_EQ(FileBytes(at("fresh.dat")), "made");
    std::string big(300 * 1024, 'x'); // larger than any write buffer
    // One differing byte in the middle shows blocks written in the wrong order, which a run of
    // equal bytes would hide.
    big[123456] = 'y';
    fs.WriteAll(at("big.dat"), big);
    EXPECT_EQ(fs.ReadAll(at("big.dat")), big);
}

TEST_F(Project, ListMatchesBasicPatternsSorted) {
    std::filesystem::create_directories(at("Proj/sub.frm")); // a directory is not a file
    EXPECT_EQ(fs.List(at("proj"), "*.FRM"), (std::vector<std::string>{"FORM1.FRM", "Form2.frm"}));
    EXPECT_EQ(fs.List(at("Proj"), "form?.*"), (std::vector<std::string>{"FORM1.FRM", "Form2.frm"}));
    EXPECT_EQ(fs.List(at("Proj"), "*.*"),
              (std::vector<std::string>{"FORM1.FRM", "Form2.frm", "readme.txt"}));
    // The first star takes "r", the second "adme", and the question mark stands for exactly one
    // character, the "x".
    EXPECT_EQ(fs.List(at("Proj"), "*e*.t?t"), (std::vector<std::string>{"readme.txt"}));
    EXPECT_TRUE(fs.List(at("Proj"), "*.bas").empty());
    // The order ignores case: by byte value "Modules" would come before "forms".
    EXPECT_EQ(fs.ListDirectories(at("PROJ")),
              (std::vector<std::string>{"forms", "Modules", "sub.frm"}));
    // A missing directory raises, so a caller can tell it from a directory where nothing matches.
    EXPECT_EQ(ErrorOf([&] { fs.List(at("Nope"), "*.*"); }), err::PathNotFound);
}

TEST(MatchesPattern, StarsBacktrackWithoutBlowingUp) {
    // The star first tries "abc" at the start, fails at "c" against "d", and must take more
    // characters until the last "abd" fits.
    EXPECT_TRUE(MatchesPattern("abcabcabd", "*abd"));
    EXPECT_FALSE(MatchesPattern("abcabcabc", "*abd"));
    EXPECT_TRUE(MatchesPattern("", "*"));
    EXPECT_FALSE(MatchesPattern("", "?"));
    // A matcher that tries every way to share 5000 characters among 50 stars would not finish;
    // this line would hang rather than fail.
    EXPECT_FALSE(MatchesPattern(std::string(5000, 'a'), std::string(50, '*') + "b"));
    EXPECT_TRUE(MatchesPattern("\xe9t\xc9", "\xc9T\xe9"))
        << "accented letters fold like Basic's UCase";
}

// The steps build on one another: copy.txt is made, replaced, moved, renamed in case and at last
// deleted, so their order matters.
TEST_F(Project, CopyRenameKillAndDirectories) {
    ::chmod(at("Proj/readme.txt").c_str(), 0640);
    fs.FileCopy(at("PROJ\\README.TXT"), at("Proj\\copy.txt"));
    EXPECT_EQ(FileBytes(at("Proj/copy.txt")), "text");
    // The copy takes the permissions of its source, not those a new file would get by default.
    EXPECT_EQ(ModeOf(at("Proj/copy.txt")), tk::test::AsSet(0640u));
    fs.FileCopy(at("Proj/FORM1.FRM"), at("Proj/copy.txt")); // replaces
    EXPECT_EQ(FileBytes(at("Proj/copy.txt")), "one");

    fs.Rename(at("proj\\copy.txt"), at("Proj/forms/moved.txt"));
    EXPECT_FALSE(fs.Exists(at("Proj/copy.txt")));
    EXPECT_EQ(FileBytes(at("Proj/forms/moved.txt")), "one");
    // The new name, looked up without regard to case, finds the file itself. That must not count
    // as an existing target, which would raise 58, nor be skipped as a rename to the same name.
    fs.Rename(at("Proj/forms/moved.txt"), at("Proj/forms/MOVED.TXT")); // only the case changes
    EXPECT_EQ(tk::test::NamesIn(at("Proj/forms")),
              (std::vector<std::string>{"MOVED.TXT", "main.frm"}));

    fs.Kill(at("PROJ\\FORMS\\moved.txt"));
    EXPECT_FALSE(std::filesystem::exists(at("Proj/forms/MOVED.TXT")));

    fs.MakeDirectories(at("Proj\\a\\b\\c"));
    // Resolution has to find "a" for "A" first; creating the path as written would put a second
    // folder beside it where case matters.
    fs.MakeDirectories(at("proj/A/b")); // exists already, under another case
    EXPECT_TRUE(std::filesystem::is_directory(at("Proj/a/b/c")));
    auto names = tk::test::NamesIn(at("Proj"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "A"), 0) << "no Proj/A made";
}

// One operation that must fail, and the Basic error number it must raise. The root handed to step
// ends in "/", so a row can append its relative path directly.
struct ErrorCase {
    const char* name;
    std::function<void(RealFileSystem&, const std::string& root)> step;
    int number;
};

class FileErrors : public Project, public ::testing::WithParamInterface<ErrorCase> {};

// Besides the number, a failed operation must leave both forms as they were. This matters most for
// the copy onto itself and the rename onto an existing file, where opening or replacing the target
// too early would lose its contents.
TEST_P(FileErrors, RaiseTheBasicNumber) {
    EXPECT_EQ(ErrorOf([&] { GetParam().step(fs, dir.path() + "/"); }), GetParam().number);
    EXPECT_EQ(FileBytes(at("Proj/FORM1.FRM")), "one");
    EXPECT_EQ(FileBytes(at("Proj/Form2.frm")), "two");
}

// A missing last part gives 53 (file not found), a missing folder before it 76 (path not found). A
// file standing where a folder should be gives 76 when read through, but 75 (path/file access
// error) when directories are to be made below it. A taken target name gives 58 (file already
// exists).
INSTANTIATE_TEST_SUITE_P(
    Table, FileErrors,
    ::testing::Values(
        ErrorCase{"read_missing_file", [](auto& fs, auto r) { fs.ReadAll(r + "Proj/none.frm"); },
                  53},
        ErrorCase{"read_in_missing_directory",
                  [](auto& fs, auto r) { fs.ReadAll(r + "No/none.frm"); }, 76},
        ErrorCase{"read_through_a_file",
                  [](auto& fs, auto r) { fs.ReadAll(r + "Proj/FORM1.FRM/x"); }, 76},
        ErrorCase{"read_a_directory", [](auto& fs, auto r) { fs.ReadAll(r + "Proj/forms"); }, 75},
        ErrorCase{"write_a_directory", [](auto& fs, auto r) { fs.WriteAll(r + "Proj/forms", "x"); },
                  75},
        ErrorCase{"write_in_missing_directory",
                  [](auto& fs, auto r) { fs.WriteAll(r + "No/x.frm", "x"); }, 76},
        ErrorCase{"kill_missing_file", [](auto& fs, auto r) { fs.Kill(r + "Proj/none.frm"); }, 53},
        ErrorCase{"kill_a_directory", [](auto& fs, auto r) { fs.Kill(r + "Proj/forms"); }, 75},
        ErrorCase{"copy_missing_file",
                  [](auto& fs, auto r) { fs.FileCopy(r + "Proj/none", r + "Proj/x"); }, 53},
        ErrorCase{"copy_onto_itself",
                  [](auto& fs, auto r) { fs.FileCopy(r + "Proj/FORM1.FRM", r + "proj/form1.frm"); },
                  75},
        ErrorCase{"rename_onto_existing",
                  [](auto& fs, auto r) { fs.Rename(r + "Proj/FORM1.FRM", r + "Proj/Form2.frm"); },
                  58},
        ErrorCase{"rename_missing_file",
                  [](auto& fs, auto r) { fs.Rename(r + "Proj/none", r + "Proj/x"); }, 53},
        ErrorCase{"make_directories_through_a_file",
                  [](auto& fs, auto r) { fs.MakeDirectories(r + "Proj/FORM1.FRM/x"); }, 75}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "files/faulty_file_system.h"
#include "files/file_bytes.h"

namespace {

// A large file is mapped, a small one read, and one behind a file system
// that does not map is read too: all give the file's bytes, and a mapped
// file keeps them after it is replaced on disk, even pages it let go.
TEST(ReadFileBytes, GivesTheFilesBytesMappedOrRead) {
    TempDir dir;
    // The bytes repeat every 251 places, which does not divide a 4096-byte page: each page starts
    // 80 places further on in the cycle than the one before, so a page shown at a neighbour's
    // place is noticed.
    std::string large(5u << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 131 % 251);
    PutFile(dir / "large.bin", large);
    PutFile(dir / "small.bin", "small");
    RealFileSystem real;
    FaultyFileSystem wrapped(real);
    EXPECT_EQ(ReadFileBytes(real, dir / "small.bin").view(), "small");
    // Compared with == inside EXPECT_TRUE, so that a failure does not print two texts of five
    // megabytes.
    EXPECT_TRUE(ReadFileBytes(wrapped, dir / "large.bin").view() == large);
    tk::FileBytes mapped = ReadFileBytes(real, dir / "large.bin");
    tk::FileBytes lazy = ReadFileBytes(real, dir / "large.bin", tk::MapPages::OnUse);
    EXPECT_TRUE(lazy.view() == large);
    // Releasing lets the pages go but not the contents: a later view must bring them back.
    lazy.Release(0, lazy.size());
    // A range that fits no page bounds: with 4096-byte pages it starts one byte into the second
    // page and ends at 16390, six bytes into the fifth.
    lazy.Release(4097, 3 * 4096 + 5);
    // The replacement is a new file under the old name, so the mappings stay on the old one.
    // Writing into the file in place could change the bytes beneath them.
    real.ReplaceFile(dir / "large.bin", "new");
    EXPECT_TRUE(mapped.view() == large);
    EXPECT_TRUE(lazy.view() == large);
    EXPECT_EQ(ReadFileBytes(real, dir / "large.bin").view(), "new");
    // A copy in memory is kept whole.
    tk::FileBytes small = ReadFileBytes(real, dir / "small.bin", tk::MapPages::OnUse);
    small.Release(0, small.size());
    EXPECT_EQ(small.view(), "small");
}

} // namespace

namespace {

// Where the system copies between two files (Linux, one file system) the
// copy must say so; elsewhere it must say it did not, having written
// nothing, and then the caller writes the bytes.
#ifdef __linux__
constexpr bool kCopiesInside = true;
#else
constexpr bool kCopiesInside = false;
#endif

// Gives each test a source of 3 MB with known bytes, and a Copy that ends in the same output
// whether or not the handle can copy by itself.
class CopyRange : public ::testing::Test {
protected:
    void SetUp() override {
        source.resize(3u << 20);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<char>(i * 131 % 251);
        PutFile(dir / "source.bin", source);
    }
    // Copies the range, or writes it where the handle cannot.
    void Copy(FileHandle& out, FileHandle& in, std::size_t offset, std::size_t size) {
        bool copied = out.CopyRange(in, offset, size);
        // Without this check the fallback below would hide a system copy that had stopped working.
        EXPECT_EQ(copied, kCopiesInside);
        if (!copied)
            out.Write(std::string_view(source).substr(offset, size));
    }

    TempDir dir;
    std::string source;
    RealFileSystem real;
};

// Copies land at the position, after bytes still buffered, and leave the
// source where it was.
TEST_F(CopyRange, CopiesBetweenWritesAndLeavesTheSourcesPosition) {
    auto in = real.Open(dir / "source.bin", OpenMode::Read);
    auto out = real.Open(dir / "out.bin", OpenMode::CreateNew);
    // These bytes may still wait in the handle's buffer. The copy must come after them, or it
    // would land at the start of the file.
    out->Write("head");
    Copy(*out, *in, 100, 2u << 20);
    out->Write("mid");
    // An empty range writes nothing, but is answered like any other copy.
    Copy(*out, *in, 0, 0);
    // Ends exactly at the source's last byte, which must not count as reading past the end.
    Copy(*out, *in, source.size() - 10, 10);
    out->Flush();
    out->Close();
    char first[8];
    // The source has not been read before, so the eight bytes at its start show that copying from
    // other offsets left its position alone.
    ASSERT_EQ(in->Read(first, sizeof first), sizeof first);
    EXPECT_EQ(std::string_view(first, sizeof first), std::string_view(source).substr(0, 8));
    EXPECT_TRUE(test::FileBytes(dir / "out.bin") ==
                "head" + source.substr(100, 2u << 20) + "mid" + source.substr(source.size() - 10));
}

TEST_F(CopyRange, RefusesWhatItCannotCopyHavingWrittenNothing) {
    auto in = real.Open(dir / "source.bin", OpenMode::Read);
    // A file opened to append, and a source of another file system.
    auto appended = real.Open(dir / "appended.bin", OpenMode::Append);
    EXPECT_FALSE(appended->CopyRange(*in, 0, 10));
    // This is the same file on the same disk; what differs is the FileSystem object that opened
    // it, and so the kind of handle.
    FaultyFileSystem other(real);
    auto foreign = other.Open(dir / "source.bin", OpenMode::Read);
    auto out = real.Open(dir / "out.bin", OpenMode::CreateNew);
    EXPECT_FALSE(out->CopyRange(*foreign, 0, 10));
    appended->Close();
    out->Close();
    foreign->Close();
    EXPECT_EQ(test::FileBytes(dir / "appended.bin"), "");
    EXPECT_EQ(test::FileBytes(dir / "out.bin"), "");
    if (!kCopiesInside)
        return;
    // A range past the source's end raises; what was there is copied.
    auto past = real.Open(dir / "past.bin", OpenMode::CreateNew);
    // Five of the ten bytes exist and are copied before the error. A raise may therefore leave
    // bytes behind, while an answer of false may not.
    EXPECT_EQ(ErrorOf([&] { past->CopyRange(*in, source.size() - 5, 10); }),
              err::InputPastEndOfFile);
    past->Close();
    EXPECT_EQ(test::FileBytes(dir / "past.bin"), source.substr(source.size() - 5));
}

// Behind the fault-injecting file system a copy counts as a write, can be
// made to fail like one, and still copies between its own handles.
TEST_F(CopyRange, FailsAsAWriteBehindInjectedFaults) {
    FaultyFileSystem faulty(real);
    auto in = faulty.Open(dir / "source.bin", OpenMode::Read);
    auto out = faulty.Open(dir / "out.bin", OpenMode::CreateNew);
    faulty.FailAt(FaultKind::Write, 1);
    EXPECT_EQ(ErrorOf([&] { out->CopyRange(*in, 0, 10); }), err::DiskFull);
    Copy(*out, *in, 5, 20);
    out->Close();
    in->Close();
    EXPECT_EQ(test::FileBytes(dir / "out.bin"), source.substr(5, 20));
    // The failed copy counts as one write and the second copy as another. Where that one is
    // refused, the fallback write makes three.
    EXPECT_EQ(faulty.count(FaultKind::Write), kCopiesInside ? 2 : 3);
}

} // namespace
