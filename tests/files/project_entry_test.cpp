// Where a project's entries are read: the locator that reads each folder
// once gives, entry for entry, what the file system's own resolution
// gives (names in any case, links, missing files, folders that cannot be
// listed).

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "files/faulty_file_system.h"
#include "files/path.h"
#include "files/project_entry.h"
#include "files/real_file_system.h"
#include "support/links.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// The rule spelt out with the file system's Resolve and Exists.
EntryLocation Reference(FileSystem& fs, const std::string& dir, const std::string& written) {
    auto at = [&](const std::string& spelled) {
        EntryLocation l;
        l.spelled = spelled;
        l.path = fs.Resolve(spelled);
        l.found = fs.Exists(l.path);
        return l;
    };
    std::string slashed = ToSlashes(written);
    bool absolute =
        !slashed.empty() && (slashed[0] == '/' || (slashed.size() > 1 && slashed[1] == ':'));
    EntryLocation asWritten = at(absolute ? slashed : JoinPath(dir, slashed));
    std::string name = FileNameOf(slashed);
    if (asWritten.found || name.empty() || JoinPath(dir, name) == asWritten.spelled)
        return asWritten;
    EntryLocation inFolder = at(JoinPath(dir, name));
    return inFolder.found ? inFolder : asWritten;
}

TEST(ProjectEntryLocator, AnswersAsTheFileSystemResolves) {
    if (!test::kCaseSensitiveNames)
        GTEST_SKIP() << "needs names that differ only in case, and links";
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Forms/Sub");
    test::PutFile(dir / "Main.frm", "");
    test::PutFile(dir / "main.FRM", ""); // two spellings: the exact one wins, else the first
    test::PutFile(dir / "Calc.bas", "");
    test::PutFile(dir / "Forms/Sub/Deep.frm", "");
    ASSERT_TRUE(test::MakeSymlink("Gone.bas", dir / "Dangling.bas"));
    ASSERT_TRUE(test::MakeSymlink("Calc.bas", dir / "Link.bas"));
    const std::string written[] = {
        "Main.frm",
        "main.FRM",
        "MAIN.FRM",
        "calc.BAS",
        "forms\\sub\\DEEP.FRM",
        "FORMS/Sub/deep.frm",
        "Forms\\Nowhere\\Deep.frm",
        "C:\\VB\\PROJ\\CALC.BAS",
        "..\\" + FileNameOf(dir.path()) + "\\Calc.bas",
        ".\\Calc.bas",
        "Dangling.bas",
        "dangling.bas",
        "link.bas",
        "Gone.bas",
        "",
        "Forms",
        "/etc/hostname",
        "x\\..\\Calc.bas",
    };
    RealFileSystem real;
    FaultyFileSystem unlisted(real); // lists no folder: the locator's fallback
    for (FileSystem* fs : {static_cast<FileSystem*>(&real), static_cast<FileSystem*>(&unlisted)}) {
        ProjectEntryLocator locator(*fs, dir.path());
        for (const std::string& w : written) {
            SCOPED_TRACE(w);
            EntryLocation want = Reference(real, dir.path(), w);
            EntryLocation got = locator.Locate(w);
            EXPECT_EQ(got.path, want.path);
            EXPECT_EQ(got.spelled, want.spelled);
            EXPECT_EQ(got.found, want.found);
        }
    }
}

} // namespace
} // namespace tk
