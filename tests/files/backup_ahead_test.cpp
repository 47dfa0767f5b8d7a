#include "files/backup.h"

#include <gtest/gtest.h>

#include <memory>

#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "files/replace_session.h"
#include "support/countdown.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

using namespace tk;
using tk::test::FileBytes;
using tk::test::NamesIn;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

// A module a few MB long, so the backup is still being written while the
// file's new content is.
std::string Pattern(char first) {
    std::string bytes(3u << 20, first);
    for (std::size_t i = 0; i < bytes.size(); i += 4096)
        bytes[i] = static_cast<char>(first + i / 4096 % 7);
    return bytes;
}

class BackupAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        PutFile(module, oldBytes);
        PutFile(backup, "older backup");
    }
    // The old bytes in pieces, as a long copy writes them.
    std::function<void(FileHandle&)> Before() {
        return [this](FileHandle& out) {
            for (std::size_t at = 0; at < oldBytes.size(); at += 65536)
                out.Write(std::string_view(oldBytes).substr(at, 65536));
        };
    }
    void Produce(FileHandle& out) { out.Write(newBytes); }

    TempDir dir;
    std::string module = dir / "MAIN.BAS", backup = dir / "MAIN.BAK";
    std::string oldBytes = Pattern('a'), newBytes = Pattern('n');
    RealFileSystem real;
};

TEST_F(BackupAheadTest, CommitLeavesTheNewFileAndTheOldBytesAsBackup) {
    ReplaceSession session(real, module);
    BackupAhead ahead(real, session, Before(), backup);
    ahead.Commit([&](FileHandle& out) { Produce(out); });
    EXPECT_TRUE(FileBytes(module) == newBytes);
    EXPECT_TRUE(FileBytes(backup) == oldBytes);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS"}));
}

// Dropped without a commit, as when the save is refused once the backup
// has begun: the copy stops, its temporary goes, the old backup stays.
TEST_F(BackupAheadTest, ARefusalStopsTheBackupAndKeepsThePreviousOne) {
    {
        ReplaceSession session(real, module);
        BackupAhead ahead(real, session, Before(), backup);
    }
    EXPECT_EQ(FileBytes(backup), "older backup");
    EXPECT_TRUE(FileBytes(module) == oldBytes);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS"}));
}

// Every call of the two threads made to fail in turn: the module holds its
// old bytes or the new ones, the backup is new exactly when the module is,
// and no temporary is left.
TEST_F(BackupAheadTest, NoInjectedFaultCostsData) {
    std::unique_ptr<FaultyFileSystem> faulty;
    int failed = 0;
    int calls = test::CountDown(
        [&]() -> FaultyFileSystem& {
            PutFile(module, oldBytes);
            PutFile(backup, "older backup");
            faulty = std::make_unique<FaultyFileSystem>(real);
            return *faulty;
        },
        [&] {
            int number = test::ErrorOf([&] {
                ReplaceSession session(*faulty, module);
                BackupAhead ahead(*faulty, session, Before(), backup);
                ahead.Commit([&](FileHandle& out) { Produce(out); });
            });
            failed += number != 0;
        },
        [&](int) {
            std::string now = FileBytes(module), kept = FileBytes(backup);
            bool isNew = now == newBytes;
            EXPECT_TRUE(isNew || now == oldBytes);
            EXPECT_EQ(isNew, kept == oldBytes);
            if (!isNew) {
                EXPECT_EQ(kept, "older backup");
            }
            EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"MAIN.BAK", "MAIN.BAS"}));
        });
    EXPECT_GT(calls, 10);
    EXPECT_GT(failed, 0);
}

} // namespace
