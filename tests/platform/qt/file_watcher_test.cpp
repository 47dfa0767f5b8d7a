// The Qt file watcher: a file written in place, replaced by a rename (as
// every safe save does) or deleted and made again is reported, once for a
// burst of writes, and a file no longer watched is not.

#include "qt_fixture.h"
#include "support/temp_dir.h"

#include <QTest>

#include <cstdio>
#include <filesystem>

namespace tk::testing {
namespace {

namespace fs = std::filesystem;

class QtFileWatcherTest : public QtTest {
protected:
    test::TempDir dir;
    std::string path = dir.path() + "/Module1.bas";
    int told = 0;
    FileWatcher::Id id = 0;
    void SetUp() override {
        test::PutFile(path, "first\r\n");
        id = rt().watcher().Watch(path, [this] { ++told; });
    }
    // Waits for the first report, then a little more for any repeat.
    void settle() {
        QTRY_VERIFY_WITH_TIMEOUT(told > 0, 5000);
        QTest::qWait(400);
    }
};

TEST_F(QtFileWatcherTest, AWriteInPlaceIsReportedOnceForABurst) {
    for (int i = 0; i < 3; ++i)
        test::PutFile(path, "second " + std::to_string(i) + "\r\n");
    settle();
    EXPECT_EQ(told, 1);
}

TEST_F(QtFileWatcherTest, AReplaceByRenameIsReportedAndTheNewFileStaysWatched) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        test::PutFile(path + ".tmp", "replaced\r\n");
        ASSERT_EQ(std::rename((path + ".tmp").c_str(), path.c_str()), 0);
        settle();
        EXPECT_EQ(told, round);
    }
}

TEST_F(QtFileWatcherTest, ADeletedFileMadeAgainIsReported) {
    fs::remove(path);
    settle();
    int afterDelete = told;
    test::PutFile(path, "back\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(told > afterDelete, 5000);
}

TEST_F(QtFileWatcherTest, AFileNoLongerWatchedIsNotReported) {
    rt().watcher().Unwatch(id);
    test::PutFile(path, "unseen\r\n");
    QTest::qWait(600);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(rt().watcher().watchedPaths().empty());
}

} // namespace
} // namespace tk::testing
