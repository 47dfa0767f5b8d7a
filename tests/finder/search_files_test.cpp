// Which files a search reads: project lines that are entries, directory
// listings without class files, where an entry is looked for, and the
// ordered parallel run.

#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "files/real_file_system.h"
#include "finder/ordered_work.h"
#include "finder/search_files.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

// Ten project lines go in and six entries are expected. The Type, Reference, Object and Startup
// lines drop out, even though Reference and Object name files too.
TEST(ProjectEntries, TakeTheLastWordOfSourceFileLines) {
    const std::string vbp = "Type=Exe\r\n"
                            "Form=C:\\VB\\FORM1.FRM\r\n"
                            "Module=Module1; MODULE1.BAS\r\n"
                            "Form=forms\\frmMain.frm\r\n"
                            "Class=CItem; classes\\CItem.cls\r\n"
                            "Form=Main Editor.frm\r\n"
                            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#C:"
                            "\\WINDOWS\\SYSTEM\\STDOLE.TLB#OLE\r\n"
                            "Object={F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0; COMDLG32.OCX\r\n"
                            "Startup=\"Sub Main\"\r\n"
                            "Module=Conv; CONVERT.PRG\n";
    // The pairs hold the entry, then the path as written. The written path is what follows "=" or,
    // where a name comes first, "; ". The entry is its last piece after a backslash or a blank, so
    // "Main Editor.frm" is kept whole as written but gives "Editor.frm" as the entry.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"FORM1.FRM", "C:\\VB\\FORM1.FRM"},    {"MODULE1.BAS", "MODULE1.BAS"},
        {"frmMain.frm", "forms\\frmMain.frm"}, {"CItem.cls", "classes\\CItem.cls"},
        {"Editor.frm", "Main Editor.frm"},     {"CONVERT.PRG", "CONVERT.PRG"}};
    std::vector<std::pair<std::string, std::string>> got;
    for (const SearchEntry& e : ProjectEntries(vbp))
        got.emplace_back(e.entry, e.written);
    EXPECT_EQ(got, want);

    // A .MAK file lists one path a line.
    got.clear();
    // These lines have no key and no "=", and GRID.VBX is left out by its extension. The clear
    // above matters because got still holds the six pairs of the first project.
    for (const SearchEntry& e :
         ProjectEntries("MAIN.BAS\r\nC:\\VB\\GRID.VBX\r\nC:\\APP\\FORM2.FRM\r\n"))
        got.emplace_back(e.entry, e.written);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"MAIN.BAS", "MAIN.BAS"}, {"FORM2.FRM", "C:\\APP\\FORM2.FRM"}}));
}

// A project line may bring in a .cls file, as CItem.cls does above, but a listing may not.
// Extensions match in any case, and the names keep their spelling and order.
TEST(DirectoryEntries, LeaveClassFilesOut) {
    std::vector<std::string> names;
    for (const SearchEntry& e :
         DirectoryEntries({"A.FRM", "b.bas", "Counter.cls", "conv.Prg", "notes.txt", "x.frx"}))
        names.push_back(e.entry);
    EXPECT_EQ(names, (std::vector<std::string>{"A.FRM", "b.bas", "conv.Prg"}));
}

TEST(ProjectEntryPath, PrefersThePathAsWrittenThenTheProjectFolder) {
    test::TempDir dir;
    test::PutFile(dir / "forms/frmMain.frm", "x");
    test::PutFile(dir / "FORM1.FRM", "x");
    RealFileSystem files;
    struct Case {
        SearchEntry entry;
        std::string path;
        bool found;
    };
    const Case cases[] = {
        {{"frmMain.frm", "forms\\frmMain.frm"}, dir.path() + "/forms/frmMain.frm", true},
        // Another case on disk is found too, as the disk spells it.
        {{"frmMain.frm", "FORMS\\FRMMAIN.FRM"}, dir.path() + "/forms/frmMain.frm", true},
        // A directory that is not there: the entry in the project's folder.
        {{"FORM1.FRM", "C:\\VB\\FORM1.FRM"}, dir.path() + "/FORM1.FRM", true},
        {{"Lost.bas", "mods\\Lost.bas"}, dir.path() + "/Lost.bas", false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected answer makes a call that leaves found unset
        // fail the check below.
        bool found = !c.found;
        // Lost.bas is in neither place, and the path expected for it is still the project folder
        // plus the entry, with found telling that no file is there.
        EXPECT_EQ(ProjectEntryPath(files, dir.path(), c.entry, &found), c.path) << c.entry.written;
        EXPECT_EQ(found, c.found) << c.entry.written;
    }
    // Both kinds of slash end the directory part, and a bare file name has an empty one.
    EXPECT_EQ(ProjectDirectory("C:\\VB\\FORM1.MAK"), "C:\\VB");
    EXPECT_EQ(ProjectDirectory("/work/p/Sample.vbp"), "/work/p");
    EXPECT_EQ(ProjectDirectory("Sample.vbp"), "");
}

TEST(RunInOrder, DeliversInItemOrderWhateverFinishesFirst) {
    std::vector<std::size_t> order;
    std::vector<int> values;
    // Item 0 sleeps 50 * 50 = 2500 microseconds and item 49 only 50, so results become ready out
    // of order. The second function pushes to both vectors without a lock, which relies on
    // deliveries not overlapping.
    RunInOrder<int>(
        50, 6,
        [](std::size_t i) {
            // Early items finish last.
            std::this_thread::sleep_for(std::chrono::microseconds((50 - i) * 50));
            return static_cast<int>(i * i);
        },
        [&](std::size_t i, int& v) {
            order.push_back(i);
            values.push_back(v);
        });
    ASSERT_EQ(order.size(), 50u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(values[i], static_cast<int>(i * i));
    }
}

// A job's error and the caller's own reach the caller, with every worker
// joined: an escaped exception or a running thread would end the program.
TEST(RunInOrder, ErrorsReachTheCaller) {
    std::vector<std::size_t> delivered;
    auto work = [](std::size_t i) {
        // Items after 7 may already be computed when this is thrown, yet just 0 to 6 may be
        // delivered, which gives the seven expected below.
        if (i == 7)
            throw std::bad_alloc();
        return static_cast<int>(i);
    };
    EXPECT_THROW(RunInOrder<int>(40, 4, work, [&](std::size_t i, int&) { delivered.push_back(i); }),
                 std::bad_alloc);
    ASSERT_EQ(delivered.size(), 7u);
    for (std::size_t i = 0; i < delivered.size(); ++i)
        EXPECT_EQ(delivered[i], i);

    EXPECT_THROW(RunInOrder<int>(
                     40, 4, [](std::size_t i) { return static_cast<int>(i); },
                     [](std::size_t i, int&) {
                         // Here the jobs succeed and the delivery itself throws, so the error
                         // starts on the caller's side of the run.
                         if (i == 3)
                             throw std::runtime_error("output failed");
                     }),
                 std::runtime_error);
}

} // namespace
} // namespace tk
