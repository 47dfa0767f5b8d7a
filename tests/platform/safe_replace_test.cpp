/*
 * Checks that replacing a file through a temporary one either succeeds whole or leaves the old
 * file as it was. The fixture gives each test a directory holding one form with known content and
 * permissions, and the tests compare bytes, mode and directory listing afterwards. Plain cases run
 * on the real file system. The fault tests wrap it in a layer that counts operations and fails
 * chosen ones: a first run without faults finds how often each kind occurs, and later runs fail
 * each occurrence in turn. The last test checks that layer's own counting.
 */
#include "platform/faulty_file_system.h"

#include <gtest/gtest.h>

#include "platform/basic_error.h"
#include "platform/real_file_system.h"
#include "support/error_of.h"
#include "support/temp_dir.h"

using namespace tk;
using tk::test::ErrorOf;
using tk::test::FileBytes;
using tk::test::ModeOf;
using tk::test::NamesIn;
using tk::test::PutFile;
using tk::test::TempDir;

namespace {

// Old and new text differ in length as well as in content, so a file cut short or half written
// equals neither.
const std::string kOld = "VERSION 4.00\r\nBegin VB.Form Form1\r\nEnd\r\n";
const std::string kNew = "VERSION 4.00\r\nBegin VB.Form Form2\r\n   Caption = \"New\"\r\nEnd\r\n";

class SafeReplace : public ::testing::Test {
  protected:
    // 0640 differs from the 0644 that new files commonly get, so a replacement that forgets to
    // carry the mode over is noticed.
    void SetUp() override {
        PutFile(form, kOld);
        ::chmod(form.c_str(), 0640);
    }

    // Declared before the two paths, which are built from it: members are initialized in order of
    // declaration.
    TempDir dir;
    std::string form = dir / "FORM1.FRM";
    // In the same directory as the form, so the final rename stays within one file system.
    std::string temp = dir / "FORM1.x_x";
    RealFileSystem real;
};

TEST_F(SafeReplace, ReplacesContentAndKeepsPermissions) {
    real.SafeReplace(form, temp, kNew);
    EXPECT_EQ(FileBytes(form), kNew);
    EXPECT_EQ(ModeOf(form), 0640u);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(SafeReplace, ResolvesNamesAndReplacesAStaleTemporaryFile) {
    PutFile(temp, "left over from a crash");
    // The lower-case name has to find FORM1.FRM. If it did not, a second file would appear, and
    // the listing below would show it.
    real.SafeReplace(dir / "form1.frm", dir / "FORM1.x_x", kNew);
    EXPECT_EQ(FileBytes(form), kNew);
    EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
}

TEST_F(SafeReplace, CreatesAMissingFile) {
    real.SafeReplace(dir / "NEW.FRM", dir / "NEW.x_x", kNew);
    EXPECT_EQ(FileBytes(dir / "NEW.FRM"), kNew);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "NEW.FRM"}));
}

TEST_F(SafeReplace, RefusesATemporaryFileThatIsTheFileItself) {
    // The temporary name differs only in case and resolves to the form itself. Writing to it would
    // destroy the original before the replacement was complete, so the call must fail before it
    // touches anything.
    EXPECT_EQ(ErrorOf([&] { real.SafeReplace(form, dir / "form1.frm", kNew); }),
              err::InvalidProcedureCall);
    EXPECT_EQ(FileBytes(form), kOld);
}

TEST_F(SafeReplace, RefusesADirectory) {
    std::filesystem::create_directory(dir / "sub");
    EXPECT_EQ(ErrorOf([&] { real.SafeReplace(dir / "sub", dir / "sub.x_x", kNew); }),
              err::PathFileAccessError);
    EXPECT_EQ(NamesIn(dir.path()), (std::vector<std::string>{"FORM1.FRM", "sub"}));
}

// Includes Delete and Copy, which a replace need not use: a kind with a count of 0 adds no steps.
constexpr FaultKind kKinds[] = {FaultKind::Open,   FaultKind::Write,  FaultKind::Flush,
                                FaultKind::Rename, FaultKind::Delete, FaultKind::Copy};

struct Step {
    FaultKind kind;
    int nth;
    FaultRepeat repeat;
};

// Every step of a replace made to fail in turn, once and for good.
TEST_F(SafeReplace, NoInjectedFaultLosesTheOriginal) {
    // Without faults the wrapper passes the calls on and counts them, which tells how many places
    // there are to fail.
    FaultyFileSystem probe(real);
    probe.SafeReplace(form, temp, kNew);
    ASSERT_EQ(FileBytes(form), kNew);
    // The replace must open, write, flush and rename: the loop below
    // reaches each of them.
    for (FaultKind kind : {FaultKind::Open, FaultKind::Write, FaultKind::Flush, FaultKind::Rename})
        ASSERT_GE(probe.count(kind), 1) << static_cast<int>(kind);

    // A kind that occurs twice gives four steps: the first and the second occurrence, each failing
    // once and from then on.
    std::vector<Step> steps;
    for (FaultKind kind : kKinds)
        for (int nth = 1; nth <= probe.count(kind); ++nth)
            for (FaultRepeat repeat : {FaultRepeat::Once, FaultRepeat::FromThenOn})
                steps.push_back({kind, nth, repeat});

    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << static_cast<int>(step.kind) << " nth " << step.nth
                     << (step.repeat == FaultRepeat::Once ? " once" : " from then on"));
        // Puts content and mode back for each step, so one step's damage cannot pass for
        // another's.
        PutFile(form, kOld);
        ::chmod(form.c_str(), 0640);
        // A new wrapper each time, so occurrences are counted from the start of this replace.
        FaultyFileSystem faulty(real);
        faulty.FailAt(step.kind, step.nth, step.repeat);
        int number = ErrorOf([&] { faulty.SafeReplace(form, temp, kNew); });
        EXPECT_NE(number, 0);
        // Exactly one, even when the fault persists: after the failure the replace does not try
        // that kind of operation again.
        EXPECT_EQ(faulty.failures(), 1);
        EXPECT_EQ(FileBytes(form), kOld);
        EXPECT_EQ(ModeOf(form), 0640u);
        EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"FORM1.FRM"});
    }
}

TEST_F(SafeReplace, TheFirstFailureIsReportedWhenCleaningUpFailsToo) {
    FaultyFileSystem faulty(real);
    faulty.FailAt(FaultKind::Write, 1);
    // The write fails first, then the attempt to remove the temporary file. The caller must learn
    // of the full disk, the cause, and not of the delete. The listing is not checked, since the
    // temporary file may remain.
    faulty.FailAt(FaultKind::Delete, 1, FaultRepeat::FromThenOn);
    EXPECT_EQ(ErrorOf([&] { faulty.SafeReplace(form, temp, kNew); }), err::DiskFull);
    EXPECT_EQ(FileBytes(form), kOld);
}

TEST(FaultyFileSystem, CountsAndFailsTheChosenOperation) {
    TempDir dir;
    RealFileSystem real;
    FaultyFileSystem faulty(real);
    PutFile(dir / "a", "a");

    // Only the second write fails, so the three calls below give success, failure, success.
    faulty.FailAt(FaultKind::Write, 2);
    // The last argument replaces the error number that the kind of fault would raise by default.
    faulty.FailAt(FaultKind::Copy, 1, FaultRepeat::FromThenOn, err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "1"); }), 0);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "2"); }), err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.WriteAll(dir / "b", "3"); }), 0);
    EXPECT_EQ(ErrorOf([&] { faulty.FileCopy(dir / "a", dir / "c"); }), err::DiskFull);
    EXPECT_EQ(ErrorOf([&] { faulty.FileCopy(dir / "a", dir / "c"); }), err::DiskFull);
    EXPECT_EQ(faulty.count(FaultKind::Write), 3);
    // The three opens come from the three WriteAll calls; FileCopy counts as a copy and adds none.
    EXPECT_EQ(faulty.count(FaultKind::Open), 3);
    // One write and two copies. Failed operations are included in the counts above as well.
    EXPECT_EQ(faulty.failures(), 3);
    EXPECT_FALSE(std::filesystem::exists(dir / "c"));

    faulty.FailAt(FaultKind::Open, 1, FaultRepeat::FromThenOn);
    faulty.FailAt(FaultKind::Delete, 1);
    faulty.FailAt(FaultKind::Rename, 1);
    EXPECT_EQ(ErrorOf([&] { faulty.ReadAll(dir / "a"); }), err::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { faulty.Kill(dir / "a"); }), err::PathFileAccessError);
    EXPECT_EQ(ErrorOf([&] { faulty.Rename(dir / "a", dir / "d"); }), err::PathFileAccessError);
    // Read past the wrapper, so the open fault still in force does not get in the way.
    EXPECT_EQ(FileBytes(dir / "a"), "a");
    faulty.ClearFaults();
    // Works only because the faults were cleared, as the open fault was set to persist. The
    // content is from the third write, the second having failed.
    EXPECT_EQ(faulty.ReadAll(dir / "b"), "3");
}

} // namespace
