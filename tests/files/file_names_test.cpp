// Names the file layer takes from the user and hands to the system: beyond
// ASCII, with blanks, and on Windows drive letters, "\" separators, the
// long-path prefix and paths past the old 260-character limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/path.h"
#include "files/real_file_system.h"
#include "files/replace_session.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::FileBytes;
using test::NamesIn;
using test::PutFile;

// UTF-8 names, as the command line and the folders hand them over.
const std::vector<std::string> kNames = {
    "M\xC3\xB3"
    "dulo uno.bas",                                 // Módulo uno.bas
    "\xD0\xA4\xD0\xBE\xD1\x80\xD0\xBC\xD0\xB0.frm", // Форма.frm
    "\xE6\x97\xA5\xE6\x9C\xAC.cls",                 // 日本.cls
    "two  blanks .txt",
};

TEST(FileNames, BeyondAsciiAndWithBlanksEveryStepKeepsTheName) {
    test::TempDir dir;
    RealFileSystem fs;
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        std::string path = dir / name;
        fs.WriteAll(path, "first");
        EXPECT_EQ(FileBytes(path), "first") << "the file is where the name says";
        fs.ReplaceFile(path, "second");
        EXPECT_EQ(fs.ReadAll(path), "second");
        EXPECT_EQ(fs.Resolve(path), path);
        EXPECT_TRUE(fs.IsRegularFile(path));
        EXPECT_TRUE(fs.MayWrite(path));
        std::string copy = dir / ("copy of " + name);
        fs.FileCopy(path, copy);
        EXPECT_TRUE(fs.SameFile(path, path));
        EXPECT_FALSE(fs.SameFile(path, copy));
        fs.Kill(copy);
    }
    std::vector<std::string> listed = fs.List(dir.path(), "*.*");
    std::vector<std::string> expected = kNames;
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(NamesIn(dir.path()), expected) << "no temporary left";
}

#ifdef _WIN32
TEST(WindowsPaths, RootsOfEveryForm) {
    const struct {
        const char* path;
        const char* root;
    } cases[] = {
        {"C:\\VB\\MAIN.FRM", "C:/"},
        {"c:/vb", "c:/"},
        {"C:MAIN.FRM", "C:"},
        {"\\\\server\\share\\dir\\x.bas", "//server/share/"},
        {"//server/share", "//server/share/"},
        {"\\\\?\\C:\\long\\x.bas", "//?/C:/"},
        {"\\\\?\\UNC\\server\\share\\x.bas", "//?/UNC/server/share/"},
        {"\\dir\\x.bas", "/"},
        {"dir\\x.bas", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathRoot(c.path), c.root) << c.path;
    EXPECT_EQ(DirectoryOf("C:/MAIN.FRM"), "C:/");
}

// The same file through a drive letter with "\", the long-path prefix, and
// a folder so deep the whole path is past 260 characters.
TEST(WindowsPaths, DriveLettersPrefixesAndLongPaths) {
    test::TempDir dir;
    RealFileSystem fs;
    ASSERT_EQ(dir.path()[1], ':') << dir.path();
    std::string slashed = dir / "Form1.frm";
    std::string backslashed = slashed;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    fs.WriteAll(backslashed, "x");
    EXPECT_EQ(FileBytes(slashed), "x");
    EXPECT_EQ(fs.ReadAll("//?/" + slashed), "x");
    EXPECT_EQ(fs.ReadAll("\\\\?\\" + backslashed), "x");
    EXPECT_TRUE(fs.SameFile(slashed, "\\\\?\\" + backslashed));

    std::string deep = dir.path();
    while (deep.size() < 300)
        deep += "/a folder with a long name";
    fs.MakeDirectories(deep);
    EXPECT_TRUE(fs.IsDirectory(deep));
    std::string file = deep + "/deep.bas";
    fs.ReplaceFile(file, "deep");
    EXPECT_EQ(fs.ReadAll(file), "deep");
    EXPECT_EQ(fs.List(deep, "*.bas"), std::vector<std::string>{"deep.bas"});
    {
        ReplaceSession session(fs, file);
        EXPECT_EQ(session.Read(), "deep");
        session.Commit("deeper");
    }
    EXPECT_EQ(fs.ReadAll(file), "deeper");
    fs.Kill(file);
    EXPECT_FALSE(fs.Exists(file));
}
#endif

} // namespace
} // namespace tk
