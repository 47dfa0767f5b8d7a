// Scripts that name paths outside their run folder, or answer a box with a
// button it does not have, stop with a script error naming the line; none
// of them touches a file outside.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/sim/scripted_user.h"
#include "platform/sim/virtual_clock.h"
#include "scenario/runner.h"
#include "scenario/session.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

const std::string kStart = "vbini \"[Add-Ins16]\\r\\nTinkerly.Connector=1\\r\\n\"\n"
                           "project ../../samples/Sample/Sample.vbp\n";

struct Case {
    std::string script; // after kStart
    std::string error;  // empty: the script runs through
};

TEST(ScenarioConfinement, PathsOutsideTheRunFolderAndUnfitAnswersAreScriptErrors) {
    test::TempDir outside;
    test::PutFile(outside / "Main.frm", "VERSION 4.00\r\nBegin VB.Form X\r\nEnd\r\n");
    auto before = test::Snapshot(outside.path());
    const std::string clone = "select-controls frmMain cmdClear\nanswer msgbox 1\n"
                              "menu \"Tinkerly &Utilities\" \"&Clone Form\"\n";
    const Case cases[] = {
        {"answer file " + outside / "New.frm" + "\n" + clone, "3: answer file: "},
        {"answer file ../../../../New.frm\n" + clone, "3: answer file: ../../../../New.frm is"},
        {"answer file-as-typed \"" + outside / "New.frm" + "\"\n", "3: answer file-as-typed"},
        {"answer file-as-typed \"../../../New.frm\"\n", "3: answer file-as-typed"},
        {"dump files " + outside.path() + "\n", "3: dump files: "},
        {"dump files ../../..\n", "3: dump files: ../../.. is outside"},
        // Delete Controls asks OK / Cancel first: 6 (Yes) is none of those.
        {"select-controls frmMain cmdClear\nanswer msgbox 6\n"
         "menu \"Tinkerly &Utilities\" \"&Delete Controls\"\n",
         "5: the answer 6 is no button of the box \"Confirm Project Is Saved\""},
        // Inside the folder, in any spelling: fine.
        {"answer file ./sub/../New.frm\nanswer file-as-typed \"../Sample/x.frm\"\ndump files .\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ostringstream out;
        std::string error;
        try {
            scenario::Session session;
            scenario::Runner runner(session, out, TK_SOURCE_DIR "/tests/scenarios");
            std::vector<std::string> lines;
            std::istringstream in(kStart + c.script);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            runner.Run(lines);
        } catch (const scenario::ScriptError& e) {
            error = std::to_string(e.line) + ": " + e.message;
        } catch (const UnansweredModal& e) {
            error = "unanswered " + e.form;
        }
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
        }
        EXPECT_EQ(test::Snapshot(outside.path()), before);
    }
}

#ifndef _WIN32 // links, pipes and devices as POSIX makes them
// The project's folder is copied as it holds files and folders: a link to
// a folder (here one outside, as a link to the disk's root would be), a
// loop, a FIFO and a device are left behind; a link to a file is copied.
TEST(ScenarioConfinement, TheProjectCopyLeavesLinkedFoldersAndDevicesBehind) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "p");
    std::filesystem::create_directories(dir / "elsewhere");
    test::PutFile(dir / "elsewhere/far.bas", "far\r\n");
    test::PutFile(dir / "p/P.vbp", "Module=A; A.bas\r\n");
    test::PutFile(dir / "A.bas", "Attribute VB_Name = \"A\"\r\n");
    ASSERT_EQ(::symlink("../A.bas", (dir / "p/A.bas").c_str()), 0);
    ASSERT_EQ(::symlink("../elsewhere", (dir / "p/linked").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (dir / "p/loop").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "p/zero.bas").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "p/pipe.bas").c_str(), 0644), 0);
    std::ostringstream out;
    scenario::Session session;
    scenario::Runner runner(session, out, dir.path());
    EXPECT_NO_THROW(runner.Run({"project p/P.vbp", "dump files"}));
    EXPECT_NE(out.str().find("A.bas"), std::string::npos) << out.str();
    for (const char* left : {"linked", "loop", "zero.bas", "pipe.bas"})
        EXPECT_EQ(out.str().find(left), std::string::npos) << left << "\n" << out.str();
}
#endif

} // namespace
} // namespace tk
