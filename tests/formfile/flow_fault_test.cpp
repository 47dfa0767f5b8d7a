// The form-file dialogues end to end in the substitute IDE, on a file system
// that fails: whichever step fails, the user sees the error box and every
// file of the project keeps its bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "connector/server.h"
#include "files/faulty_file_system.h"
#include "files/real_file_system.h"
#include "ide/ide.h"
#include "platform/sim/sim_platform.h"
#include "support/countdown.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tk {
namespace {

// Drives the delete, copy and clone dialogues from the menu line to the closing message box, on a
// file system that can be told which call to fail. Each run builds a fresh Project on its own copy
// of the sample, makes the selection and queues the answers, and only then chooses the menu line,
// since the dialogue uses them up as it runs. The folder's bytes are captured before and compared
// afterwards, so a changed, missing or extra file shows up.
struct Project {
    // The order of the members matters: files wraps real, sim is given files, and server and ide
    // are built from sim.runtime(). Destruction runs the other way, so ide and server are gone
    // before the platform and the folder they were built on.
    test::TempDir dir;
    RealFileSystem real;
    // Only the simulated platform is handed this object. The tests read and write through plain
    // paths, so their own file access does not use up the call that is to fail.
    FaultyFileSystem files{real};
    SimPlatform sim{&files};
    std::unique_ptr<TinkerlyServer> server;
    std::unique_ptr<ide::Ide> ide;

    Project() {
        // The dialogues rewrite forms in place, so they work on a copy and the sample in the
        // source tree stays as it is for the next test.
        fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", dir.path(),
                 fs::copy_options::recursive);
        // Written before the IDE starts. ConnectFromIni comes last, when the connector is
        // registered under its ProgId and a project is open.
        test::PutFile(dir / "VB.INI", "[Add-Ins16]\r\nTinkerly.Connector=1\r\n");
        server =
            std::make_unique<TinkerlyServer>(sim.runtime(), AddInPaths{dir.path(), dir.path()});
        ide = std::make_unique<ide::Ide>(sim.runtime(), ide::IdeOptions{dir.path()});
        ide->addIns().Register(TinkerlyServer::ProgId, server->connector());
        ide->Start();
        ide->OpenProject(dir / "Sample.vbp");
        ide->addIns().ConnectFromIni();
    }

    // Maps file name to content for the top level of the folder. Comparing two such maps also
    // catches a left-over temporary file, which adds a key, and a deleted file, which removes one.
    std::map<std::string, std::string> Files() {
        std::map<std::string, std::string> bytes;
        for (const auto& e : fs::directory_iterator(dir.path()))
            bytes[e.path().filename().string()] = test::FileBytes(e.path().string());
        return bytes;
    }

    // Gives an empty string when no box was shown, so a comparison with a title fails cleanly
    // instead of calling back() on an empty list.
    std::string LastBoxTitle() {
        auto boxes = sim.user().messageBoxes();
        return boxes.empty() ? std::string() : boxes.back().title;
    }
};

// The nth call of the given kind fails, counted from 1. The name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
struct Fault {
    const char* name;
    FaultKind kind;
    int nth;
};

class DeleteUnderFault : public ::testing::TestWithParam<Fault> {};

TEST_P(DeleteUnderFault, ErrorBoxAndNothingChanged) {
    Project p;
    std::string settingsBefore = test::FileBytes(p.dir / "tinkerly.ini");
    p.ide->ShowDesigner("frmMain").Select({"cmdClear"});
    // Put in place before the snapshot, so a run that replaced the old backup and then failed
    // would differ from it.
    test::PutFile(p.dir / "Main.FR~", "an older backup\r\n"); // kept as it is too
    auto before = p.Files();
    p.sim.user().answerMsgBox(answer::OK);
    p.sim.user().answerMsgBox(answer::Yes);
    p.sim.user().answerFileDialog(p.dir / "Main.frm");
    // Armed after the setup, so that everything above runs without the fault.
    p.files.FailAt(GetParam().kind, GetParam().nth);
    ASSERT_TRUE(p.ide->ChooseMenuLine("Tinkerly &Utilities", "&Delete Controls"));
    // Exactly one failure shows that the dialogue really reached the chosen call.
    EXPECT_EQ(p.files.failures(), 1);
    EXPECT_EQ(p.LastBoxTitle(), "CopyMenu Error");
    EXPECT_EQ(p.Files(), before);
    EXPECT_EQ(test::FileBytes(p.dir / "tinkerly.ini"), settingsBefore);
}

// The last argument turns the name into the test's suffix, so the first case runs as
// Faults/DeleteUnderFault.ErrorBoxAndNothingChanged/first_write.
INSTANTIATE_TEST_SUITE_P(Faults, DeleteUnderFault,
                         ::testing::Values(Fault{"first_write", FaultKind::Write, 1},
                                           Fault{"flush", FaultKind::Flush, 1},
                                           Fault{"rename", FaultKind::Rename, 1},
                                           Fault{"second_open", FaultKind::Open, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormRewriteBackup, TheFormAsItWasIsKeptAndTheBoxSaysWhere) {
    Project p;
    std::string main = test::FileBytes(p.dir / "Main.frm");
    // A backup already there must give way to the form's present bytes, so this text may not
    // survive the run.
    test::PutFile(p.dir / "Main.FR~", "an older backup\r\n");
    p.ide->ShowDesigner("frmMain").Select({"cmdClear"});
    p.sim.user().answerMsgBox(answer::OK);
    p.sim.user().answerMsgBox(answer::Yes);
    p.sim.user().answerFileDialog(p.dir / "Main.frm");
    ASSERT_TRUE(p.ide->ChooseMenuLine("Tinkerly &Utilities", "&Delete Controls"));
    EXPECT_EQ(test::FileBytes(p.dir / "Main.FR~"), main);
    // Searches the whole file, so the control's block and any code that mentions its name must
    // both be gone.
    EXPECT_EQ(test::FileBytes(p.dir / "Main.frm").find("cmdClear"), std::string::npos);
    // A copy: the list comes by value.
    const auto boxes = p.sim.user().messageBoxes();
    ASSERT_FALSE(boxes.empty());
    const auto box = boxes.back();
    // The / binds tighter than the +, so the path is joined first and then appended to the
    // sentence.
    EXPECT_NE(box.text.find("The form as it was is kept in " + p.dir / "Main.FR~"),
              std::string::npos)
        << box.text;
    EXPECT_FALSE(std::filesystem::exists(p.dir / "Main.FR~.new"));
}

// Each form-file dialogue with each file-system call from the menu choice
// on failing in turn: each file is as it was or as the fault-free run
// leaves it (so no temporary is left), the settings stay, and a run that did
// not write says so in a box.
struct FlowCase {
    const char* name;
    const char* menuLine;
    // Takes the project as an argument because every run gets a new one; a project captured once
    // would be stale by the second run.
    std::function<void(Project&)> setUp; // the selection and the answers
};

// A fault-free run first gives the folder before and after the dialogue. CountDown then repeats
// the run on fresh projects, and every outcome is judged against those two snapshots.
TEST(FormFlowsUnderFault, EveryCallFailedInTurn) {
    const FlowCase flows[] = {
        {"Delete", "&Delete Controls",
         [](Project& p) {
             p.ide->ShowDesigner("frmMain").Select({"cmdClear"});
             p.sim.user().answerMsgBox(answer::OK);
             p.sim.user().answerMsgBox(answer::Yes);
             p.sim.user().answerFileDialog(p.dir / "Main.frm");
         }},
        {"Copy", "Copy &Controls",
         [](Project& p) {
             p.ide->ShowDesigner("frmOptions").Select({"fraSave"});
             // Works the options window while it is modal: checks the controls choice, then
             // presses Yes. It returns false for every form but frmCopyOptions.
             p.sim.user().setModalDriver([](Form& f) {
                 if (f.name() != "frmCopyOptions")
                     return false;
                 f.UserClick(f.ctl("chkControls"));
                 f.UserClick(f.ctl("pbYes"));
                 return true;
             });
             p.sim.user().answerMsgBox(answer::Yes);
             // The first file dialog names the form copied from, the second the form copied into.
             p.sim.user().answerFileDialog(p.dir / "Options.frm");
             p.sim.user().answerFileDialog(p.dir / "Main.frm");
         }},
        {"Clone", "Clone &Form",
         [](Project& p) {
             // The answers are the form to clone, the file for the clone and the clone's form
             // name, in that order.
             p.sim.user().answerFileDialog(p.dir / "Main.frm");
             p.sim.user().answerFileDialog(p.dir / "Notes2.frm");
             p.sim.user().answerInputBox("frmNotes2");
         }},
    };
    for (const FlowCase& flow : flows) {
        SCOPED_TRACE(flow.name);
        // Held outside the lambdas so that start, run and the check all see the same project.
        // Assigning a new one destroys the last, but only after the new one is built.
        std::unique_ptr<Project> p;
        // The stated return type matters: without it the lambda would return by value and not
        // refer to the file system the project uses.
        auto start = [&]() -> FaultyFileSystem& {
            p = std::make_unique<Project>();
            flow.setUp(*p);
            return p->files;
        };
        // An ASSERT leaves only this lambda, not the test, so the checks that follow still run
        // after a failure here.
        auto run = [&] {
            ASSERT_TRUE(p->ide->ChooseMenuLine("Tinkerly &Utilities", flow.menuLine));
        };
        start();
        const auto before = p->Files();
        const std::string settingsBefore = test::FileBytes(p->dir / "tinkerly.ini");
        run();
        const auto after = p->Files();
        // If the dialogue changed nothing, before and after would be the same and the comparisons
        // below could not tell a finished run from a failed one.
        ASSERT_NE(after, before);
        std::size_t boxes = 0;
        int reported = 0;
        int calls = test::CountDown(
            [&]() -> FaultyFileSystem& {
                FaultyFileSystem& files = start();
                // Counted after the setup, so that a box shown earlier cannot pass for the report
                // of this run's fault.
                boxes = p->sim.user().messageBoxes().size();
                return files;
            },
            run,
            [&](int k) {
                const auto now = p->Files();
                // Each file on its own: a clone may be written and the
                // project it joins left as it was.
                std::set<std::string> names;
                // Names come from all three snapshots, so a file found in only one of them is
                // checked too.
                for (const auto* files : {&before, &after, &now})
                    for (const auto& [name, bytes] : *files)
                        names.insert(name);
                auto state = [](const std::map<std::string, std::string>& files,
                                const std::string& name) {
                    // A missing file gives nullopt, which differs from an empty file. A temporary
                    // left behind has content now but nullopt before and after, so it matches
                    // neither and fails.
                    auto it = files.find(name);
                    return it == files.end() ? std::optional<std::string>() : it->second;
                };
                for (const std::string& name : names)
                    EXPECT_TRUE(state(now, name) == state(before, name) ||
                                state(now, name) == state(after, name))
                        << name;
                EXPECT_EQ(test::FileBytes(p->dir / "tinkerly.ini"), settingsBefore);
                if (k == 0) {
                    // With k at 0 no call failed, so the run must end exactly as the first
                    // fault-free one did.
                    EXPECT_EQ(now, after);
                } else if (now == before) {
                    // A fault opening a form ends the dialogue early, with its own box.
                    reported += p->LastBoxTitle() == "CopyMenu Error";
                    EXPECT_TRUE(p->LastBoxTitle() == "CopyMenu Error" ||
                                p->LastBoxTitle() == "Open Error")
                        << p->LastBoxTitle();
                    // The title alone could belong to an older box; the higher count proves that
                    // this run showed one.
                    EXPECT_GT(p->sim.user().messageBoxes().size(), boxes);
                }
            });
        // At least one fault in each flow must reach the dialogue's own error box, so Open Error
        // alone is not enough.
        EXPECT_GT(reported, 0);
        // Guards against a countdown that ends at once because the dialogue hardly touches the
        // file system.
        EXPECT_GT(calls, 5);
    }
}

// The whole folder is compared, so the source form, the target and the project file must all be
// unchanged, and no temporary may remain.
TEST(CopyUnderFault, RenameFailureKeepsTheTargetAndReportsIt) {
    Project p;
    p.ide->ShowDesigner("frmOptions").Select({"fraSave"});
    auto before = p.Files();
    p.sim.user().setModalDriver([](Form& f) {
        if (f.name() != "frmCopyOptions")
            return false;
        f.UserClick(f.ctl("chkControls"));
        f.UserClick(f.ctl("pbYes"));
        return true;
    });
    p.sim.user().answerMsgBox(answer::Yes);
    p.sim.user().answerFileDialog(p.dir / "Options.frm");
    p.sim.user().answerFileDialog(p.dir / "Main.frm");
    p.files.FailAt(FaultKind::Rename, 1);
    ASSERT_TRUE(p.ide->ChooseMenuLine("Tinkerly &Utilities", "Copy &Controls"));
    EXPECT_EQ(p.files.failures(), 1);
    EXPECT_EQ(p.LastBoxTitle(), "CopyMenu Error");
    EXPECT_EQ(p.Files(), before);
}

// The Pictures choice of the options window, off unless checked: the
// copied frame's picture then lands in the target's own pictures file.
TEST(CopyWithPictures, OnlyWhenChecked) {
    for (bool pictures : {false, true}) {
        SCOPED_TRACE(pictures);
        Project p;
        std::string options = test::FileBytes(p.dir / "Options.frm");
        std::size_t block = options.find("Begin VB.Frame fraSave");
        ASSERT_NE(block, std::string::npos);
        // Inserts after the line end that follows the Begin line, which makes the picture the
        // first property inside the frame's block.
        options.insert(options.find('\n', block) + 1,
                       "      Picture         =   \"Options.frx\":0000\r\n");
        test::PutFile(p.dir / "Options.frm", options);
        // The length is given because the literal holds zero bytes. The leading 0x0a counts the 10
        // bytes after it, so the record is 4 + 10 = 14 bytes long.
        const std::string record("\x0a\0\0\0lt\0\0\x02\0\0\0XY", 14);
        test::PutFile(p.dir / "Options.frx", record);
        p.ide->ShowDesigner("frmOptions").Select({"fraSave"});
        p.sim.user().setModalDriver([&](Form& f) {
            if (f.name() != "frmCopyOptions")
                return false;
            f.UserClick(f.ctl("chkControls"));
            if (pictures)
                f.UserClick(f.ctl("chkPictures"));
            f.UserClick(f.ctl("pbYes"));
            return true;
        });
        p.sim.user().answerMsgBox(answer::Yes);
        p.sim.user().answerFileDialog(p.dir / "Options.frm");
        p.sim.user().answerFileDialog(p.dir / "Main.frm");
        ASSERT_TRUE(p.ide->ChooseMenuLine("Tinkerly &Utilities", "Copy &Controls"));
        EXPECT_EQ(p.LastBoxTitle(), "Copy Controls Complete");
        std::string main = test::FileBytes(p.dir / "Main.frm");
        if (pictures) {
            // The copied line now names the target's own file, which holds just this one record,
            // hence offset 0000.
            EXPECT_NE(main.find("\"Main.frx\":0000"), std::string::npos);
            EXPECT_EQ(test::FileBytes(p.dir / "Main.frx"), record);
        } else {
            // Unchecked, the line is copied as it stands, still pointing at the source's pictures
            // file, and no file is made for the target.
            EXPECT_NE(main.find("\"Options.frx\":0000"), std::string::npos);
            EXPECT_FALSE(fs::exists(p.dir / "Main.frx"));
        }
    }
}

} // namespace
} // namespace tk
