// The tools on files: results land through a safe replace, and no failure
// of a single file operation changes any file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "files/faulty_file_system.h"
#include "files/path.h"
#include "files/real_file_system.h"
#include "form_fixture.h"
#include "form_verify.h"
#include "formfile/form_file_jobs.h"
#include "formfile/form_lines.h"
#include "support/countdown.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::CrLfText;
using test::FileBytes;
using test::PutFile;

const std::string kTarget =
    CrLfText({"VERSION 4.00", "Begin VB.Form Target", "   Begin VB.Label Label1", "   End", "End",
              "Attribute VB_Name = \"Target\""});

// Two picture records: a length, "lt\0\0", an inner length and the bytes.
const std::string kPictures = std::string("\x0c\0\0\0lt\0\0\x04\0\0\0ABCD", 16) +
                              std::string("\x0c\0\0\0lt\0\0\x04\0\0\0WXYZ", 16);

// Lays out a small project: the sample form with a companion file, a
// target form, and an older clone.
void LayOut(const test::TempDir& dir) {
    std::string form = CrLfText(test::AllLines(test::SampleForm()));
    form.insert(form.find("   LinkTopic"), "   Icon            =   MAIN.FRX:0000\r\n");
    form.insert(form.find("      Caption         =   \"Command1\""),
                "      Picture         =   \"Main.frx\":0010\r\n");
    PutFile(dir / "main.frm", form);
    PutFile(dir / "Main.frx", kPictures);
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
    {"CopyWithPictures",
     [](FileSystem& fs, const test::TempDir& dir) {
         FormFileEngine engine;
         engine.CopyPictures = true;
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
    {"CloneNew",
     [](FileSystem& fs, const test::TempDir& dir) {
         CloneFormFile(fs, dir / "main.frm", dir / "new.frm", "frmNew", Existing::Refuse);
     }},
};

TEST(FormFileJobs, WriteThroughSafeReplace) {
    test::TempDir dir;
    LayOut(dir);
    RealFileSystem fs;
    kJobs[0].run(fs, dir);
    kJobs[1].run(fs, dir);
    // Without pictures the copied control still points into main's file.
    EXPECT_NE(FileBytes(dir / "target.frm").find("\"Main.frx\":0010"), std::string::npos);
    CloneFileResult clone = CloneFormFile(fs, dir / "main.frm", dir / "CLONE.FRM", "frmClone");

    EXPECT_TRUE(test::IsWellFormedForm(FileBytes(dir / "main.frm")));
    EXPECT_EQ(FileBytes(dir / "main.frm").find("Frame1"), std::string::npos);
    EXPECT_NE(FileBytes(dir / "target.frm").find("Begin VB.CommandButton Command1"),
              std::string::npos);
    EXPECT_NE(FileBytes(dir / "target.frm").find("Begin VB.Menu mnuFile"), std::string::npos);
    // Permissions survive the replace; no temporary file is left.
    EXPECT_EQ(test::ModeOf(dir / "main.frm"), test::AsSet(0640u));
    EXPECT_EQ(test::ModeOf(dir / "target.frm"), test::AsSet(0604u));

    // The clone's name matched the existing file without regard to case;
    // the companion was found as Main.frx and written next to it under the
    // new name as given, its extension spelt as the old one's.
    EXPECT_EQ(clone.newPath, dir / "clone.frm");
    EXPECT_TRUE(test::IsWellFormedForm(FileBytes(dir / "clone.frm")));
    EXPECT_NE(FileBytes(dir / "clone.frm").find("Icon            =   CLONE.FRX:0000"),
              std::string::npos);
    ASSERT_TRUE(clone.companionCopied) << clone.companionError;
    EXPECT_EQ(clone.companionFrom, dir / "Main.frx");
    EXPECT_EQ(clone.companionTo, dir / "CLONE.frx");
    EXPECT_EQ(FileBytes(dir / "CLONE.frx"), FileBytes(dir / "Main.frx"));
    auto names = test::Snapshot(dir.path());
    EXPECT_EQ(names.size(), 5u);
}

// The copied control's picture moves into the target's own file, created
// for it: the record's bytes, the reference's quote and extension kept.
TEST(FormFileJobs, CopyWithPicturesCarriesTheRecords) {
    test::TempDir dir;
    LayOut(dir);
    PutFile(dir / "Target.FRX", "12345");
    RealFileSystem fs;
    kJobs[2].run(fs, dir);
    EXPECT_EQ(FileBytes(dir / "Target.FRX"), "12345" + kPictures.substr(16));
    std::string target = FileBytes(dir / "target.frm");
    EXPECT_TRUE(test::IsWellFormedForm(target));
    EXPECT_NE(target.find("      Picture         =   \"Target.frx\":0005\r\n"), std::string::npos);
    EXPECT_EQ(target.find("Main.frx"), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "Main.frx"), kPictures);
}

// Whichever file-system call fails, a failed job leaves every file as it
// was and no temporary behind; a job that gets through leaves every file as
// the fault-free run does, except that the companion copy of a clone is
// best effort and may leave the companion as it was.
TEST(FormFileJobs, NoFailureOfAnyCallChangesAFile) {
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
        SCOPED_TRACE(job.name);
        std::unique_ptr<test::TempDir> dir;
        RealFileSystem real;
        std::unique_ptr<FaultyFileSystem> fs;
        bool threw = false;
        int failed = 0;
        int calls = test::CountDown(
            [&]() -> FaultyFileSystem& {
                dir = std::make_unique<test::TempDir>();
                LayOut(*dir);
                fs = std::make_unique<FaultyFileSystem>(real);
                return *fs;
            },
            [&] {
                threw = false;
                try {
                    job.run(*fs, *dir);
                } catch (const BasicError&) {
                    threw = true;
                }
            },
            [&](int k) {
                auto now = test::Snapshot(dir->path());
                if (threw) {
                    EXPECT_NE(k, 0);
                    EXPECT_EQ(now, before);
                    ++failed;
                    return;
                }
                if (k == 0 || !std::string(job.name).starts_with("Clone")) {
                    EXPECT_EQ(now, after);
                    return;
                }
                auto formOnly = after;
                for (const char* companion : {"clone.frx", "new.frx"}) {
                    now.erase(companion);
                    formOnly.erase(companion);
                }
                EXPECT_EQ(now, formOnly);
            });
        EXPECT_GT(failed, 0);
        EXPECT_GT(calls, 3);
    }
}

// A reference past the end of the pictures file, or to a record longer
// than what is left of it, refuses the copy.
TEST(FormFileJobs, CopyWithPicturesRefusesReferencesThatDoNotFit) {
    for (const char* offset : {"0020", "001F", "FFFFFFFF"}) {
        SCOPED_TRACE(offset);
        test::TempDir dir;
        LayOut(dir);
        std::string form = FileBytes(dir / "main.frm");
        std::size_t at = form.find("\"Main.frx\":0010");
        form.replace(at + 11, 4, offset);
        PutFile(dir / "main.frm", form);
        auto before = test::Snapshot(dir.path());
        RealFileSystem fs;
        try {
            kJobs[2].run(fs, dir);
            ADD_FAILURE() << "no error";
        } catch (const FormFileError& e) {
            EXPECT_EQ(e.role(), FormRole::Source);
            EXPECT_NE(e.description().find("does not fit"), std::string::npos) << e.description();
        }
        EXPECT_EQ(test::Snapshot(dir.path()), before);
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

namespace tk {
namespace {

// A form of `controls` buttons with one procedure each: large enough that
// the tools write it out in many pieces. Unbalanced, the form is never
// closed, which is found only after every control has been written.
std::string LargeForm(int controls, bool balanced) {
    std::vector<std::string> lines = {"VERSION 5.00", "Begin VB.Form frmBig "};
    std::vector<std::string> code = {"Attribute VB_Name = \"frmBig\""};
    for (int i = 0; i < controls; ++i) {
        std::string name = "cmd" + std::to_string(i);
        lines.insert(lines.end(), {"   Begin VB.CommandButton " + name + " ",
                                   "      Caption         =   \"Button\"", "   End"});
        code.insert(code.end(), {"Private Sub " + name + "_Click ()", "   Beep", "End Sub"});
    }
    if (!balanced)
        return test::CrLfText(lines); // no closing line, no code
    lines.push_back("End");
    lines.insert(lines.end(), code.begin(), code.end());
    return test::CrLfText(lines);
}

// Written as they are produced, the results are the bytes the engine gives
// whole; a fault found late in a large form, after many pieces have been
// written, still leaves the file as it was and no temporary behind.
TEST(FormFileJobs, LargeFormsWrittenAsProducedMatchTheWholeResult) {
    test::TempDir dir;
    const std::string big = LargeForm(20000, true);
    ASSERT_GT(big.size(), 2 * FormTextWriter::kPiece);
    RealFileSystem fs;

    PutFile(dir / "big.frm", big);
    FormFileEngine whole;
    whole.SelectedControls = ControlsNamed({"cmd3999", "cmd7"});
    std::string expected = whole.Delete(big);
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"cmd3999", "cmd7"});
    DeleteControlsFile(fs, engine, dir / "big.frm");
    EXPECT_TRUE(FileBytes(dir / "big.frm") == expected);

    PutFile(dir / "big.frm", big);
    PutFile(dir / "target.frm", kTarget);
    FormFileEngine wholeCopy;
    wholeCopy.SelectedControls = ControlsNamed({"cmd3000"});
    expected = wholeCopy.Copy(big, kTarget);
    FormFileEngine copy;
    copy.SelectedControls = ControlsNamed({"cmd3000"});
    CopyControlsFile(fs, copy, dir / "big.frm", dir / "target.frm");
    EXPECT_TRUE(FileBytes(dir / "target.frm") == expected);

    FormFileEngine wholeClone;
    expected = wholeClone.Clone(big, dir / "big.frm", dir / "new.frm", "frmNew").bytes;
    CloneFormFile(fs, dir / "big.frm", dir / "new.frm", "frmNew");
    EXPECT_TRUE(FileBytes(dir / "new.frm") == expected);

    const std::string broken = LargeForm(20000, false);
    PutFile(dir / "broken.frm", broken);
    FormFileEngine failing;
    failing.SelectedControls = ControlsNamed({"cmd1"});
    EXPECT_THROW(DeleteControlsFile(fs, failing, dir / "broken.frm"), FormFileError);
    EXPECT_TRUE(FileBytes(dir / "broken.frm") == broken);
    EXPECT_EQ(test::Snapshot(dir.path()).size(), 4u) << "no temporary file is left";
}

// A delete of a large form writes its temporary while it looks at the
// form, on a thread of its own; whatever the look finds at the end (a
// procedure that alone matches a name, a mistyped name, a control array
// the caller will not give up) and whatever fails on the way, the form
// ends as the whole run would leave it or as it was, and no temporary
// stays.
TEST(FormFileJobs, ALargeDeleteWrittenWhileItLooksEndsWholeOrNotAtAll) {
    std::string big = LargeForm(20000, true);
    big.insert(
        big.find("   Begin VB.CommandButton cmd10000 "),
        CrLfText({"   Begin VB.CommandButton cmdArr ", "      Index           =   0", "   End",
                  "   Begin VB.CommandButton cmdArr ", "      Index           =   1", "   End"}));
    big.insert(big.find("   Begin VB.CommandButton cmd15000 "),
               CrLfText({"   Begin VB.Frame fraBig ", "      Begin VB.OptionButton optIn ",
                         "      End", "   End"}));
    big += CrLfText({"Private Sub Helper_Tick ()", "   Beep", "End Sub",
                     "Private Sub optIn_Click ()", "End Sub"});
    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool codeOnly = false;
        FaultKind fault = FaultKind::Open;
        int faultAt = 0;          // 0: no fault
        bool allElements = true;  // the answer when arrays are asked about
        const char* refusal = ""; // "" when the run succeeds or fails by the fault
    };
    const Case cases[] = {
        {"OneButton", {"cmd10000"}},
        {"CodeOnly", {"cmd10000", "cmd19999"}, true},
        {"OnlyAProcedure", {"Helper"}},
        {"FrameTakesItsNestedCode", {"fraBig"}},
        {"Array", {"cmdArr"}},
        {"ArrayRefused",
         {"cmdArr"},
         false,
         FaultKind::Open,
         0,
         false,
         "cmdArr is a control array: its 2 elements share their event procedures "
         "(nothing deleted)"},
        {"Mistyped",
         {"cmd10000", "NoSuch"},
         false,
         FaultKind::Open,
         0,
         true,
         "No control or code named NoSuch (nothing deleted)"},
        {"WriteFails", {"cmd10000"}, false, FaultKind::Write, 2},
        {"FlushFails", {"cmd10000"}, false, FaultKind::Flush, 1},
        {"RenameFails", {"cmd10000"}, false, FaultKind::Rename, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        PutFile(dir / "big.frm", big);
        RealFileSystem real;
        FaultyFileSystem fs(real);
        if (c.faultAt)
            fs.FailAt(c.fault, c.faultAt);
        FormFileEngine whole, engine;
        whole.SelectedControls = engine.SelectedControls = ControlsNamed(c.names);
        whole.KeepControls = engine.KeepControls = c.codeOnly;
        const std::string expected = whole.Delete(big);
        ASSERT_NE(expected, big);
        try {
            DeleteControlsFile(fs, engine, dir / "big.frm", Unmatched::Refuse, {},
                               [&](const std::vector<SharedCode>&) { return c.allElements; });
            EXPECT_EQ(c.faultAt, 0);
            EXPECT_STREQ(c.refusal, "");
            EXPECT_TRUE(FileBytes(dir / "big.frm") == expected);
        } catch (const FormFileError& e) {
            EXPECT_TRUE(c.faultAt != 0 || *c.refusal) << e.description();
            if (*c.refusal) {
                EXPECT_EQ(e.description(), c.refusal);
            }
            EXPECT_TRUE(FileBytes(dir / "big.frm") == big);
        }
        EXPECT_EQ(test::Snapshot(dir.path()).size(), 1u) << "no temporary file is left";
    }
}

// A copy into a large target writes the target's unchanged start while it
// looks at the target; what follows is merged after it whether the look
// stops sending at a menu or finds a line that ends in LF alone, and a
// refusal or a failure leaves the target as it was, no temporary behind.
TEST(FormFileJobs, ACopyIntoALargeTargetSentWhileItLooksEndsWholeOrNotAtAll) {
    const std::string plain = LargeForm(20000, true);
    const std::string lastButton = "   Begin VB.CommandButton cmd19999 ";
    std::string withMenu = plain;
    withMenu.insert(
        withMenu.find(lastButton),
        CrLfText({"   Begin VB.Menu mnuFile ", "      Caption         =   \"File\"", "   End"}));
    std::string bareLf = plain;
    bareLf.insert(bareLf.find(lastButton), "   Begin VB.Label lblBare \n   End\r\n");
    const std::string source = CrLfText(
        {"VERSION 5.00", "Begin VB.Form frmSmall ", "   Begin VB.CommandButton cmdExtra ", "   End",
         "End", "Attribute VB_Name = \"frmSmall\"", "Sub cmdExtra_Click ()", "End Sub"});
    struct Case {
        const char* name;
        const std::string& target;
        const char* control = "cmdExtra";
        FaultKind fault = FaultKind::Open;
        int faultAt = 0; // 0: no fault
    };
    const Case cases[] = {
        {"Plain", plain},
        {"MenuLate", withMenu},
        {"BareLfLate", bareLf},
        {"Mistyped", plain, "NoSuch"},
        {"WriteFails", plain, "cmdExtra", FaultKind::Write, 3},
        {"FlushFails", plain, "cmdExtra", FaultKind::Flush, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        PutFile(dir / "small.frm", source);
        PutFile(dir / "big.frm", c.target);
        RealFileSystem real;
        FaultyFileSystem fs(real);
        if (c.faultAt)
            fs.FailAt(c.fault, c.faultAt);
        FormFileEngine whole, engine;
        whole.SelectedControls = engine.SelectedControls = ControlsNamed({c.control});
        std::string expected = whole.Copy(source, c.target);
        // The one line that ends in LF alone keeps it.
        if (std::size_t bare = c.target.find(" \n"); bare != std::string::npos)
            expected.replace(expected.find("lblBare \r\n"), 10, "lblBare \n");
        try {
            CopyControlsFile(fs, engine, dir / "small.frm", dir / "big.frm", Unmatched::Refuse);
            EXPECT_EQ(c.faultAt, 0);
            EXPECT_STRNE(c.control, "NoSuch");
            EXPECT_TRUE(FileBytes(dir / "big.frm") == expected);
        } catch (const FormFileError& e) {
            EXPECT_TRUE(c.faultAt != 0 || std::string(c.control) == "NoSuch") << e.description();
            EXPECT_TRUE(FileBytes(dir / "big.frm") == c.target);
        }
        EXPECT_EQ(test::Snapshot(dir.path()).size(), 2u) << "no temporary file is left";
    }
}

// A clone of a large form goes into its file as it is made while the
// form's line ends are looked at beside it; a line ending in LF alone far
// into the form stops that clone, and the one made whole in its place keeps
// the line's LF, no temporary left behind.
TEST(FormFileJobs, ALargeCloneFindsALateBareLfAndKeepsIt) {
    std::string big = LargeForm(20000, true);
    const std::string late = "Private Sub cmd19990_Click ()";
    big.replace(big.find(late + "\r\n"), late.size() + 2, late + "\n");
    test::TempDir dir;
    PutFile(dir / "big.frm", big);
    RealFileSystem fs;
    FormFileEngine whole;
    std::string expected = whole.Clone(big, dir / "big.frm", dir / "new.frm", "frmNew").bytes;
    expected.replace(expected.find(late + "\r\n"), late.size() + 2, late + "\n");
    CloneFormFile(fs, dir / "big.frm", dir / "new.frm", "frmNew");
    EXPECT_TRUE(FileBytes(dir / "new.frm") == expected);
    EXPECT_EQ(test::Snapshot(dir.path()).size(), 2u) << "no temporary file is left";
}

} // namespace
} // namespace tk

namespace tk {
namespace {

// A header that stands inside another procedure (its End Sub missing) is
// not looked at when that procedure goes or is copied, yet its name alone
// still matches: such a name is no mistyped one. A name that matches
// nothing refuses the run before the file is touched, and is reported
// before any failure of the file system.
TEST(FormFileJobs, NamesAreRefusedOnlyWhenTheyMatchNothingAlone) {
    const std::string form = test::CrLfText(
        {"VERSION 4.00", "Begin VB.Form F", "   Begin VB.Label Label1", "   End", "End",
         "Attribute VB_Name = \"F\"", "Sub Label1_Click ()", "Sub Extra_Click ()", "End Sub"});
    // A target without a Label1, so no name is taken.
    const std::string target =
        test::CrLfText({"VERSION 4.00", "Begin VB.Form Target", "   Begin VB.Label Label2",
                        "   End", "End", "Attribute VB_Name = \"Target\""});
    struct Case {
        const char* name;
        bool copy;
        std::vector<std::string> names;
        const char* refusal; // "" when the run succeeds
    };
    const Case cases[] = {
        {"DeleteMasked", false, {"Label1", "Extra"}, ""},
        {"CopyMasked", true, {"Label1", "Extra"}, ""},
        {"DeleteNoSuch",
         false,
         {"Label1", "NoSuch"},
         "No control or code named NoSuch (nothing deleted)"},
        {"CopyNoSuch", true, {"NoSuch", "Label1"}, "No control named NoSuch (nothing copied)"},
    };
    for (const Case& c : cases) {
        for (int fault = 0; fault < 3; ++fault) {
            SCOPED_TRACE(std::string(c.name) + " fault " + std::to_string(fault));
            test::TempDir dir;
            PutFile(dir / "f.frm", form);
            PutFile(dir / "target.frm", target);
            auto before = test::Snapshot(dir.path());
            RealFileSystem real;
            FaultyFileSystem fs(real);
            if (fault == 1)
                fs.FailAt(FaultKind::Write, 1);
            if (fault == 2)
                fs.FailAt(FaultKind::Rename, 1);
            FormFileEngine engine, whole;
            engine.SelectedControls = whole.SelectedControls = ControlsNamed(c.names);
            std::string expected = c.copy ? whole.Copy(form, target) : whole.Delete(form);
            try {
                if (c.copy)
                    CopyControlsFile(fs, engine, dir / "f.frm", dir / "target.frm",
                                     Unmatched::Refuse);
                else
                    DeleteControlsFile(fs, engine, dir / "f.frm", Unmatched::Refuse);
                EXPECT_EQ(fault, 0) << "the fault was not met";
                EXPECT_STREQ(c.refusal, "");
                EXPECT_EQ(FileBytes(dir / (c.copy ? "target.frm" : "f.frm")), expected);
                continue;
            } catch (const FormFileError& e) {
                if (*c.refusal) {
                    EXPECT_EQ(e.description(), c.refusal);
                    // Told from one look at the forms: a copy before a byte
                    // is written, a delete (which writes its temporary while
                    // it looks) before anything takes the form's name.
                    if (c.copy) {
                        EXPECT_EQ(fs.count(FaultKind::Write), 0);
                    }
                    EXPECT_EQ(fs.count(FaultKind::Rename), 0);
                } else {
                    EXPECT_NE(fault, 0) << e.description();
                }
            }
            EXPECT_EQ(test::Snapshot(dir.path()), before);
        }
    }
}

// A clone whose source is no form is refused as such even when the file
// system fails first, and nothing is left behind.
// A clone stopped at any point is never a form without its pictures: by
// the time the new form takes its name its pictures file is complete, and
// a form that cannot take its name takes the pictures file back.
TEST(FormFileJobs, CloneWritesThePicturesBeforeTheForm) {
    class Watching : public FaultyFileSystem {
    public:
        using FaultyFileSystem::FaultyFileSystem;
        std::function<void(const std::string&)> renamed;
        void RenameNew(const std::string& from, const std::string& to) override {
            FaultyFileSystem::RenameNew(from, to);
            renamed(to);
        }
        void RenameOver(const std::string& from, const std::string& to) override {
            FaultyFileSystem::RenameOver(from, to);
            renamed(to);
        }
    };
    struct Case {
        const char* name;
        Existing existing;
        bool oldClone; // a clone and its pictures are there already
    };
    for (const Case& c :
         {Case{"New", Existing::Refuse, false}, Case{"Over", Existing::Replace, true}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        LayOut(dir);
        if (c.oldClone) {
            PutFile(dir / "new.frm", "old clone\r\n");
            PutFile(dir / "new.frx", "old pictures");
        }
        RealFileSystem real;
        Watching fs(real);
        std::string picturesWhenFormCame = "(form never came)";
        fs.renamed = [&](const std::string& to) {
            if (FileNameOf(to) == "new.frm")
                picturesWhenFormCame = FileBytes(dir / "new.frx");
        };
        CloneFileResult r =
            CloneFormFile(fs, dir / "main.frm", dir / "new.frm", "frmNew", c.existing);
        EXPECT_TRUE(r.companionCopied);
        EXPECT_EQ(picturesWhenFormCame, kPictures);

        // The same again, the form's own rename failing: all as it was.
        if (!c.oldClone) {
            std::filesystem::remove(dir / "new.frm");
            std::filesystem::remove(dir / "new.frx");
        }
        auto before = test::Snapshot(dir.path());
        fs.renamed = [](const std::string&) {};
        fs.FailAt(FaultKind::Rename, 2);
        EXPECT_THROW(CloneFormFile(fs, dir / "main.frm", dir / "new.frm", "frmNew", c.existing),
                     BasicError);
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

TEST(FormFileJobs, CloneReportsTheFormsOwnFaultFirst) {
    test::TempDir dir;
    const std::string open =
        test::CrLfText({"VERSION 4.00", "Begin VB.Form F", "   Caption = \"x\""});
    PutFile(dir / "open.frm", open);
    auto before = test::Snapshot(dir.path());
    for (FaultKind kind : {FaultKind::Open, FaultKind::Write, FaultKind::Rename}) {
        RealFileSystem real;
        FaultyFileSystem fs(real);
        fs.FailAt(kind, kind == FaultKind::Open ? 2 : 1);
        try {
            CloneFormFile(fs, dir / "open.frm", dir / "new.frm", "frmNew", Existing::Refuse);
            ADD_FAILURE() << "no error";
        } catch (const FormFileError& e) {
            EXPECT_EQ(e.role(), FormRole::Source);
            EXPECT_EQ(e.description(), "Input past end of file");
        }
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

} // namespace
} // namespace tk

namespace tk {
namespace {

// A form whose lines all end in CR LF but one keeps that one's bare LF when
// rewritten, wherever it stands (the description, its closing line, the
// code): the scan for it goes many bytes at a time, and deleting from the
// form or copying into it each look at the description in a pass of their
// own.
TEST(FormFileJobs, OneBareLfAnywhereKeepsTheFilesLineEnds) {
    const std::string crlf = LargeForm(200, true);
    std::vector<std::size_t> ends;
    for (std::size_t at = crlf.find("\r\n"); at != std::string::npos;
         at = crlf.find("\r\n", at + 2))
        ends.push_back(at);
    ASSERT_GT(ends.size(), 40u);
    const std::size_t closing = crlf.find("\r\nEnd\r\n") + 5;
    const std::size_t closingLine = std::find(ends.begin(), ends.end(), closing) - ends.begin();
    ASSERT_LT(closingLine, ends.size());
    auto bareLfs = [](const std::string& text) {
        std::size_t bare = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            bare += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        return bare;
    };
    for (std::size_t k :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{8},
          std::size_t{9}, ends.size() / 2, closingLine, closingLine + 1, ends.size() - 1}) {
        SCOPED_TRACE(k);
        std::string form = crlf;
        form.erase(ends[k], 1); // that line now ends in LF alone
        test::TempDir dir;
        PutFile(dir / "f.frm", form);
        RealFileSystem fs;
        FormFileEngine engine;
        engine.SelectedControls = ControlsNamed({"cmd150"});
        DeleteControlsFile(fs, engine, dir / "f.frm");
        std::string after = FileBytes(dir / "f.frm");
        EXPECT_EQ(bareLfs(after), 1u);
        EXPECT_EQ(after.find("cmd150"), std::string::npos);

        PutFile(dir / "f.frm", form);
        PutFile(dir / "s.frm", kTarget);
        FormFileEngine copy;
        copy.SelectedControls = ControlsNamed({"Label1"});
        CopyControlsFile(fs, copy, dir / "s.frm", dir / "f.frm");
        after = FileBytes(dir / "f.frm");
        EXPECT_EQ(bareLfs(after), 1u);
        EXPECT_NE(after.find("Begin VB.Label Label1"), std::string::npos);
    }
}

// Copied lines take an LF target's own ends: a source whose lines end in
// CR CR LF leaves no CR behind in them.
TEST(FormFileJobs, CopiedLinesTakeAnLfTargetsEnds) {
    std::string source = "VERSION 5.00\r\r\nBegin VB.Form S\r\r\n   Begin VB.Label L1\r\r\n"
                         "      Caption = \"a\"\r\r\n   End\r\r\nEnd\r\r\n"
                         "Attribute VB_Name = \"S\"\r\r\nSub L1_Click ()\r\r\nEnd Sub\r\r\n";
    const std::string target = "VERSION 5.00\nBegin VB.Form T\nEnd\nAttribute VB_Name = \"T\"\n";
    test::TempDir dir;
    PutFile(dir / "s.frm", source);
    PutFile(dir / "t.frm", target);
    RealFileSystem fs;
    FormFileEngine engine;
    engine.SelectedControls = ControlsNamed({"L1"});
    CopyControlsFile(fs, engine, dir / "s.frm", dir / "t.frm", Unmatched::Refuse);
    EXPECT_EQ(FileBytes(dir / "t.frm"),
              "VERSION 5.00\nBegin VB.Form T\n   Begin VB.Label L1\n      Caption = \"a\"\n"
              "   End\n\nEnd\nAttribute VB_Name = \"T\"\nSub L1_Click ()\nEnd Sub\n\n");
}

// A clone keeps its source's line ends, streamed or refused-first alike;
// only lines the clone rewrites take the source's usual end.
TEST(FormFileJobs, CloneKeepsTheSourcesLineEnds) {
    const std::string lf = "VERSION 5.00\nBegin VB.Form Form1 \n   Caption = \"Form1\"\nEnd\n"
                           "Attribute VB_Name = \"Form1\"\nSub A()\r\nEnd Sub\n";
    const std::string clone = "VERSION 5.00\nBegin VB.Form F2\n   Caption     =  \"Cloned from "
                              "Form1\"\nEnd\nAttribute VB_Name = \"F2\"\nSub A()\r\nEnd Sub\n";
    for (Existing existing : {Existing::Replace, Existing::Refuse}) {
        test::TempDir dir;
        PutFile(dir / "a.frm", lf);
        RealFileSystem fs;
        CloneFormFile(fs, dir / "a.frm", dir / "b.frm", "F2", existing);
        EXPECT_EQ(FileBytes(dir / "b.frm"), clone);
    }
}

} // namespace
} // namespace tk
