// The substitute IDE on real projects: windows, the host objects the add-in
// reads and sets, saving, reopening and the add-in manager.

#include "support/corpus.h"
#include "support/temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/file_system.h"
#include "files/real_file_system.h"
#include "host/host.h"
#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/sim/sim_platform.h"
#include "text/basic_error.h"

namespace fs = std::filesystem;

namespace tk::ide {
namespace {

// Opens projects in the IDE and works on them as an add-in does, through the host objects. A
// designer is shown and controls are selected in it; the active form then hands out the selection,
// whose properties are read and set, and saving carries the changes to disk. Tests that write use
// a copy of the sample project in a temporary directory. Others check how missing, unreadable and
// oversized files are reported, and which add-ins an ini file connects.
std::string Slurp(const fs::path& p) {
    return test::FileBytes(p.string());
}

// Offers the directory as an fs::path for joining names. The path is built from dir, so dir has to
// be declared first.
struct TempDir {
    test::TempDir dir;
    fs::path path{dir.path()};
};

// A started IDE with no project opened yet. Its directory does not exist, so no vb.ini is found
// there, and sim comes first because ide is built on its runtime.
struct World {
    SimPlatform sim;
    Ide ide{sim.runtime(), IdeOptions{"/nonexistent"}};
    World() { ide.Start(); }
};

// Gives an empty list when the corpus is absent, since iterating over a missing directory would
// throw. The order is whatever the file system yields.
std::vector<fs::path> CorpusProjects() {
    std::vector<fs::path> found;
    fs::path root = fs::path(TK_CORPUS_DIR) / "vb";
    if (!fs::exists(root))
        return found;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        std::string ext = e.path().extension().string();
        // Extensions are compared in lower case, so .VBP and .Mak count too. The cast matters
        // because std::tolower is undefined for negative char values.
        for (auto& ch : ext)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext == ".vbp" || ext == ".mak")
            found.push_back(e.path());
    }
    return found;
}

TEST(IdeOnCorpus, EveryProjectOpensWithADesignerPerFormAndReadableProperties) {
    TK_REQUIRE_CORPUS();
    auto projects = CorpusProjects();
    for (const auto& p : projects) {
        SCOPED_TRACE(p.string());
        // A new IDE for each project, so windows and warnings of the one before cannot influence
        // it.
        World w;
        w.ide.OpenProject(p.string());
        // The message is evaluated just on failure, when there is a warning, so front() is not
        // called on an empty list.
        EXPECT_TRUE(w.ide.workspace().warnings().empty()) << w.ide.workspace().warnings().front();
        int forms = 0;
        for (const auto& item : w.ide.workspace().items()) {
            if (item.kind != ItemKind::Form)
                continue;
            ++forms;
            DesignerWindow* d = w.ide.designer(item.name);
            ASSERT_NE(d, nullptr) << item.name;
            // ActiveForm below has to be this form, so its designer is brought up before anything
            // is selected.
            d->Show();
            std::vector<std::string> names;
            // Keys tell the elements of a control array apart, as in cmdDigit(4), so selecting by
            // key gives one entry for each element.
            for (const auto& c : d->design().controls())
                names.push_back(c.key());
            d->Select(names);
            host::Form* form = w.ide.ActiveProject()->ActiveForm();
            ASSERT_NE(form, nullptr);
            host::ControlCollection& selected = form->SelectedControls();
            EXPECT_EQ(selected.Count(), static_cast<int>(names.size()))
                << "every element of an array counts";
            for (int i = 0; i < selected.Count(); ++i) {
                host::PropertyCollection& props = selected.Item(i).Properties();
                EXPECT_FALSE(props.Item("Name").Value().empty());
            }
        }
        EXPECT_EQ(static_cast<int>(w.ide.designers().size()), forms);
        EXPECT_EQ(w.ide.mainWindow().caption(),
                  w.ide.ProjectTitle() + " - Microsoft Visual Basic [design]");
    }
}

TEST(IdeHost, SettingPropertiesThroughTheHostRewritesOnlyThoseLines) {
    TempDir tmp;
    // The target directory exists already, so the contents of Sample land directly in it and not
    // in a subfolder.
    fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", tmp.path, fs::copy_options::recursive);
    fs::path frm = tmp.path / "Keypad.frm";
    std::string before = Slurp(frm);
    World w;
    w.ide.OpenProject((tmp.path / "Sample.vbp").string());
    DesignerWindow& d = w.ide.ShowDesigner("frmKeypad");
    d.Select({"txtDisplay"});
    host::Form* form = w.ide.ActiveProject()->ActiveForm();
    ASSERT_NE(form, nullptr);
    host::PropertyCollection& props = form->SelectedControls().Item(0).Properties();
    EXPECT_EQ(props.Item("Left").Value(), "120");
    EXPECT_EQ(props.Item("HelpContextID").Value(), "0") << "an absent property has its default";
    // An unknown name raises, unlike a known property that the file merely leaves out.
    EXPECT_THROW(props.Item("NoSuchProperty"), BasicError);
    // Three kinds of change: Left has a line to rewrite, HelpContextID has none and needs one
    // added, and Bold sits a level deeper, inside the members of Font.
    props.Item("Left").SetValue("240");
    props.Item("HelpContextID").SetValue("17");
    props.Item("Font").Members().Item("Bold").SetValue("False");
    w.ide.SaveForm("frmKeypad");
    std::string after = Slurp(frm);
    // The TabIndex line is part of the search, so this also proves that nothing was put between
    // the two and that name padding and line ends were kept.
    EXPECT_NE(after.find("      Left            =   240\r\n      TabIndex        =   0\r\n"),
              std::string::npos);
    EXPECT_NE(after.find("HelpContextID   =   17\r\n"), std::string::npos);
    // Everything before the text box's block is as it was, line ends too.
    std::size_t block = before.find("   Begin VB.TextBox txtDisplay");
    // The offset comes from the old text. It fits the new one as well if nothing before the block
    // changed, and any difference there fails the comparison.
    EXPECT_EQ(after.substr(0, block), before.substr(0, block));
}

TEST(IdeHost, AnArrayElementIsSelectedAndChangedByItself) {
    TempDir tmp;
    fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", tmp.path, fs::copy_options::recursive);
    World w;
    w.ide.OpenProject((tmp.path / "Sample.vbp").string());
    DesignerWindow& d = w.ide.ShowDesigner("frmKeypad");
    // The selection keeps the order given here: Item(0) is element 4, with caption 5, although
    // element 0 has the lower index.
    d.Select({"cmdDigit(4)", "cmdDigit(0)"});
    host::ControlCollection& selected = w.ide.ActiveProject()->ActiveForm()->SelectedControls();
    ASSERT_EQ(selected.Count(), 2);
    EXPECT_EQ(selected.Item(0).Properties().Item("Name").Value(), "cmdDigit");
    EXPECT_EQ(selected.Item(0).Properties().Item("Caption").Value(), "5");
    // Set through the host and read back from the design, which shows that both work on the same
    // data. Element 3 keeps its 1200 beside the new 1260.
    selected.Item(0).Properties().Item("Top").SetValue("1260");
    EXPECT_EQ(d.design().property("cmdDigit(4)", "Top"), "1260");
    EXPECT_EQ(d.design().property("cmdDigit(3)", "Top"), "1200")
        << "its neighbour in the row stays";
}

TEST(IdeHost, ReopenReloadsFromDiskAndANeverSavedProjectRaises) {
    World unsaved;
    EXPECT_FALSE(unsaved.ide.projectSaved());
    EXPECT_THROW(unsaved.ide.ReopenProject(true, ""), BasicError);

    TempDir tmp;
    fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", tmp.path, fs::copy_options::recursive);
    World w;
    w.ide.OpenProject((tmp.path / "Sample.vbp").string());
    CodeWindow& code = w.ide.ShowCodeWindow("Startup");
    code.setText("changed but not saved\r\n");
    w.ide.ReopenProject(true, "");
    // The window is fetched again and the old reference left alone, since reopening may replace
    // it. The first 15 characters are the length of Option Explicit, so the unsaved text is gone.
    EXPECT_EQ(w.ide.ShowCodeWindow("Startup").text().substr(0, 15), "Option Explicit");
}

TEST(IdeHost, AddFileAddsAFormAndItsDesigner) {
    TempDir tmp;
    fs::copy(fs::path(TK_SOURCE_DIR) / "samples" / "Sample", tmp.path, fs::copy_options::recursive);
    fs::copy_file(tmp.path / "Options.frm", tmp.path / "Copy.frm");
    std::string text = Slurp(tmp.path / "Copy.frm");
    // The name is filled up with two blanks to the ten characters of frmOptions, which keeps the
    // file's length.
    text.replace(text.find("frmOptions"), 10, "frmCopy1  ");
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the project opens. Binary mode keeps the line ends as they are.
    std::ofstream(tmp.path / "Copy.frm", std::ios::binary) << text;
    World w;
    w.ide.OpenProject((tmp.path / "Sample.vbp").string());
    // Asked for in capitals, the file is entered in the project with its spelling on disk. The
    // project file shows the entry without a separate save.
    EXPECT_EQ(w.ide.ActiveProject()->AddFile((tmp.path / "COPY.FRM").string()), "frmCopy1");
    EXPECT_NE(w.ide.designer("frmCopy1"), nullptr);
    EXPECT_NE(Slurp(tmp.path / "Sample.vbp").find("Form=Copy.frm\r\n"), std::string::npos);
}

TEST(IdeOpen, AMissingProjectRaisesNamingTheFileAndKeepsTheOpenOne) {
    World w;
    std::string title = w.ide.ProjectTitle();
    // Caught by hand rather than with EXPECT_THROW, because number and description are checked
    // too. 53 is Basic's file not found.
    try {
        w.ide.OpenProject("/nonexistent/dir/Project.vbp");
        FAIL() << "opened a missing project";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_NE(e.description().find("Project.vbp"), std::string::npos);
    }
    EXPECT_EQ(w.ide.ProjectTitle(), title);
}

// Counts both directions, so a test can tell an add-in that was connected once from one connected
// twice.
struct CountingServer : host::AddInServer {
    int connects = 0, disconnects = 0;
    void ConnectAddIn(host::Application&) override { ++connects; }
    void DisconnectAddIn(int) override { ++disconnects; }
};

// Entries that cannot be read are warnings, and the rest of the project loads.
TEST(IdeOpen, UnreadableEntriesAreWarningsAndTheListingGoesOn) {
#ifdef _WIN32
    GTEST_SKIP() << "reads /dev/zero, a POSIX device";
#endif
    TempDir d;
    // One entry each for a missing form, a form without a file name, a device that is no regular
    // file, and a readable module.
    test::PutFile((d.path / "P.vbp").string(),
                  "Form=Lost.frm\r\nForm=\r\nModule=Zero; /dev/zero\r\n"
                  "Module=Good; good.bas\r\n");
    test::PutFile((d.path / "good.bas").string(),
                  "Attribute VB_Name = \"Good\"\r\nSub A()\r\nEnd Sub\r\n");
    RealFileSystem files;
    auto ws = OpenWorkspace(files, (d.path / "P.vbp").string());
    std::vector<std::string> names;
    for (const auto& item : ws->items())
        names.push_back(item.name);
    // Unreadable files stay in the list under a name taken from the file or the entry; the entry
    // without a file name gives no item.
    EXPECT_EQ(names, (std::vector<std::string>{"Lost", "Zero", "Good"}));
    EXPECT_EQ(ws->form("Lost"), nullptr);
    EXPECT_EQ(ws->code("Good"), "Sub A()\r\nEnd Sub\r\n");
    // Warnings follow the order of the project file, and its lines count from 1. The text says
    // zero, as in the path, while the item is called Zero, as in the entry.
    const std::vector<std::string> expected = {
        "Lost.frm: cannot be read (File not found: " + (d.path / "Lost.frm").generic_string() + ")",
        "line 2: Form entry names no file",
        "zero: cannot be read (Path/File access error: /dev/zero (not a regular file))",
    };
    EXPECT_EQ(ws->warnings(), expected);
    // Saving writes nothing in place of the form that could not be read.
    ws->setCode("Lost", "Sub B()\r\nEnd Sub\r\n");
    ws->saveAll();
    EXPECT_FALSE(fs::exists(d.path / "Lost.frm"));
}

// A form too large to design is refused at once, by its size, before it is
// read.
TEST(IdeOpen, AHugeFormIsRefusedNamingItsSize) {
    TempDir d;
    test::PutFile((d.path / "P.vbp").string(), "Form=Huge.frm\r\n");
    test::PutFile((d.path / "Huge.frm").string(), "");
    // 40 shifted left by 20 is 41,943,040 bytes, above the limit of 32 MB. The empty file had to
    // be created first, because resize_file changes just existing ones.
    fs::resize_file(d.path / "Huge.frm", std::uintmax_t{40} << 20); // sparse: no disk used
    RealFileSystem files;
    try {
        OpenWorkspace(files, (d.path / "P.vbp").string());
        ADD_FAILURE() << "opened";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), 7);
        EXPECT_EQ(e.description(), "Huge.frm is 40 MB: a form over 32 MB is too large to open");
    }
}

TEST(AddInManager, ConnectsWhatVbIniMarksWithOne) {
    TempDir tmp;
    std::ofstream(tmp.path / "vb.ini", std::ios::binary)
        << "[add-ins16]\r\nOne.Connector=1\r\nZero.Connector=0\r\n";
    SimPlatform sim;
    // Built directly, since World has a fixed directory. Start is not called, so the connects
    // counted below come from ConnectFromIni.
    Ide ide(sim.runtime(), IdeOptions{tmp.path.string()});
    CountingServer one, zero;
    // Registering connects nothing by itself; both servers must be known by name before the ini
    // file is applied.
    ide.addIns().Register("One.Connector", one);
    ide.addIns().Register("Zero.Connector", zero);
    ide.addIns().ConnectFromIni();
    EXPECT_EQ(one.connects, 1);
    EXPECT_EQ(zero.connects, 0);
    // Connecting twice must not reach the server again, so the count stays at 1.
    ide.addIns().Connect("One.Connector");
    EXPECT_EQ(one.connects, 1) << "already connected";
    ide.addIns().Disconnect("One.Connector");
    EXPECT_EQ(one.disconnects, 1);
}

} // namespace
} // namespace tk::ide
