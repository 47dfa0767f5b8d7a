// The tools on files: results land through a safe replace, and no failure
// of a single file operation changes any file.

#include <gtest/gtest.h>

#include <functional>

#include "form_fixture.h"
#include "form_verify.h"
#include "formfile/form_file_jobs.h"
#include "platform/faulty_file_system.h"
#include "platform/path.h"
#include "platform/real_file_system.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::CrLfText;
using test::FileBytes;
using test::PutFile;

const std::string kTarget =
    CrLfText({"VERSION 4.00", "Begin VB.Form Target", "   Begin VB.Label Label1", "   End", "End",
              "Attribute VB_Name = \"Target\""});

// Lays out a small project: the sample form with a companion file, a
// target form, and an older clone.
void LayOut(const test::TempDir& dir) {
    std::string form = CrLfText(test::AllLines(test::SampleForm()));
    form.insert(form.find("   LinkTopic"), "   Icon            =   MAIN.FRX:0000\r\n");
    PutFile(dir / "main.frm", form);
    PutFile(dir / "Main.frx", std::string("\x01\x00pictures\xff", 11));
    PutFile(dir / "target.frm", kTarget);
    PutFile(dir / "clone.frm", "old clone\r\n");
    ::chmod((dir / "main.frm").c_str(), 0640);
    ::chmod((dir / "target.frm").c_str(), 0604);
}

using Job = std::function<void(FileSystem&, const test::TempDir&)>;

struct JobCase {
    const char* name;
    Job run;
};

const JobCase kJobs[] = {
    {"Delete",
     [](FileSystem& fs, const test::TempDir& dir) {
         FormFileEngine engine;
         engine.SelectedControls = ControlsNamed({"Frame1"});
         DeleteControlsFile(fs, engine, dir / "main.frm");
     }},
    {"Copy",
     [](FileSystem& fs, const test::TempDir& dir) {
         FormFileEngine engine;
         engine.CopyMenus = true;
         engine.SelectedControls = ControlsNamed({"Command1"});
         CopyControlsFile(fs, engine, dir / "main.frm", dir / "target.frm");
     }},
    {"Clone",
     [](FileSystem& fs, const test::TempDir& dir) {
         CloneFileResult r = CloneFormFile(fs, dir / "main.frm", dir / "clone.frm", "frmClone");
         if (!r.companionCopied) {
             EXPECT_FALSE(r.companionError.empty());
         }
     }},
};

TEST(FormFileJobs, WriteThroughSafeReplace) {
    test::TempDir dir;
    LayOut(dir);
    RealFileSystem fs;
    kJobs[0].run(fs, dir);
    kJobs[1].run(fs, dir);
    CloneFileResult clone = CloneFormFile(fs, dir / "main.frm", dir / "CLONE.FRM", "frmClone");

    EXPECT_TRUE(test::IsWellFormedForm(FileBytes(dir / "main.frm")));
    EXPECT_EQ(FileBytes(dir / "main.frm").find("Frame1"), std::string::npos);
    EXPECT_NE(FileBytes(dir / "target.frm").find("Begin VB.CommandButton Command1"),
              std::string::npos);
    EXPECT_NE(FileBytes(dir / "target.frm").find("Begin VB.Menu mnuFile"), std::string::npos);
    // Permissions survive the replace; no temporary file is left.
    EXPECT_EQ(test::ModeOf(dir / "main.frm"), 0640u);
    EXPECT_EQ(test::ModeOf(dir / "target.frm"), 0604u);

    // The clone's name matched the existing file without regard to case;
    // the companion was found as Main.frx and written next to it.
    EXPECT_EQ(clone.newPath, dir / "clone.frm");
    EXPECT_TRUE(test::IsWellFormedForm(FileBytes(dir / "clone.frm")));
    EXPECT_NE(FileBytes(dir / "clone.frm").find("Icon            =   CLONE.FRX:0000"),
              std::string::npos);
    ASSERT_TRUE(clone.companionCopied) << clone.companionError;
    EXPECT_EQ(clone.companionFrom, dir / "Main.frx");
    EXPECT_EQ(clone.companionTo, dir / "CLONE.FRX");
    EXPECT_EQ(FileBytes(dir / "CLONE.FRX"), FileBytes(dir / "Main.frx"));
    auto names = test::Snapshot(dir.path());
    EXPECT_EQ(names.size(), 5u);
}

// A failed job leaves every file as it was; a job that gets through
// leaves every file as the fault-free run does, except that the companion
// copy of a clone is best effort and may leave the companion as it was.
TEST(FormFileJobs, NoSingleFailureChangesAFile) {
    const FaultKind kinds[] = {FaultKind::Open, FaultKind::Write, FaultKind::Flush,
                               FaultKind::Rename};
    for (const auto& job : kJobs) {
        std::map<std::string, test::FileState> before, after;
        {
            test::TempDir dir;
            LayOut(dir);
            before = test::Snapshot(dir.path());
            RealFileSystem real;
            job.run(real, dir);
            after = test::Snapshot(dir.path());
        }
        ASSERT_NE(before, after);
        for (FaultKind kind : kinds) {
            int failed = 0;
            for (int nth = 1; nth <= 4; ++nth) {
                SCOPED_TRACE(std::string(job.name) + " fault kind " +
                             std::to_string(static_cast<int>(kind)) + " at " + std::to_string(nth));
                test::TempDir dir;
                LayOut(dir);
                RealFileSystem real;
                FaultyFileSystem fs(real);
                fs.FailAt(kind, nth);
                try {
                    job.run(fs, dir);
                } catch (const BasicError&) {
                    EXPECT_EQ(fs.failures(), 1);
                    EXPECT_EQ(test::Snapshot(dir.path()), before);
                    ++failed;
                    continue;
                }
                auto now = test::Snapshot(dir.path());
                if (fs.failures() == 0 || job.name != std::string("Clone")) {
                    EXPECT_EQ(now, after);
                    continue;
                }
                now.erase("CLONE.FRX");
                auto formOnly = after;
                formOnly.erase("CLONE.FRX");
                EXPECT_EQ(now, formOnly);
            }
            EXPECT_GT(failed, 0) << job.name << " never reached a fault of kind "
                                 << static_cast<int>(kind);
        }
    }
}

TEST(FormFileJobs, RefusalsWriteNothing) {
    test::TempDir dir;
    LayOut(dir);
    PutFile(dir / "module.bas",
            CrLfText({"Attribute VB_Name = \"Module1\"", "Sub Main ()", "End Sub"}));
    auto before = test::Snapshot(dir.path());
    RealFileSystem fs;
    struct Case {
        const char* name;
        std::function<void()> run;
        FormRole role;
    };
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"Command1"});
    const Case cases[] = {
        {"CopyToMissingTarget",
         [&] { CopyControlsFile(fs, engine, dir / "main.frm", dir / "none.frm"); },
         FormRole::Target},
        {"CopyOntoItself",
         [&] { CopyControlsFile(fs, engine, dir / "main.frm", dir / "MAIN.FRM"); },
         FormRole::Target},
        {"CopyFromAModule",
         [&] { CopyControlsFile(fs, engine, dir / "module.bas", dir / "target.frm"); },
         FormRole::Source},
        {"CopyIntoAModule",
         [&] { CopyControlsFile(fs, engine, dir / "main.frm", dir / "module.bas"); },
         FormRole::Target},
        {"DeleteInAModule", [&] { DeleteControlsFile(fs, engine, dir / "module.bas"); },
         FormRole::Source},
        {"DeleteMissingFile", [&] { DeleteControlsFile(fs, engine, dir / "none.frm"); },
         FormRole::Source},
        {"CloneMissingSource", [&] { CloneFormFile(fs, dir / "none.frm", dir / "x.frm", "X"); },
         FormRole::Source},
        {"CloneOntoItself", [&] { CloneFormFile(fs, dir / "main.frm", dir / "main.frm", "X"); },
         FormRole::Target},
        {"CloneIntoADirectory", [&] { CloneFormFile(fs, dir / "main.frm", dir.path(), "X"); },
         FormRole::Target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const FormFileError& e) {
            EXPECT_EQ(e.role(), c.role) << e.description();
        }
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

} // namespace
} // namespace tk

namespace tk {
namespace {

// Another spelling of the source (a "./" step, a different case) must not
// let a clone or a copy write over it.
TEST(FormFileJobs, TheSameFileUnderAnotherSpellingIsRefused) {
    test::TempDir dir;
    LayOut(dir);
    RealFileSystem fs;
    auto before = test::Snapshot(dir.path());
    EXPECT_THROW(CloneFormFile(fs, dir / "main.frm", dir / "./main.frm", "frmClone"),
                 FormFileError);
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"Command1"});
    EXPECT_THROW(CopyControlsFile(fs, engine, dir / "main.frm",
                                  dir.path() + "/../" + FileNameOf(dir.path()) + "/MAIN.FRM"),
                 FormFileError);
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

} // namespace
} // namespace tk
