// The Code Finder window as the user steers it: a caller's request at the
// first activation, the search waiting at each match and resumed by Find
// Next, Stop Search and Close while it waits, the boxes of a missing file,
// and the directory picker.

#include <gtest/gtest.h>

#include "addin/addin.h"
#include "finder/finder_state.h"
#include "finder/frm_code_finder.h"
#include "finder/match_rules.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// Drives the Code Finder through a simulated platform against a small project in a temporary
// directory. Each test builds its own Desk, opens the window, clicks controls by name and then
// reads labels, dialogs and the shared state behind Finder(addin). A search runs inside the click
// that starts it and returns at a match with the state Waiting, so Find Next is what carries it
// on. Answers to input boxes and the driver for modal forms have to be set before the click that
// needs them. The members stand in dependency order, since addin is built from sim and dir.
struct Desk {
    test::TempDir dir;
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    Desk() {
        // The order of these entries is the order in which matches arrive: Main.frm, Calc.bas,
        // Gone.bas, Item.cls. Gone.bas is listed but never written, which gives the project its
        // missing file.
        test::PutFile(dir / "P/Sample.vbp",
                      "Form=forms\\Main.frm\r\nModule=Calc; Calc.bas\r\nModule=Gone; "
                      "Gone.bas\r\nClass=C; Item.cls\r\n");
        test::PutFile(dir / "P/forms/Main.frm",
                      "VERSION 4.00\r\nBegin VB.Form frmMain\r\nEnd\r\nDim Total As Integer\r\n"
                      "Private Sub cmdAdd_Click ()\r\n    Total = Total + 1\r\nEnd Sub\r\n");
        test::PutFile(dir / "P/Calc.bas",
                      "Function TotalOf (a)\r\n    TotalOf = a\r\nEnd Function\r\n");
        test::PutFile(dir / "P/Item.cls", "Dim Total As Long\r\n");
        addin.ProjectFileName = dir / "P/Sample.vbp";
    }
    FrmCodeFinder& open() {
        ShowCodeFinder(addin);
        return *addin.window<FrmCodeFinder>("frmCodeFinder");
    }
    // The match on show: file, line number, procedure, code.
    std::string shown(FrmCodeFinder& f) {
        // A procedure title stops before the parenthesis and keeps the blank in front of it, so
        // expected strings read "Function TotalOf :" with a space before the colon.
        return f.ctl("lblFile").caption() + ":" + f.ctl("lblLineNumber").caption() + ":" +
               f.ctl("lblProcedure").caption() + ":" + f.ctl("txtCode").text();
    }
    // Covers message boxes only, each as title|style|text. Input boxes and file dialogs appear in
    // sim.user().shown() instead, next to the message boxes.
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ShownDialog& d : sim.user().messageBoxes())
            out.push_back(d.title + "|" + std::to_string(d.style) + "|" + d.text);
        return out;
    }
    static void click(Form& f, const char* name) { f.UserClick(f.ctl(name)); }
};

const std::string kGone = "Can't open ";
const std::string kComplete =
    "Search Complete|48|No more instances of search string\ncan be found.";

TEST(CodeFinder, ACallersRequestSearchesAtTheFirstActivationAndWaitsAtEachMatch) {
    Desk d;
    // The request must be in place before open(), because the first activation reads it and
    // searches at once.
    Finder(d.addin).SearchText = "Total";
    Finder(d.addin).FindType = FindRequest::Definitions;
    FrmCodeFinder& f = d.open();
    EXPECT_TRUE(Finder(d.addin).Loaded);
    EXPECT_EQ(f.caption(), "Tinkerly Code Finder");
    EXPECT_EQ(f.ctl("rbShowDefinitions").value(), 1);
    EXPECT_EQ(d.shown(f), "Main.frm:4:declarations:Dim Total As Integer");
    EXPECT_EQ(Finder(d.addin).SearchState, SearchStatus::Waiting);
    EXPECT_FALSE(f.ctl("pbFind").enabled());

    // Showing the open window again only brings it forward.
    ShowCodeFinder(d.addin);
    EXPECT_EQ(d.shown(f), "Main.frm:4:declarations:Dim Total As Integer");

    Desk::click(f, "pbFindNext");
    EXPECT_EQ(d.shown(f), "Calc.bas:1:Function TotalOf :Function TotalOf (a)");
    EXPECT_TRUE(d.boxes().empty());

    // The missing module is reported and the search goes on; a project
    // search reads class files.
    Desk::click(f, "mnuFindNext");
    EXPECT_EQ(d.boxes(),
              (std::vector<std::string>{"File Error|16|" + kGone + d.dir.path() + "/P/Gone.bas"}));
    EXPECT_EQ(d.shown(f), "Item.cls:1:declarations:Dim Total As Long");
    Desk::click(f, "pbFindNext");
    // The File Error box is still first in the list, so only the last entry is compared.
    EXPECT_EQ(d.boxes().back(), kComplete);
    EXPECT_TRUE(f.ctl("pbFind").enabled());

    // Find Next with no search waiting changes nothing visible.
    const std::size_t seen = d.sim.user().shown().size();
    Desk::click(f, "pbFindNext");
    EXPECT_EQ(Finder(d.addin).SearchState, SearchStatus::Searching);
    EXPECT_EQ(d.sim.user().shown().size(), seen);
}

TEST(CodeFinder, StopAndCloseEndAWaitingSearchWithoutTheCompletionBox) {
    Desk d;
    FrmCodeFinder& f = d.open();
    // Opened without a search text: nothing is searched.
    EXPECT_EQ(f.ctl("lblFile").caption(), "");
    EXPECT_EQ(f.ctl("lblSearchPath").caption(), d.addin.ProjectFileName);

    // Queued ahead of the click, because Find asks for the pattern and uses the answer before the
    // click returns. The lower-case text still finds "Total".
    d.sim.user().answerInputBox(std::string("total"));
    Desk::click(f, "pbFind");
    EXPECT_EQ(d.sim.user().shown().front().title, "Enter Search Pattern");
    EXPECT_EQ(d.shown(f), "Main.frm:4:declarations:Dim Total As Integer");
    Desk::click(f, "pbFindNext");
    EXPECT_EQ(d.shown(f), "Main.frm:6:Private Sub cmdAdd_Click :    Total = Total + 1");
    Desk::click(f, "pbStopSearch");
    EXPECT_EQ(Finder(d.addin).SearchState, SearchStatus::Stop);
    EXPECT_TRUE(f.ctl("pbFind").enabled());
    Desk::click(f, "pbFindNext");
    EXPECT_EQ(d.shown(f), "Main.frm:6:Private Sub cmdAdd_Click :    Total = Total + 1");
    EXPECT_TRUE(d.boxes().empty());

    // The type is read at each match: switching to assignments skips the
    // declaration.
    d.sim.user().answerInputBox(std::string("total"));
    Desk::click(f, "mnuFindFind");
    f.UserClick(f.ctl("rbShowAssignments"));
    Desk::click(f, "pbFindNext");
    EXPECT_EQ(d.shown(f), "Main.frm:6:Private Sub cmdAdd_Click :    Total = Total + 1");
    Desk::click(f, "pbClose");
    // The form is still read through f after Close, so unloading must leave the object itself
    // alive.
    EXPECT_FALSE(f.loaded());
    EXPECT_FALSE(Finder(d.addin).Loaded);
    EXPECT_EQ(Finder(d.addin).SearchState, SearchStatus::Close);
    // Close also clears the request, so the old text and type do not carry over to the next
    // opening.
    EXPECT_EQ(Finder(d.addin).SearchText, "");
    EXPECT_EQ(Finder(d.addin).FindType, FindRequest::None);
    EXPECT_TRUE(d.boxes().empty());
}

TEST(CodeFinder, BoxesForNoSearchTextAndAProjectThatCannotBeOpened) {
    Desk d;
    FrmCodeFinder& f = d.open();
    Desk::click(f, "pbFindNext");
    EXPECT_EQ(d.boxes(), (std::vector<std::string>{
                             "Search Aborted|16|You have not entered a search string!"}));

    // A cancelled Select Project leaves an empty project name behind.
    Desk::click(f, "pbSelectProject");
    Desk::click(f, "mnuSelectProject");
    const auto& shown = d.sim.user().shown();
    // Entry 0 is the Search Aborted box from above, so the two file dialogs are entries 1 and 2.
    // The button and the menu item offer different filters.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, "Select Project");
    EXPECT_EQ(shown[1].text, "MAK Files (*.MAK;*.VBP)|*.mak;*.vbp");
    EXPECT_EQ(shown[2].text, "MAK Files (*.MAK)|*.mak");
    EXPECT_EQ(d.addin.ProjectFileName, "");
    d.sim.user().answerInputBox(std::string("x"));
    Desk::click(f, "pbFind");
    // The pattern was given this time, so the search gets as far as opening the project; the empty
    // name leaves nothing after "Can't open ".
    EXPECT_EQ(d.boxes().back(), "File Error|16|Can't open ");
    EXPECT_TRUE(f.ctl("pbFind").enabled());
}

TEST(CodeFinder, DirectorySearchLeavesClassFilesOut) {
    Desk d;
    FrmCodeFinder& f = d.open();
    // Plays the user inside the picker: the driver runs during the click on pbSelectDirectory,
    // picks the folder and presses the picker's button.
    d.sim.user().setModalDriver([&](Form& picker) {
        picker.ctl("Dir1").setPath(d.dir / "P");
        picker.UserClick(picker.ctl("Command3D1"));
        return true;
    });
    Desk::click(f, "pbSelectDirectory");
    EXPECT_EQ(Finder(d.addin).SearchDirectory, d.dir / "P");
    EXPECT_FALSE(Finder(d.addin).SearchInProject);
    EXPECT_EQ(f.ctl("lblSearchPath").caption(), d.dir / "P");

    d.sim.user().answerInputBox(std::string("Dim Total"));
    Desk::click(f, "pbFind");
    // Calc.bas has no such line, Item.cls would have one but is not read,
    // and forms/ is a folder of its own.
    EXPECT_EQ(d.boxes(), (std::vector<std::string>{kComplete}));
    // The label names the last file read, even though nothing in it matched.
    EXPECT_EQ(f.ctl("lblFile").caption(), "Calc.bas");
}

TEST(CodeFinder, LoadCodeEditorOpensTheMatchedFileAtItsProcedure) {
    Desk d;
    std::vector<std::string> opened;
    // Stands in for the editor and records each request as path|procedure. It holds opened by
    // reference, so that vector must outlive its use by the add-in.
    d.addin.openEditorAt = [&](const std::string& path, const std::string& procedure) {
        opened.push_back(path + "|" + procedure);
    };
    FrmCodeFinder& f = d.open();
    Desk::click(f, "pbLoadCodeEditor"); // no match yet: it says so
    EXPECT_EQ(d.boxes().size(), 1u);
    EXPECT_TRUE(opened.empty());
    d.sim.user().answerInputBox(std::string("total"));
    Desk::click(f, "pbFind");
    Desk::click(f, "pbFindNext");
    Desk::click(f, "pbLoadCodeEditor");
    Desk::click(f, "pbFindNext");
    Desk::click(f, "pbLoadCodeEditor");
    // The editor gets the bare name: "Private Sub cmdAdd_Click " arrives as cmdAdd_Click. The
    // backslash in the project entry has become a slash in the path.
    EXPECT_EQ(opened, (std::vector<std::string>{d.dir / "P/forms/Main.frm|cmdAdd_Click",
                                                d.dir / "P/Calc.bas|TotalOf"}));
}

TEST(CodeFinder, ANewFolderOrProjectEndsAWaitingSearchAndFindWorksAgain) {
    Desk d;
    FrmCodeFinder& f = d.open();
    d.sim.user().answerInputBox(std::string("total"));
    Desk::click(f, "pbFind");
    // Both conditions must hold first, or the enabled Find button below would prove nothing about
    // the folder change.
    ASSERT_EQ(Finder(d.addin).SearchState, SearchStatus::Waiting);
    ASSERT_FALSE(f.ctl("pbFind").enabled());
    d.sim.user().setModalDriver([&](Form& picker) {
        picker.ctl("Dir1").setPath(d.dir / "P");
        picker.UserClick(picker.ctl("Command3D1"));
        return true;
    });
    Desk::click(f, "pbSelectDirectory");
    EXPECT_TRUE(f.ctl("pbFind").enabled());
    d.sim.user().answerInputBox(std::string("TotalOf = a"));
    Desk::click(f, "pbFind");
    EXPECT_EQ(d.shown(f), "Calc.bas:2:Function TotalOf :    TotalOf = a");
    // The abandoned search ends without a completion box, and the new one is still waiting at its
    // match.
    EXPECT_TRUE(d.boxes().empty());
}

} // namespace
} // namespace tk
