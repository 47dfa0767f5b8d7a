/*
 * Checks that replacing a file ends with either the whole new content or the untouched old one,
 * with no temporary left beside it. A replace takes a lock, writes a temporary in the file's
 * folder, flushes it and renames it over the target. The tests cover what must survive this:
 * permissions, owner, symbolic links and the changes of writers running at once. A fault-injecting
 * wrapper then makes the single steps fail in turn. The last test checks that wrapper itself,
 * since the others rely on its counts.
 */
#include "files/faulty_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "files/real_file_system.h"
#include "files/replace_session.h"
#include "support/error_of.h"
#include "support/links.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"

using namespace tk;
using tk::test::ErrorOf;
using tk::test::FileBytes;
using tk::test::ModeOf;
using tk::test::NamesIn;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

const std::string kOld = "VERSION 4.00\r\nBegin VB.Form Form1\r\nEnd\r\n";
const std::string kNew = "VERSION 4.00\r\nBegin VB.Form Form2\r\n   Caption = \"New\"\r\nEnd\r\n";

class SafeReplace : public ::testing::Test {
protected:
    // The mode 0640 differs from what a new file commonly gets, so a replacement that did not take
    // over the old permissions is noticed.
    void SetUp() override {
        PutFile(form, kOld);
        ::chmod(form.c_str(), 0640);
    }

    TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::string form = dir / "FORM1.FRM";
    RealFileSystem real;
};

TEST_F(SafeReplace, ReplacesContentAndKeepsPermissions) {
    real.ReplaceFile(form, kNew);
    EXPECT_EQ(FileBytes(form), kNew);
    EXPECT_EQ(ModeOf(form), tk::test::AsSet(0640u));
    // The folder holds the one name again: the temporary has become the file.
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(SafeReplace, StreamsTheContentAsItIsProduced) {
    // The callback gets the handle of the temporary, not of the form, so the old content stays
    // readable until the producer is done.
    real.ReplaceFile(form, [](FileHandle& out) {
        for (int i = 0; i < 1000; ++i)
            out.Write(std::string(1000, static_cast<char>('a' + i % 26)));
    });
    std::string bytes = FileBytes(form);
    ASSERT_EQ(bytes.size(), 1000000u);
    // Block 999 starts at byte 999000, and 999 % 26 is 11, which gives the letter "l".
    EXPECT_EQ(bytes.substr(999000, 3), "lll");

    // A producer that fails leaves the old file and no temporary behind.
    PutFile(form, kOld);
    // The producer's own exception comes out unchanged; it is not turned into a Basic error.
    EXPECT_THROW(real.ReplaceFile(form,
                                  [](FileHandle& out) {
                                      out.Write("half");
                                      throw std::runtime_error("producer failed");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(FileBytes(form), kOld);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

// A temporary of many MB is sent on to the disk in slices as it is written:
// small pieces, a run of bytes longer than a slice, and bytes copied from
// another file all land where they belong.
TEST_F(SafeReplace, ALargeStreamLandsWholeInWhateverPiecesItComes) {
    // The three sources use different characters (digits, small letters, capitals) and different
    // cycles, so a piece that lands in the wrong place is told from the right one.
    std::string donor(5 << 20, '\0');
    for (std::size_t i = 0; i < donor.size(); ++i)
        donor[i] = static_cast<char>('A' + i % 23);
    PutFile(dir / "donor.bin", donor);
    std::string run(19 << 20, '\0');
    for (std::size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<char>('a' + i % 26);
    std::string expected;
    real.ReplaceFile(form, [&](FileHandle& out) {
        for (int i = 0; i < 3000; ++i) {
            // Lengths run from 1000 to 1006 and so never settle on a round boundary. The 3000
            // pieces come to 3008994 bytes, which is where the long run starts.
            std::string piece(1000 + i % 7, static_cast<char>('0' + i % 10));
            out.Write(piece);
            expected += piece;
        }
        out.Write(run);
        expected += run;
        auto from = real.Open(dir / "donor.bin", OpenMode::Read);
        // An answer of false means nothing was written, so writing the same bytes here cannot
        // double them.
        if (!out.CopyRange(*from, 7, donor.size() - 7))
            out.Write(std::string_view(donor).substr(7));
        expected += donor.substr(7);
        out.Write("end");
        expected += "end";
    });
    // Some 28 million bytes: compared with == so that a failure does not print them.
    EXPECT_TRUE(FileBytes(form) == expected);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "donor.bin"}));
}

TEST_F(SafeReplace, ResolvesNamesAndRemovesTemporariesOfKilledRuns) {
    // A temporary is named after its file, then ".tk~" and six letters or digits. One that matches
    // can only be left over, because a running replace would hold the lock.
    PutFile(dir / "FORM1.FRM.tk~a1B2c3", "left over from a killed run");
    PutFile(dir / "FORM1.FRM.tk~zzzzzz", "another");
    // Not temporaries of FORM1.FRM: kept.
    PutFile(dir / "FORM1.FRM.tk~toolong", "x");
    // Belongs to a file named FORM1, without the extension.
    PutFile(dir / "FORM1.tk~a1B2c3", "x");
    PutFile(dir / "FORM1.FRM.tk~a1B2c3.tk~q1w2e3", "a temporary of the temporary");
    // The name has to be resolved to FORM1.FRM before leftovers are looked for: the match on
    // temporaries heeds case, so form1.frm would find none.
    real.ReplaceFile(dir / "form1.frm", kNew);
    EXPECT_EQ(FileBytes(form), kNew);
    EXPECT_EQ(NamesIn(dir.path()),
              (std::vector<std::string>{"FORM1.FRM", "FORM1.FRM.tk~a1B2c3.tk~q1w2e3",
                                        "FORM1.FRM.tk~toolong", "FORM1.tk~a1B2c3"}));
}

// Listing a large folder for each of many files would be slow, so a file system object remembers
// what it found the first time. The price is that it misses temporaries that appear later.
TEST(StaleTemporaries, EachFolderIsListedOncePerFileSystem) {
    struct CountingFileSystem : RealFileSystem {
        std::vector<std::string> List(const std::string& directory,
                                      const std::string& pattern) override {
            // Counts the call and passes it on, so the clean-up works with the real names.
            ++lists;
            return RealFileSystem::List(directory, pattern);
        }
        int lists = 0;
    };
    TempDir dir;
    for (const char* name : {"A.FRM", "B.FRM", "A.FRM.tk~a1B2c3", "B.FRM.tk~zzzzzz"})
        PutFile(dir / name, "x");
    CountingFileSystem fs;
    fs.ReplaceFile(dir / "A.FRM", kNew);
    // Left by a run killed after the folder was listed: a later run's.
    PutFile(dir / "A.FRM.tk~late00", "x");
    fs.ReplaceFile(dir / "B.FRM", kNew);
    // The second replace of A.FRM goes by the remembered listing, so the late temporary is still
    // there afterwards.
    fs.ReplaceFile(dir / "A.FRM", kOld);
    EXPECT_EQ(fs.lists, 1);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"A.FRM", "A.FRM.tk~late00", "B.FRM"}));
    EXPECT_EQ(FileBytes(dir / "A.FRM"), kOld);
    // A new object remembers nothing, lists the folder again and removes the late temporary.
    RealFileSystem next;
    next.ReplaceFile(dir / "A.FRM", kNew);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"A.FRM", "B.FRM"}));
}

TEST(ReplaceSessionNames, TemporariesBelongToOneFileOnly) {
    struct Case {
        const char* name;
        const char* file;
        bool temporary;
    };
    // The file's name must match exactly, case included, and be followed by ".tk~" and six letters
    // or digits. Ab12C is one short and Ab-2Cd has a hyphen. Deleting goes by this answer, so a
    // looser match could remove a user's file.
    const Case cases[] = {
        {"a.frm.tk~Ab12Cd", "a.frm", true},    {"a.b.frm.tk~Ab12Cd", "a.frm", false},
        {"a.frm.tk~Ab12Cd", "a.b.frm", false}, {"A.FRM.tk~Ab12Cd", "a.frm", false},
        {"a.frm.tk~Ab12C", "a.frm", false},    {"a.frm.tk~Ab-2Cd", "a.frm", false},
        {"a.frm.x_x", "a.frm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceSession::IsTemporaryOf(c.name, c.file), c.temporary) << c.name;
}

TEST_F(SafeReplace, CreatesAMissingFile) {
    real.ReplaceFile(dir / "NEW.FRM", kNew);
    EXPECT_EQ(FileBytes(dir / "NEW.FRM"), kNew);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "NEW.FRM"}));
}

TEST_F(SafeReplace, RefusesADirectory) {
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(ErrorOf([&] { real.ReplaceFile(dir / "sub", kNew); }), err::PathFileAccessError);
    // The refusal must leave no temporary beside the directory either.
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "sub"}));
}

TEST_F(SafeReplace, WritesThroughAChainOfLinksAndKeepsThem) {
    std::string links = dir / "links";
    std::filesystem::create_directory(StdPath(links));
    if (!tk::test::MakeSymlink("../FORM1.FRM", links + "/one.frm"))
        GTEST_SKIP() << "this system makes no symbolic links";
    ASSERT_TRUE(tk::test::MakeSymlink("one.frm", links + "/two.frm"));
    // TWO.FRM is found as two.frm, which leads to one.frm and from there to ../FORM1.FRM, each
    // target read from the folder of its link. The rename has to hit the end of the chain; done on
    // the given name, it would put a plain file in place of the link.
    real.ReplaceFile(links + "/TWO.FRM", kNew);
    EXPECT_EQ(FileBytes(form), kNew);
    EXPECT_EQ(ModeOf(form), tk::test::AsSet(0640u));
    EXPECT_TRUE(tk::test::IsSymlink(links + "/one.frm"));
    EXPECT_TRUE(tk::test::IsSymlink(links + "/two.frm"));
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "links"}));

    // A link whose file is not there yet: the file is created where it points.
    ASSERT_TRUE(tk::test::MakeSymlink("NEW.FRM", dir / "dangling.frm"));
    real.ReplaceFile(dir / "dangling.frm", kNew);
    EXPECT_TRUE(tk::test::IsSymlink(dir / "dangling.frm"));
    EXPECT_EQ(FileBytes(dir / "NEW.FRM"), kNew);

    // Two links that point at each other have no end to write to. Following them must stop with an
    // error rather than go round for ever.
    ASSERT_TRUE(tk::test::MakeSymlink("loop2", dir / "loop1"));
    ASSERT_TRUE(tk::test::MakeSymlink("loop1", dir / "loop2"));
    EXPECT_EQ(ErrorOf([&] { real.ReplaceFile(dir / "loop1", kNew); }), err::PathNotFound);
}

TEST_F(SafeReplace, RefusesAReadOnlyFileEvenWhereTheFolderAllowsARename) {
    ::chmod(form.c_str(), 0444);
    // On POSIX a rename needs write permission on the folder, not on the file it replaces. The
    // file's own permission therefore has to be checked separately, or a read-only form would be
    // overwritten.
    EXPECT_EQ(ErrorOf([&] { real.ReplaceFile(form, kNew); }), err::PermissionDenied);
    EXPECT_EQ(FileBytes(form), kOld);
    EXPECT_EQ(ModeOf(form), tk::test::AsSet(0444u));
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(SafeReplace, KeepsOwnerAndGroup) {
#ifdef _WIN32
    GTEST_SKIP() << "owners and groups are POSIX's; ReplaceFileW keeps the ACL";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may hand a file to another owner";
    // The new file is created by the superuser and would belong to it, so the old owner and group
    // have to be handed over. These numbers need no account on the system.
    ASSERT_EQ(::chown(form.c_str(), 4321, 8765), 0);
    real.ReplaceFile(form, kNew);
    struct stat st;
    ASSERT_EQ(::stat(form.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
    // The mask drops the file type, which st_mode holds along with the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

TEST_F(SafeReplace, ASecondRunWaitsForTheLockOrRefusesWithInUse) {
    // A short wait, because the refusals below come when it has run out.
    real.SetLockWait(std::chrono::milliseconds(100));
    {
        // The session holds the lock from its construction to the end of the block. The replace
        // inside is refused although it uses the same file system object and spells the name in
        // another case.
        ReplaceSession held(real, form);
        EXPECT_EQ(held.Read(), kOld);
        EXPECT_EQ(ErrorOf([&] { real.ReplaceFile(dir / "form1.frm", kNew); }),
                  err::FileAlreadyOpen);
        EXPECT_EQ(FileBytes(form), kOld);
    }
    // The block ended without a Commit: the lock is free again and the file was not changed.
    real.ReplaceFile(form, kNew);
    EXPECT_EQ(FileBytes(form), kNew);

    // A file that does not exist yet is kept to one creator as well.
    {
        ReplaceSession held(real, dir / "NEW.FRM");
        EXPECT_FALSE(held.existed());
        // The lock works before there is a file to lock, and the refused second creator does not
        // disturb the first, whose Commit still goes through.
        EXPECT_EQ(ErrorOf([&] { real.ReplaceFile(dir / "NEW.FRM", kNew); }), err::FileAlreadyOpen);
        held.Commit("first");
    }
    EXPECT_EQ(FileBytes(dir / "NEW.FRM"), "first");
}

// Writers that read, add a line and write back, all at once: every line
// survives, as if they had run one after the other.
TEST_F(SafeReplace, ConcurrentRewritesLoseNoChange) {
    PutFile(form, "");
    constexpr int kWriters = 4, kRounds = 25;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            RealFileSystem own; // each its own open files, as separate runs have
            for (int r = 0; r < kRounds; ++r) {
                // The lock is taken here, before the read, and kept until the commit is done. If
                // it were taken only for the write, two writers could start from the same text and
                // the later one would drop the other's line.
                ReplaceSession session(own, form);
                std::string text = session.Read();
                session.Commit(text + std::to_string(w) + ":" + std::to_string(r) + "\n");
            }
        });
    for (auto& t : writers)
        t.join();
    std::string text = FileBytes(form);
    for (int w = 0; w < kWriters; ++w)
        for (int r = 0; r < kRounds; ++r)
            EXPECT_NE(text.find(std::to_string(w) + ":" + std::to_string(r) + "\n"),
                      std::string::npos)
                << w << ":" << r;
    // Four writers with 25 rounds make 100 lines. Together with the search above this shows that
    // none was lost and none written twice.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kWriters * kRounds);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

// A kind that a replace does not use is harmless here: its count is 0, so it adds no steps.
constexpr FaultKind kKinds[] = {FaultKind::Open,   FaultKind::Write,  FaultKind::Flush,
                                FaultKind::Rename, FaultKind::Delete, FaultKind::Copy,
                                FaultKind::Lock};

// One fault to inject: the nth operation of a kind, counted from 1, failing just that time or from
// then on.
struct Step {
    FaultKind kind;
    int nth;
    FaultRepeat repeat;
};

// Every step of a replace made to fail in turn, once and for good.
TEST_F(SafeReplace, NoInjectedFaultLosesTheOriginal) {
    // A run without faults, which counts how often a replace does each kind of operation.
    FaultyFileSystem probe(real);
    probe.ReplaceFile(form, kNew);
    ASSERT_EQ(FileBytes(form), kNew);
    // The replace must lock, open, write, flush and rename: the loop below
    // reaches each of them.
    for (FaultKind kind :
         {FaultKind::Lock, FaultKind::Open, FaultKind::Write, FaultKind::Flush, FaultKind::Rename})
        ASSERT_GE(probe.count(kind), 1) << static_cast<int>(kind);

    // Two steps for each counted operation: three writes, for instance, would give six, the first
    // to third failing once and then failing for good.
    std::vector<Step> steps;
    for (FaultKind kind : kKinds)
        for (int nth = 1; nth <= probe.count(kind); ++nth)
            for (FaultRepeat repeat : {FaultRepeat::Once, FaultRepeat::FromThenOn})
                steps.push_back({kind, nth, repeat});

    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << static_cast<int>(step.kind) << " nth " << step.nth
                     << (step.repeat == FaultRepeat::Once ? " once" : " from then on"));
        // Content and mode are set again for each step, so that one step's damage does not show up
        // in the next.
        PutFile(form, kOld);
        ::chmod(form.c_str(), 0640);
        FaultyFileSystem faulty(real);
        faulty.FailAt(step.kind, step.nth, step.repeat);
        int number = ErrorOf([&] { faulty.ReplaceFile(form, kNew); });
        // No failure may be swallowed: whichever step fails, the caller gets an error number.
        EXPECT_NE(number, 0);
        // One failure even where the fault stays on: after the first error the replace does not
        // try that kind of operation again.
        EXPECT_EQ(faulty.failures(), 1);
        EXPECT_EQ(FileBytes(form), kOld);
        EXPECT_EQ(ModeOf(form), tk::test::AsSet(0640u));
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
    }
}

// The write fails first and then the deletion of the temporary. The caller must hear of the full
// disk, the cause, and not of the failed clean-up. The folder is not compared, since the temporary
// could not be deleted.
TEST_F(SafeReplace, TheFirstFailureIsReportedWhenCleaningUpFailsToo) {
    FaultyFileSystem faulty(real);
    faulty.FailAt(FaultKind::Write, 1);
    faulty.FailAt(FaultKind::Delete, 1, FaultRepeat::FromThenOn);
    EXPECT_EQ(ErrorOf([&] { faulty.ReplaceFile(form, kNew); }), err::DiskFull);
    EXPECT_EQ(FileBytes(form), kOld);
}

TEST(FaultyFileSystem, CountsAndFailsTheChosenOperation) {
    TempDir dir;
    RealFileSystem real;
    FaultyFileSystem faulty(real);
    PutFile(dir / "a", "a");

    // The second write is to fail and the third to work again, as a fault without a repeat strikes
    // once.
    faulty.FailAt(FaultKind::Write, 2);
    faulty.FailAt(FaultKind::Copy, 1, FaultRepeat::FromThenOn, err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "1"); }), 0);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "2"); }), err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "3"); }), 0);
    EXPECT_EQ(ErrorOf([&] { faulty.FileCopy(dir / "a", dir / "c"); }), err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.FileCopy(dir / "a", dir / "c"); }), err::DiskFull);
    EXPECT_EQ(faulty.count(FaultKind::Write), 3);
    // One open for each WriteAll, the failed one included. A FileCopy counts as a copy and not as
    // an open.
    EXPECT_EQ(faulty.count(FaultKind::Open), 3);
    // One write and two copies.
    EXPECT_EQ(faulty.failures(), 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "c"));

    faulty.FailAt(FaultKind::Open, 1, FaultRepeat::FromThenOn);
    faulty.FailAt(FaultKind::Delete, 1);
    faulty.FailAt(FaultKind::Rename, 1);
    // No error number was given with these three faults, so they raise their default, which is not
    // the one a write gets.
    EXPECT_EQ(ErrorOf([&] { faulty.ReadAll(dir / "a"); }), err::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { faulty.Kill(dir / "a"); }), err::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { faulty.Rename(dir / "a", dir / "d"); }), err::PathFileAccessError);
    // The fault strikes before the real operation: the file is neither deleted nor renamed.
    EXPECT_EQ(FileBytes(dir / "a"), "a");
    // Lifts the fault on opening too, which would otherwise go on for good. What is read then is
    // the text of the third write.
    faulty.ClearFaults();
    EXPECT_EQ(faulty.ReadAll(dir / "b"), "3");
}

} // namespace
