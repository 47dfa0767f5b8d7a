// The built tinkerly binary on small forms in a scratch directory.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "form_fixture.h"
#include "form_verify.h"
#include "formfile/form_file_engine.h"
#include "formfile/frx_reference.h"
#include "support/cli_run.h"
#include "support/corpus.h"
#include "support/links.h"
#include "support/temp_dir.h"

namespace tk {
namespace {

using test::CrLfText;
using test::FileBytes;
using test::PutFile;

using test::CliRun;

// No working directory is passed, so tests using this build full paths from dir, and the messages
// they expect repeat those paths.
CliRun Tinkerly(const std::vector<std::string>& args) {
    return test::RunTinkerly(args);
}

// The last line gets its line end too, so the result can be compared with the bytes of a whole
// file.
std::string Lf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return text;
}

// CopyControlsAndMenus splices this list by position: 0 and 1 open the form, 2 and 3 are its menu,
// 4 and 5 close it and name it. A line added here shifts those ranges.
const std::vector<std::string> kTarget = {
    "VERSION 4.00", "Begin VB.Form Target",          "   Begin VB.Menu mnuEdit", "   End",
    "End",          "Attribute VB_Name = \"Target\""};

class TinkerlyFormFile : public ::testing::Test {
protected:
    // Each test gets its own folder with these files. The spelling is deliberate input: the form
    // refers to MAIN.FRX while the disk has main.frx, and Taken.frx has no form beside it, so it
    // can block a clone to taken.frm by itself.
    void SetUp() override {
        // The source arrives with LF line ends, as many checkouts have it.
        std::vector<std::string> form = test::AllLines(test::SampleForm());
        // Index 2 is right after the VERSION and Begin lines. DeleteControls puts the same line at
        // the same index of its expected text, so the two must change together.
        form.insert(form.begin() + 2, "   Icon            =   MAIN.FRX:0000");
        PutFile(dir / "Main.frm", Lf(form));
        PutFile(dir / "main.frx", "pictures");
        PutFile(dir / "Taken.frx", "other pictures");
        PutFile(dir / "target.frm", CrLfText(kTarget));
        PutFile(dir / "module.bas",
                "Attribute VB_Name = \"Module1\"\r\nSub Main ()\r\nEnd Sub\r\n");
        // Neither block has its End, which is what DeleteBlockWithoutEnd needs to run into the end
        // of the file.
        PutFile(dir / "open.frm",
                CrLfText({"Begin VB.Form F", "   Begin VB.Label L1", "      Caption = \"x\""}));
    }
    test::TempDir dir;
};

TEST_F(TinkerlyFormFile, DeleteControls) {
    std::string form = dir / "Main.frm";
    CliRun run = Tinkerly({"delete-controls", form, "--control", "Frame1", "--control", "Text1"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + form + " (deleted Frame1, Text1)\n");
    EXPECT_EQ(run.err, "");
    // The expected text is the sample less four pieces. The procedure cmdInner_Click goes as well,
    // although the command names just Frame1 and Text1.
    std::vector<std::string> expected = test::LinesWithout(
        test::SampleForm(), {"frame", "text1", "cmdInner_Click", "Text1_Change"});
    expected.insert(expected.begin() + 2, "   Icon            =   MAIN.FRX:0000");
    // The form came with LF line ends and keeps them.
    EXPECT_EQ(FileBytes(form), Lf(expected));

    run = Tinkerly({"delete-controls", form, "--control", "Command1", "--code-only"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + form + " (deleted the code of Command1)\n");
    EXPECT_EQ(FileBytes(form).find("Sub Command1_Click"), std::string::npos);
    // The code is gone but the block must stay. The blank after Command1 keeps a longer name such
    // as Command10 from satisfying this check.
    EXPECT_NE(FileBytes(form).find("Begin VB.CommandButton Command1 "), std::string::npos);
}

TEST_F(TinkerlyFormFile, CopyControlsAndMenus) {
    std::string source = dir / "Main.frm", target = dir / "target.frm";
    CliRun run = Tinkerly({"copy-controls", source, target, "--control", "Command1", "--menus"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "wrote " + target + " (copied Command1 and the menus from " + source + ")\n");
    // The expected form is put together in file order: the target's opening lines, the copied
    // control, a blank line, the target's own menu, the source's menus, another blank line, the
    // closing lines, then the procedures.
    std::vector<std::string> expected = {kTarget[0], kTarget[1]};
    for (const auto& l : test::Piece(test::SampleForm(), "command1"))
        expected.push_back(l);
    expected.push_back("");
    expected.insert(expected.end(), kTarget.begin() + 2, kTarget.begin() + 4);
    for (const auto& l : test::Piece(test::SampleForm(), "menus"))
        expected.push_back(l);
    expected.push_back("");
    expected.insert(expected.end(), kTarget.begin() + 4, kTarget.end());
    // Command10_Click comes along though Command1 alone was selected, since names are matched
    // anywhere inside another name. The order here is the order expected in the file.
    for (const char* proc : {"Command1_Click", "Command10_Click", "helper", "mnuFileExit_Click"})
        for (const auto& l : test::Piece(test::SampleForm(), proc))
            expected.push_back(l);
    // The position is counted back from the end before the last blank line is added, so it depends
    // on the combined length of the procedure pieces above. Changing those pieces in the sample
    // means counting again.
    expected[expected.size() - 12] = "Private Sub Command1_Click ()"; // trailing blanks dropped
    expected.push_back("");
    EXPECT_TRUE(test::VerifyForm(FileBytes(target), expected));
}

TEST_F(TinkerlyFormFile, CloneFormWithItsCompanion) {
    std::string source = dir / "Main.frm", target = dir / "Copy.frm";
    CliRun run = Tinkerly({"clone-form", source, target, "--name", "frmCopy"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The / binds tighter than the +, so the path is joined first and the text is then appended to
    // it.
    EXPECT_EQ(run.out, "wrote " + target + " and " + dir / "Copy.frx" + " (cloned from " + source +
                           " as frmCopy)\n");
    // The clone keeps its LF source's line ends.
    std::string clone = FileBytes(target);
    EXPECT_EQ(clone.find('\r'), std::string::npos);
    EXPECT_NE(clone.find("\nBegin VB.Form frmCopy\n"), std::string::npos);
    // The reference takes the clone's base name but keeps its own upper-case extension, while the
    // file on disk is Copy.frx, with the extension as main.frx spells it.
    EXPECT_NE(clone.find("Icon            =   Copy.FRX:0000"), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "Copy.frx"), "pictures");
}

// Both ways a form writes its pictures references, in any case, point at
// the clone's own copy of the pictures file.
TEST_F(TinkerlyFormFile, CloneRewritesQuotedAndUnquotedReferences) {
    // The Tag line is the counterexample: it mentions the pictures file inside a string, with no
    // offset after it, and must come through unchanged. The three real references differ in case
    // and quotes.
    std::vector<std::string> form = {"VERSION 4.00",
                                     "Begin VB.Form frmOrders ",
                                     "   Icon            =   \"ORDERS.frx\":0000",
                                     "   Begin VB.Image imgLogo ",
                                     "      Picture         =   orders.FRX:0004",
                                     "   End",
                                     "   Begin VB.Image imgOther ",
                                     "      Picture         =   \"Orders.FRX\":0008",
                                     "      Tag             =   \"Orders.frx is ours\"",
                                     "   End",
                                     "End",
                                     "Attribute VB_Name = \"frmOrders\""};
    PutFile(dir / "Orders.frm", CrLfText(form));
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. That zero and the closing CR LF would show up a copy that stops early or converts line
    // ends.
    const std::string pictures("\0\1\2\3\4\5\6\7\x08\x09\r\n", 12);
    PutFile(dir / "ORDERS.FRX", pictures);
    CliRun run =
        Tinkerly({"clone-form", dir / "Orders.frm", dir / "Invoices.frm", "--name", "frmInvoices"});
    EXPECT_EQ(run.code, 0) << run.err;
    std::string clone = FileBytes(dir / "Invoices.frm");
    // Just the base name is replaced. Quotes, offset and the case of the extension stay as each
    // reference had them, so .frx and .FRX both remain in one form.
    for (const char* line : {"   Icon            =   \"Invoices.frx\":0000\r\n",
                             "      Picture         =   Invoices.FRX:0004\r\n",
                             "      Picture         =   \"Invoices.FRX\":0008\r\n",
                             "      Tag             =   \"Orders.frx is ours\"\r\n"})
        EXPECT_NE(clone.find(line), std::string::npos) << line;
    EXPECT_EQ(FileBytes(dir / "Invoices.FRX"), pictures);

    // Again only with --force, which replaces both files.
    PutFile(dir / "Invoices.FRX", "stale");
    // The snapshot is taken after the pictures were made stale, so the refused run must leave even
    // the stale file alone, and the forced run after it must put the real pictures back.
    auto before = test::Snapshot(dir.path());
    run = Tinkerly({"clone-form", dir / "Orders.frm", dir / "Invoices.frm", "--name", "frmX"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(test::Snapshot(dir.path()), before);
    run = Tinkerly(
        {"clone-form", dir / "Orders.frm", dir / "Invoices.frm", "--name", "frmX", "--force"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "Invoices.FRX"), pictures);
    EXPECT_NE(FileBytes(dir / "Invoices.frm").find("Begin VB.Form frmX\r\n"), std::string::npos);
}

// Folders are used as given: with case twins beside them, the pictures
// are read from the source's own folder and written into the target's.
TEST_F(TinkerlyFormFile, CompanionsStayInTheFoldersGiven) {
    // Where names ignore case, Src and SRC would be one folder and the second pictures file would
    // overwrite the first.
    if (!test::kCaseSensitiveNames)
        GTEST_SKIP() << "needs names that differ only in case";
    // The reference says Main.frx and the file is main.frx, so the file name has to be found
    // without regard to case while the folder is taken exactly as given.
    std::string form = CrLfText({"Begin VB.Form F", "   Icon = \"Main.frx\":0000", "End"});
    PutFile(dir / "Src/Main.frm", form);
    PutFile(dir / "Src/main.frx", "right pictures");
    PutFile(dir / "SRC/MAIN.FRX", "wrong pictures");
    std::filesystem::create_directories(dir / "proj");
    std::filesystem::create_directories(dir / "PROJ");
    CliRun run =
        Tinkerly({"clone-form", dir / "Src/Main.frm", dir / "proj/new.frm", "--name", "N"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(FileBytes(dir / "proj/new.frx"), "right pictures");
    // The twin of the target folder must stay empty: a companion written there would be separated
    // from its form.
    EXPECT_TRUE(test::NamesIn(dir / "PROJ").empty());
    EXPECT_EQ(FileBytes(dir / "SRC/MAIN.FRX"), "wrong pictures");
}

// The references of the blocks an engine run collects, in order.
std::vector<FrxReference> ReferencesIn(const std::string& text,
                                       std::vector<std::string>* lines = nullptr) {
    // Entries of refs and lines share an index, because a reference needs its line again to give
    // its name through Name(line).
    std::vector<FrxReference> refs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end runs to the end of the text. The step to end + 1 then
        // passes the size and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The split is at LF, so text with CR LF leaves a CR at the end of the line, which is
        // taken off before the line is searched and stored.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (auto ref = FindFrxReference(line)) {
            refs.push_back(*ref);
            if (lines)
                lines->push_back(line);
        }
        start = end + 1;
    }
    return refs;
}

// A corpus form's control array with pictures, nested ones among them,
// copied into another form of its project: the target's pictures file
// grows by exactly the copied records, each copied reference points at the
// source's bytes, and the project still opens.
TEST(TinkerlyOnCorpus, CopyWithPictures) {
    TK_REQUIRE_CORPUS();
    test::TempDir dir;
    std::filesystem::copy(std::string(TK_CORPUS_DIR) + "/vb/vimac-NetCaravel3", dir.path(),
                          std::filesystem::copy_options::recursive);
    // The copied tree can carry over read-only permissions. The folder must accept new files and
    // the two frmAbout files must be writable; the add option leaves the other permission bits as
    // they are.
    std::filesystem::permissions(dir / "forms", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    for (const char* name : {"frmAbout.frm", "frmAbout.frx"})
        std::filesystem::permissions(dir / ("forms/" + std::string(name)),
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    // These are read before any run, since the checks below measure the target's growth against
    // the old pictures file and compare records with the source's.
    const std::string sourceForm = FileBytes(dir / "forms/frmMain.frm");
    const std::string sourceFrx = FileBytes(dir / "forms/frmMain.frx");
    const std::string oldFrx = FileBytes(dir / "forms/frmAbout.frx");

    // A mistyped name among them refuses the copy: the pictures, written
    // before the form, are taken back.
    auto before = test::Snapshot(dir / "forms");
    CliRun refused =
        Tinkerly({"copy-controls", dir / "forms/frmMain.frm", dir / "forms/frmAbout.frm",
                  "--control", "PicBox", "--control", "NoSuchBox", "--with-pictures"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("No control named NoSuchBox"), std::string::npos) << refused.err;
    EXPECT_EQ(test::Snapshot(dir / "forms"), before);

    CliRun run = Tinkerly({"copy-controls", dir / "forms/frmMain.frm", dir / "forms/frmAbout.frm",
                           "--control", "PicBox", "--with-pictures"});
    ASSERT_EQ(run.code, 0) << run.err;

    // The engine is run here directly to learn which references the copied blocks carry, still
    // with the source's offsets. Its target is frmOptions, as frmAbout already holds PicBox by
    // now, and nothing is written to disk.
    FormFileEngine probe;
    probe.SelectedControls = ControlsNamed({"PicBox"});
    probe.Copy(sourceForm, FileBytes(dir / "forms/frmOptions.frm"));
    std::vector<std::string> sourceLines;
    std::vector<FrxReference> copied = ReferencesIn(probe.copiedControls(), &sourceLines);
    // A minimum keeps the comparison loop below from passing with little or nothing to compare.
    ASSERT_GE(copied.size(), 4u);

    std::string target = FileBytes(dir / "forms/frmAbout.frm");
    std::string frx = FileBytes(dir / "forms/frmAbout.frx");
    // The old bytes must remain as a prefix, or the references frmAbout already had would point at
    // the wrong records.
    EXPECT_EQ(frx.substr(0, oldFrx.size()), oldFrx);
    std::vector<std::string> targetLines;
    std::vector<FrxReference> refs = ReferencesIn(target, &targetLines);
    std::vector<std::size_t> fresh;
    // An offset at or past the old size can only mean an appended record, which tells the copied
    // references from the target's own.
    for (std::size_t i = 0; i < refs.size(); ++i)
        if (refs[i].offset >= oldFrx.size())
            fresh.push_back(i);
    // This has to stop the test on a mismatch, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(fresh.size(), copied.size());
    // This is where the next record must start. With an old size of 100 and a first record of 50
    // bytes, the references must say 100, then 150, so records lie back to back in the order of
    // their references.
    std::uint64_t expectedEnd = oldFrx.size();
    for (std::size_t k = 0; k < copied.size(); ++k) {
        const FrxReference& t = refs[fresh[k]];
        const std::string& line = targetLines[fresh[k]];
        EXPECT_EQ(t.Name(line), "frmAbout") << line;
        EXPECT_TRUE(t.quoted) << line;
        EXPECT_EQ(t.offset, expectedEnd) << line;
        // The record's own length word, as the corpus writes it.
        std::size_t length = 4 + static_cast<unsigned char>(sourceFrx[copied[k].offset]) +
                             256 * static_cast<unsigned char>(sourceFrx[copied[k].offset + 1]);
        // The length adds the four bytes of the length word to its two low bytes: 0x2C and 0x01
        // give 4 + 44 + 256 = 304. The casts matter because a plain char may be signed, and a byte
        // from 0x80 up would then count as negative.
        EXPECT_EQ(frx.substr(t.offset, length), sourceFrx.substr(copied[k].offset, length)) << line;
        expectedEnd += length;
    }
    // Nothing may follow the last copied record, so unreferenced bytes at the end would fail here.
    EXPECT_EQ(frx.size(), expectedEnd);
    EXPECT_EQ(FileBytes(dir / "forms/frmMain.frx"), sourceFrx);

    // Opening the project reads the result back through another command: the form must still be
    // listed, with no warning that starts with forms.
    CliRun project = Tinkerly({"project", dir / "NetCaravel3.vbp"});
    EXPECT_NE(project.out.find("form frmAbout "), std::string::npos) << project.out << project.err;
    EXPECT_EQ(project.out.find("warning forms"), std::string::npos) << project.out;
}

// A corpus pictures file whose text record was cut short: copying the
// control that refers to it with its pictures is refused.
TEST(TinkerlyOnCorpus, CopyWithPicturesRefusesARecordCutShort) {
    TK_REQUIRE_CORPUS();
    test::TempDir dir;
    const std::string from = std::string(TK_CORPUS_DIR) + "/vb/tannerhelland-Hidden-Markov-model/";
    PutFile(dir / "frmHMM.frm", FileBytes(from + "frmHMM.frm"));
    PutFile(dir / "frmHMM.frx", FileBytes(from + "frmHMM.frx"));
    PutFile(dir / "target.frm", CrLfText(kTarget));
    auto before = test::Snapshot(dir.path());
    CliRun run = Tinkerly({"copy-controls", dir / "frmHMM.frm", dir / "target.frm", "--control",
                           "txtTest", "--with-pictures"});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("does not fit in the pictures file (56 bytes)"), std::string::npos)
        << run.err;
    // The whole folder is compared, so a pictures file left beside target.frm would count as a
    // change just like an edited form.
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

TEST_F(TinkerlyFormFile, FailuresLeaveEveryFileAsItWas) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The message repeats the path as typed on the command line, so the cases that differ from
        // the disk in case expect MAIN.FRM, not Main.frm.
        std::string file; // the file the message names
        std::string reason;
    };
    std::string form = dir / "Main.frm";
    // CopyOntoItself and CloneOntoItself name the source in another case, so the test for the same
    // file must not rest on equal strings. CloneOntoPictures names a form that does not exist: its
    // companion alone is enough for the refusal.
    const Case cases[] = {
        {"DeleteInAModule",
         {"delete-controls", dir / "module.bas", "--control", "Main"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
        {"DeleteBlockWithoutEnd",
         {"delete-controls", dir / "open.frm", "--control", "L1"},
         dir / "open.frm",
         "Input past end of file"},
        {"DeleteMissingFile",
         {"delete-controls", dir / "none.frm", "--control", "L1"},
         dir / "none.frm",
         "File not found"},
        {"CopyToMissingTarget",
         {"copy-controls", form, dir / "new.frm", "--control", "Command1"},
         dir / "new.frm",
         "File not found"},
        {"CopyIntoAModule",
         {"copy-controls", form, dir / "module.bas", "--menus"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
        {"CopyOntoItself",
         {"copy-controls", form, dir / "MAIN.FRM", "--menus"},
         dir / "MAIN.FRM",
         "Output Form Name can't be the same as the original!"},
        {"CloneOntoItself",
         {"clone-form", form, dir / "main.FRM", "--name", "X"},
         dir / "main.FRM",
         "Cloned Form Name can't be the same as the original!"},
        {"CloneEmptyName",
         {"clone-form", form, dir / "x.frm", "--name", ""},
         dir / "x.frm",
         "You must choose a name for Cloned Form!"},
        {"CloneAModule",
         {"clone-form", dir / "module.bas", dir / "x.frm", "--name", "X"},
         dir / "module.bas",
         "Not a form file: no Begin VB.Form block"},
        // A mistyped name is no success.
        {"DeleteNoSuchControl",
         {"delete-controls", form, "--control", "Text1", "--control", "NoSuch"},
         form,
         "No control or code named NoSuch (nothing deleted)"},
        {"CopyNoSuchControl",
         {"copy-controls", form, dir / "target.frm", "--control", "NoSuch", "--menus"},
         form,
         "No control named NoSuch (nothing copied)"},
        // Nothing is overwritten without --force.
        {"CloneOntoAForm",
         {"clone-form", form, dir / "TARGET.frm", "--name", "X"},
         dir / "TARGET.frm",
         "File already exists (--force replaces it)"},
        {"CloneOntoPictures",
         {"clone-form", form, dir / "taken.frm", "--name", "X"},
         dir / "taken.frm",
         "File already exists: " + dir / "Taken.frx" + " (--force replaces it)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder. That works because each must leave it unchanged, so the next
        // one starts from the same files.
        auto before = test::Snapshot(dir.path());
        CliRun run = Tinkerly(c.args);
        // A target that exists already is refused (1); the rest are errors (2).
        EXPECT_EQ(run.code, c.reason.starts_with("File already exists") ? 1 : 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tinkerly: " + c.file + ": " + c.reason + "\n");
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

// Both rewriting commands, through a link and onto a read-only form.
const struct RewriteCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for the form rewritten
    // The check compares whether this text is found with adds. Delete has adds false, so its menu
    // must be missing afterwards; Copy has it true, so its button must be present.
    const char* gone;              // text the rewrite takes out or puts in
    bool adds;
} kRewrites[] = {
    {"Delete", {"delete-controls", "@", "--control", "mnuEdit"}, "Begin VB.Menu mnuEdit", false},
    {"Copy",
     {"copy-controls", "Main.frm", "@", "--control", "Command1"},
     "Begin VB.CommandButton Command1",
     true},
};

std::vector<std::string> ArgsFor(const RewriteCase& c, const test::TempDir& dir,
                                 const std::string& form) {
    std::vector<std::string> args;
    // Main.frm is turned into a full path because these runs get no working directory. Other
    // arguments, such as control names, pass through as they are.
    for (const std::string& a : c.args)
        args.push_back(a == "@" ? form : a == "Main.frm" ? dir / a : a);
    return args;
}

TEST_F(TinkerlyFormFile, RewritesThroughALinkAndKeepsIt) {
    std::filesystem::create_directory(StdPath(dir / "sub"));
    // The link's relative target is resolved from the folder the link is in, so ../target.frm
    // leads from sub back to the form in the scratch folder.
    if (!test::MakeSymlink("../target.frm", dir / "sub" + std::string("/link.frm")))
        GTEST_SKIP() << "this system makes no symbolic links";
    for (const RewriteCase& c : kRewrites) {
        SCOPED_TRACE(c.name);
        // The form is written afresh for each command, so that the copy does not start from what
        // the delete left.
        PutFile(dir / "target.frm", CrLfText(kTarget));
        CliRun run = Tinkerly(ArgsFor(c, dir, dir / "sub" + std::string("/link.frm")));
        EXPECT_EQ(run.code, 0) << run.err;
        // Replacing the path itself with a new file would update the text but turn the link into a
        // plain file. Checking both the link and the file behind it catches that.
        EXPECT_TRUE(test::IsSymlink(dir / "sub" + std::string("/link.frm")));
        EXPECT_EQ(FileBytes(dir / "target.frm").find(c.gone) != std::string::npos, c.adds);
    }
}

TEST_F(TinkerlyFormFile, RefusesAReadOnlyForm) {
    std::string target = dir / "target.frm";
    ::chmod(target.c_str(), 0444);
    for (const RewriteCase& c : kRewrites) {
        SCOPED_TRACE(c.name);
        // The folder stays writable, so a rewrite that puts a new file in place of the old one
        // could succeed here. The form's own permission has to be what refuses it.
        auto before = test::Snapshot(dir.path());
        CliRun run = Tinkerly(ArgsFor(c, dir, target));
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "tinkerly: " + target + ": Permission denied\n");
        EXPECT_EQ(test::Snapshot(dir.path()), before);
    }
}

// Two runs on one large form, started together, each deleting another
// control: the result is both deletions, as if one had run after the other.
TEST_F(TinkerlyFormFile, TwoRunsAtOnceLoseNoChange) {
    // Names no other name contains: the tools match a name anywhere in another.
    auto block = [](const std::string& name) {
        return "   Begin VB.Label " + name + "\r\n      Caption = \"label\"\r\n   End\r\n";
    };
    std::string form = dir / "big.frm";
    std::string text = "VERSION 4.00\r\nBegin VB.Form Big\r\n" + block("First") + block("Second");
    // The many extra blocks make both runs take long enough to overlap.
    for (int i = 0; i < 40000; ++i)
        text += block("Lbl" + std::to_string(i));
    text += "End\r\nAttribute VB_Name = \"Big\"\r\n";
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(trial);
        PutFile(form, text);
        // Each thread fills its own result, and both are joined before either is read, so no lock
        // is needed.
        CliRun first{}, second{};
        std::thread a([&] { first = Tinkerly({"delete-controls", form, "--control", "First"}); });
        std::thread b([&] { second = Tinkerly({"delete-controls", form, "--control", "Second"}); });
        a.join();
        b.join();
        EXPECT_EQ(first.code, 0) << first.err;
        EXPECT_EQ(second.code, 0) << second.err;
        std::string after = FileBytes(form);
        // If one run overwrote the other's result, a deleted block would come back and the file
        // would be longer by that block. The exact size also catches any other text lost or added.
        EXPECT_EQ(after.size(), text.size() - block("First").size() - block("Second").size());
        EXPECT_EQ(after.find(block("First")), std::string::npos);
        EXPECT_EQ(after.find(block("Second")), std::string::npos);
        // No name with .tk~ in it may remain in the folder once both runs have ended.
        for (const std::string& name : test::NamesIn(dir.path()))
            EXPECT_EQ(name.find(".tk~"), std::string::npos) << name;
    }
}

// Two clones onto one new name, started together without --force: exactly
// one is written, the other fails naming the file, and the clone on disk
// is the winner's whole.
TEST_F(TinkerlyFormFile, TwoClonesOntoOneNewNameOneWins) {
    for (int trial = 0; trial < 10; ++trial) {
        SCOPED_TRACE(trial);
        // Both files of the last trial must go, or the next trial would find the name taken and
        // neither clone could win. On the first trial there is nothing to remove, and remove then
        // just returns false.
        std::filesystem::remove(StdPath(dir / "New.frm"));
        std::filesystem::remove(StdPath(dir / "New.frx"));
        CliRun a{}, b{};
        auto clone = [&](const char* name) {
            return Tinkerly({"clone-form", dir / "Main.frm", dir / "New.frm", "--name", name});
        };
        std::thread first([&] { a = clone("frmA"); });
        std::thread second([&] { b = clone("frmB"); });
        first.join();
        second.join();
        // The test stops here if the codes are wrong, because the lines below tell the winner from
        // the loser by them.
        ASSERT_TRUE((a.code == 0 && b.code == 1) || (a.code == 1 && b.code == 0))
            << a.code << " " << b.code;
        std::string loser = a.code == 0 ? b.err : a.err;
        EXPECT_NE(loser.find("New.frm: File already exists"), std::string::npos) << loser;
        std::string winner = a.code == 0 ? "frmA" : "frmB";
        // The winner is the run that reported success, so the name in the file must be the one
        // that run was given.
        EXPECT_NE(FileBytes(dir / "New.frm").find("Begin VB.Form " + winner), std::string::npos);
        for (const std::string& name : test::NamesIn(dir.path()))
            EXPECT_EQ(name.find(".tk~"), std::string::npos) << name;
    }
}

TEST_F(TinkerlyFormFile, UsageErrors) {
    std::string form = dir / "Main.frm";
    // The rows cover, for delete, no control, an empty name, an unknown option and an extra
    // argument; for copy, nothing selected and no target; for clone, a missing name option and one
    // without its value.
    const std::vector<std::string> cases[] = {
        {"delete-controls", form},
        {"delete-controls", form, "--control", ""},
        {"delete-controls", form, "--control", "A", "--keep"},
        {"delete-controls", form, "extra", "--control", "A"},
        {"copy-controls", form, dir / "target.frm"},
        {"copy-controls", form, "--menus"},
        {"clone-form", form, dir / "x.frm"},
        {"clone-form", form, dir / "x.frm", "--name"},
    };
    auto before = test::Snapshot(dir.path());
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size());
        CliRun run = Tinkerly(args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("tinkerly: " + args[0] + ": ")) << run.err;
        // The reason on one line, the subcommand's usage on the next.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("\nUsage: tinkerly " + args[0] + " "), std::string::npos) << run.err;
    }
    // One comparison after the loop is enough, as none of the runs may have touched a file.
    EXPECT_EQ(test::Snapshot(dir.path()), before);
}

} // namespace
} // namespace tk

namespace tk {
namespace {

// Small forms for copy and delete that say what they did: a source with a
// button, a frame holding a label, and pictures; a control array.
class CopyAndDeleteSay : public ::testing::Test {
protected:
    // The picture of cmdOK refers to Old.frx although S.frx exists too, which is what the pictures
    // test turns on. lblIn sits inside fraBox and has a procedure of its own, and the three L
    // blocks of A.frm share one L_Click.
    void SetUp() override {
        PutFile(
            dir / "S.frm",
            CrLfText({"VERSION 5.00", "Begin VB.Form S", "   Begin VB.CommandButton cmdOK",
                      "      Picture = \"Old.frx\":0000", "   End", "   Begin VB.Frame fraBox",
                      "      Begin VB.Label lblIn", "      End", "   End", "End",
                      "Attribute VB_Name = \"S\"", "Sub cmdOK_Click ()",
                      "   cmdOK.Caption = \"cmdOK\"", "End Sub", "Sub lblIn_Click ()", "End Sub"}));
        // The size is passed because the data contains zero bytes. The first four bytes hold the
        // length 4, and the four bytes after them are the record's content.
        PutFile(dir / "S.frx", std::string("\x04\0\0\0lt\0\0", 8));
        PutFile(dir / "Old.frx", std::string("\x04\0\0\0lt\0\0", 8));
        PutFile(dir / "T.frm",
                CrLfText({"VERSION 5.00", "Begin VB.Form T", "End", "Attribute VB_Name = \"T\""}));
        PutFile(
            dir / "A.frm",
            CrLfText({"VERSION 5.00", "Begin VB.Form A", "   Begin VB.Label L", "      Index = 0",
                      "   End", "   Begin VB.Label L", "      Index = 1", "   End",
                      "   Begin VB.Label L", "      Index = 2", "   End", "End",
                      "Attribute VB_Name = \"A\"", "Sub L_Click (Index As Integer)", "End Sub"}));
    }
    // Running inside the scratch folder lets tests give bare file names, and the expected messages
    // then show the same bare names.
    CliRun Run(const std::vector<std::string>& args) { return test::RunTinkerly(args, dir.path()); }
    test::TempDir dir;
};

TEST_F(CopyAndDeleteSay, ATakenNameIsRefusedUnlessRenamed) {
    CliRun run = Run({"copy-controls", "S.frm", "T.frm", "--control", "cmdOK"});
    ASSERT_EQ(run.code, 0) << run.err;
    // This state, with one copied cmdOK, is the reference for two checks: the refused run must
    // leave it as it is, and the backup of the renaming run must hold it.
    const std::string once = FileBytes(dir / "T.frm");
    run = Run({"copy-controls", "S.frm", "T.frm", "--control", "cmdOK"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tinkerly: T.frm: A control named cmdOK already on the form (nothing "
                       "copied) (--rename gives the copies the next free names)\n");
    EXPECT_EQ(FileBytes(dir / "T.frm"), once);
    run = Run(
        {"copy-controls", "S.frm", "T.frm", "--control", "cmdOK", "--rename", "--backup", ".bak"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote T.frm (copied cmdOK from S.frm; cmdOK as cmdOK1; the target as it "
                       "was is in T.frm.bak)\n");
    EXPECT_EQ(FileBytes(dir / "T.frm.bak"), once);
    const std::string twice = FileBytes(dir / "T.frm");
    EXPECT_NE(twice.find("   Begin VB.CommandButton cmdOK1\r\n"), std::string::npos) << twice;
    EXPECT_NE(twice.find("Sub cmdOK1_Click ()\r\n   cmdOK1.Caption = \"cmdOK\"\r\n"),
              std::string::npos)
        << "the procedure and its use of the name are renamed, the string is not";
    // Equal first and last positions rule out a second procedure of the old name, so the renamed
    // copy did not also bring its original.
    EXPECT_EQ(twice.find("Sub cmdOK_Click ()"), twice.rfind("Sub cmdOK_Click ()"))
        << "one procedure of the old name";
}

// The free name skips every name the target has, in any case and at any
// depth, and only the target's names like the copied ones count.
TEST_F(CopyAndDeleteSay, TheFreeNameSkipsNestedNamesOfTheTarget) {
    // The search goes cmdOK, taken; cmdOK1, taken by the label CMDOK1 inside the frame; cmdOK2,
    // free. The existing cmdOK3 shows that the first gap is used, not the number after the
    // highest.
    PutFile(
        dir / "N.frm",
        CrLfText({"VERSION 5.00", "Begin VB.Form N", "   Begin VB.CommandButton cmdOK", "   End",
                  "   Begin VB.Frame fraOne", "      Begin VB.Label CMDOK1", "      End", "   End",
                  "   Begin VB.Label cmdOK3", "   End", "End", "Attribute VB_Name = \"N\""}));
    CliRun run = Run({"copy-controls", "S.frm", "N.frm", "--control", "cmdOK", "--rename"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote N.frm (copied cmdOK from S.frm; cmdOK as cmdOK2)\n");
}

TEST_F(CopyAndDeleteSay, AControlInAContainerNotSelectedIsNamed) {
    CliRun run =
        Run({"copy-controls", "S.frm", "T.frm", "--control", "cmdOK", "--control", "lblIn"});
    // One of two controls could be copied, so the run succeeds and its message names the one left
    // out. With lblIn alone, further down, nothing remains to copy and the code becomes 1.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote T.frm (copied cmdOK from S.frm; lblIn not copied: it is inside "
                       "fraBox, which is not selected)\n");
    EXPECT_EQ(FileBytes(dir / "T.frm").find("lblIn"), std::string::npos)
        << "neither its block nor its code";
    run = Run({"copy-controls", "S.frm", "T.frm", "--control", "lblIn"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tinkerly: S.frm: lblIn is inside fraBox, which is not selected (nothing "
                       "copied)\n");
}

TEST_F(CopyAndDeleteSay, PicturesAreAnnouncedOnlyWhenCopied) {
    // cmdOK's picture is in Old.frx, not in S.frx: nothing to carry.
    CliRun run = Run({"copy-controls", "S.frm", "T.frm", "--control", "cmdOK", "--with-pictures"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The missing pictures do not fail the copy: the control is still written, and the message
    // says why no pictures went with it.
    EXPECT_EQ(run.out, "wrote T.frm (copied cmdOK from S.frm; no pictures copied, OLD.FRX is not "
                       "S.frm's pictures file)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "T.frx"));
}

TEST_F(CopyAndDeleteSay, ACloneThatReplacesAFormKeepsIt) {
    const std::string before = FileBytes(dir / "T.frm");
    CliRun run = Run({"clone-form", "A.frm", "T.frm", "--name", "T2", "--backup", ".old"});
    // T.frm exists already, which alone would give code 1. The 2 shows that the wrong combination
    // of options is reported instead.
    EXPECT_EQ(run.code, 2) << "a backup only goes with --force";
    run = Run({"clone-form", "A.frm", "T.frm", "--name", "T2", "--force", "--backup", ".old"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "wrote T.frm (cloned from A.frm as T2; the form it replaced is in "
                       "T.frm.old)\n");
    EXPECT_EQ(FileBytes(dir / "T.frm.old"), before);
    EXPECT_NE(FileBytes(dir / "T.frm").find("Begin VB.Form T2"), std::string::npos);
}

TEST_F(CopyAndDeleteSay, AnArraysSharedCodeNeedsAllElements) {
    const std::string before = FileBytes(dir / "A.frm");
    // The refusal must come both ways: deleting the blocks and deleting just the code both reach
    // the procedures the elements share.
    for (bool codeOnly : {true, false}) {
        std::vector<std::string> args = {"delete-controls", "A.frm", "--control", "L"};
        if (codeOnly)
            args.push_back("--code-only");
        CliRun run = Run(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "tinkerly: A.frm: L is a control array: its 3 elements share their "
                           "event procedures (nothing deleted) (--all-elements deletes them for "
                           "every element)\n");
        EXPECT_EQ(FileBytes(dir / "A.frm"), before);
    }
    CliRun run = Run({"delete-controls", "A.frm", "--control", "L", "--code-only", "--all-elements",
                      "--backup", "~"});
    ASSERT_EQ(run.code, 0) << run.err;
    // With --code-only the three blocks stay and their shared procedure goes. The backup's name is
    // the whole file name plus the suffix, here A.frm~.
    EXPECT_EQ(run.out, "wrote A.frm (deleted the code of L; L: all 3 elements; the form as it was "
                       "is in A.frm~)\n");
    EXPECT_EQ(FileBytes(dir / "A.frm").find("L_Click"), std::string::npos);
    EXPECT_EQ(FileBytes(dir / "A.frm~"), before);

    // Elements are blocks on the form with an Index of their own: an Index
    // of a control inside one, or a block of that name inside a container,
    // makes no array.
    PutFile(dir / "B.frm",
            CrLfText({"VERSION 5.00", "Begin VB.Form B", "   Begin VB.Frame F",
                      "      Begin VB.Label X", "         Index = 0", "      End", "   End",
                      "   Begin VB.Frame F", "      Begin VB.Label F", "         Index = 1",
                      "      End", "   End", "   Begin VB.Label F", "      Index = 2", "   End",
                      "End", "Attribute VB_Name = \"B\"", "Sub F_Click ()", "End Sub"}));
    // Three blocks named F stand directly on the form, but the two frames have no Index of their
    // own: 0 and 1 belong to labels inside them. That leaves the label with Index 2 as a single
    // element, so the run needs no --all-elements.
    run = Run({"delete-controls", "B.frm", "--control", "F", "--code-only"});
    EXPECT_EQ(run.code, 0) << run.err;
}

} // namespace
} // namespace tk
