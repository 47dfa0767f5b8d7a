// The project health report: one planted fault per fixture project, the
// corpus projects' real findings, and a control removed by the tool versus
// by hand.

#include <gtest/gtest.h>

#include <map>

#include "check/check.h"
#include "check/code_checks.h"
#include "check/form_scan.h"
#include "files/real_file_system.h"
#include "formfile/form_file_jobs.h"
#include "support/corpus.h"
#include "support/temp_dir.h"

namespace tk::check {
namespace {

// Flattens a report into "file:line: severity: code: message" strings, keeping the order of the
// findings, so one vector comparison checks text, place and order together and a failure prints
// readable lines.
std::vector<std::string> Lines(const Report& report) {
    std::vector<std::string> lines;
    for (const Finding& f : report.findings)
        lines.push_back(f.file + ":" + std::to_string(f.line) + ": " + SeverityName(f.severity) +
                        ": " + f.code + ": " + f.message);
    return lines;
}

std::string Form(const std::string& controls, const std::string& code = "") {
    return "VERSION 4.00\r\nBegin VB.Form F\r\n   Caption = \"F\"\r\n" + controls +
           "End\r\nAttribute VB_Name = \"F\"\r\n" + code;
}

// Must stay above kFixtures: both are built at run time in the order they are defined in this
// file, and the table copies this text into its forms. It has no Index, so using it twice is a
// duplicate name and not a control array.
const std::string kButton =
    "   Begin VB.CommandButton cmdOK\r\n      Caption = \"OK\"\r\n   End\r\n";

struct Fixture {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    // Keys are paths below the temporary directory, and a slash in a key makes a subdirectory.
    std::map<std::string, std::string> files; // P.vbp is the project
    // The whole report in the order it is produced; an empty list demands a project without
    // findings.
    std::vector<std::string> expected;
};

// Some rows sit exactly on a limit. In FrxOffsetPastTheEnd the offset 0010 is hexadecimal, so 16,
// and f.frx holds 16 bytes with offsets 0 to 15: the first offset that fails. In LongLine the x
// line has 7 characters before the filler and a quote after it, 7 + 1020 + 1 = 1028, while the y
// line comes to 7 + 1015 + 1 = 1023 and must pass. The NUL row gives its string a length of 11,
// because without it the text would end at the NUL.
const Fixture kFixtures[] = {
    {"Clean",
     {{"P.vbp", "Form=F.frm\r\nModule=M; M.bas\r\n"},
      {"F.frm",
       Form(kButton, "Private Sub cmdOK_Click()\r\nEnd Sub\r\nSub Form_Load()\r\nEnd Sub\r\n")},
      {"M.bas", "Attribute VB_Name = \"M\"\r\nSub Main()\r\nEnd Sub\r\n"}},
     {}},
    {"MissingFile",
     {{"P.vbp", "Form=F.frm\r\nModule=M; Gone.bas\r\n"}, {"F.frm", Form("")}},
     {"P.vbp:2: error: missing-file: Module Gone.bas does not exist"}},
    {"OtherCase",
     {{"P.vbp", "Form=forms\\MAIN.FRM\r\n"}, {"forms/main.frm", Form("")}},
     {"P.vbp:1: warning: case-mismatch: forms\\MAIN.FRM exists only as forms/main.frm"}},
    {"Directory",
     {{"P.vbp", "Form=F.frm\r\nModule=M; sub\r\n"}, {"F.frm", Form("")}, {"sub/x", ""}},
     {"P.vbp:2: error: not-a-file: sub is not a regular file"}},
    {"EmptyEntry",
     {{"P.vbp", "Form=\r\n"}},
     {"P.vbp:1: error: empty-entry: Form entry names no file"}},
    {"Unbalanced",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm", "VERSION 4.00\r\nBegin VB.Form F\r\n   Begin VB.Label L\r\n   End\r\n"}},
     {"F.frm:4: error: form-parse: End missing for Begin VB.Form F (line 2)"}},
    {"FrxMissing",
     {{"P.vbp", "Form=F.frm\r\n"}, {"F.frm", Form("   Icon = \"F.frx\":0000\r\n")}},
     {"F.frm:4: error: frx-missing: F.frx does not exist"}},
    {"FrxOffsetPastTheEnd",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm", Form("   Icon = F.FRX:0000\r\n   Begin VB.Image I\r\n      Picture = "
                     "\"f.frx\":0010\r\n   End\r\n")},
      {"f.frx", "sixteen bytes..."}},
     {"F.frm:6: error: frx-offset: offset 16 lies past the end of f.frx (16 bytes)"}},
    {"DuplicateName",
     {{"P.vbp", "Form=F.frm\r\n"}, {"F.frm", Form(kButton + kButton)}},
     {"F.frm:7: error: duplicate-name: a second control named cmdOK (the first is on line 4) and "
      "neither has an Index"}},
    {"ArrayElementWithoutIndex",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm",
       Form("   Begin VB.Label L\r\n      Index = 0\r\n   End\r\n   Begin VB.Label L\r\n   End\r\n"
            "   Begin VB.Label L\r\n      Index = 0\r\n   End\r\n")}},
     {"F.frm:7: error: missing-index: control array element L has no Index",
      "F.frm:9: error: duplicate-index: L(0) is already on line 4"}},
    {"OrphanEvent",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm", Form(kButton, "Sub cmdGone_Click()\r\nEnd Sub\r\nSub MDIForm_Load()\r\nEnd Sub\r\n"
                              "Sub cmdOK_KeyPress(KeyAscii As Integer)\r\nEnd Sub\r\n"
                              "Sub Make_Things()\r\nEnd Sub\r\n")}},
     {"F.frm:9: warning: orphan-event: orphaned event procedure cmdGone_Click: the form has no "
      "control named cmdGone"}},
    {"UnterminatedProcedure",
     {{"P.vbp", "Module=M; M.bas\r\n"},
      {"M.bas", "Attribute VB_Name = \"M\"\r\nDeclare Sub Beep Lib \"k\" ()\r\nSub A()\r\n"
                "Function B() As Integer\r\nEnd Function\r\nProperty Get C()\r\n"}},
     {"M.bas:3: error: unterminated-procedure: Sub A has no End Sub before the next procedure",
      "M.bas:6: error: unterminated-procedure: Property C has no End Property before the end of "
      "the module"}},
    // The IDE loads control characters in strings as code; only a NUL or
    // the end-of-file mark is binary, and each such line is named.
    {"BinaryOnlyNulAndEndOfFile",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm", Form("", "Sub A()\r\n  e = \"\x1B[0m\"\r\n  f = \"\x1B\x07\"\r\n  g = \"\x01\"\r\n"
                         "  h = \"\x1A\"\r\n" +
                             std::string("  n = \"\0\"\r\n", 11) + "End Sub\r\n")}},
     {"F.frm:10: warning: form-line: binary data in the code section",
      "F.frm:11: warning: form-line: binary data in the code section"}},
    // Load, Initialize, Terminate are raised by forms and classes only: a
    // general procedure with another prefix is no event procedure.
    {"OrphanOnlyForControlEvents",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm",
       Form(kButton, "Sub Settings_Load()\r\nEnd Sub\r\nSub Grid_Initialize()\r\nEnd Sub\r\n"
                     "Sub Sheet_Terminate()\r\nEnd Sub\r\nSub Timer9_Timer()\r\nEnd Sub\r\n"
                     "Sub Form_Terminate()\r\nEnd Sub\r\n")}},
     {"F.frm:15: warning: orphan-event: orphaned event procedure Timer9_Timer: the form has no "
      "control named Timer9"}},
    {"WrongEndKind",
     {{"P.vbp", "Module=M; M.bas\r\n"},
      {"M.bas", "Attribute VB_Name = \"M\"\r\nFunction B() As Integer\r\n  B = 1\r\nEnd Sub\r\n"
                "Sub C()\r\nEnd Sub\r\n"}},
     {"M.bas:4: error: mismatched-end: Function B (line 2) ends with End Sub"}},
    // A hand edit left one End too many: the next control block, with a
    // control inside it, sits in the code and the IDE drops it.
    {"DescriptionClosedEarly",
     {{"P.vbp", "Form=F.frm\r\n"},
      {"F.frm", "VERSION 5.00\r\nBegin VB.Form F\r\n" + kButton +
                    "   End\r\n   Begin VB.Frame fraLost\r\n      Begin VB.Label lblIn\r\n"
                    "      End\r\n   End\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n"
                    "Sub fraLost_Click()\r\nEnd Sub\r\n"}},
     {"F.frm:7: error: lost-control: control fraLost (VB.Frame) stands after the form's End: an "
      "End "
      "too many closes the description early, and the IDE drops fraLost and the control inside it",
      "F.frm:13: warning: orphan-event: orphaned event procedure fraLost_Click: the form has no "
      "control named fraLost"}},
    // User controls and property pages are read as forms of their kind.
    {"UserControlAndPropertyPage",
     {{"P.vbp", "Form=F.frm\r\nUserControl=Dial.ctl\r\nPropertyPage=Page.pag\r\n"},
      {"F.frm", Form("")},
      {"Dial.ctl", "VERSION 5.00\r\nBegin VB.UserControl Dial\r\n" + kButton +
                       "End\r\nAttribute VB_Name = \"Dial\"\r\nSub UserControl_Resize()\r\n"
                       "End Sub\r\nSub cmdOK_Click()\r\nEnd Sub\r\nSub cmdGone_Click()\r\n"
                       "End Sub\r\n"},
      {"Page.pag", "VERSION 5.00\r\nBegin VB.PropertyPage Page\r\nEnd\r\n"
                   "Attribute VB_Name = \"Page\"\r\nSub PropertyPage_ApplyChanges()\r\n"}},
     {"Dial.ctl:12: warning: orphan-event: orphaned event procedure cmdGone_Click: the form has no "
      "control named cmdGone",
      "Page.pag:5: error: unterminated-procedure: Sub PropertyPage_ApplyChanges has no End Sub "
      "before the end of the module"}},
    {"LongLine",
     {{"P.vbp", "Module=M; M.bas\r\n"},
      {"M.bas", "Sub A()\r\n  x = \"" + std::string(1020, 'x') + "\"\r\n  y = \"" +
                    std::string(1015, 'y') + "\"\r\nEnd Sub\r\n"}},
     {"M.bas:2: warning: long-line: line of 1028 characters; the editor accepts at most 1023"}},
};

class CheckFixture : public ::testing::TestWithParam<Fixture> {};

// Compares the complete report, so an additional finding fails the test just as a missing one
// does. That is how the rows also show that one fault does not set off other checks.
TEST_P(CheckFixture, ReportsExactlyThePlantedFault) {
    const Fixture& f = GetParam();
    test::TempDir dir;
    for (const auto& [name, bytes] : f.files) {
        // Keys such as forms/main.frm need their directory before the file can be written. For
        // sub/x this step also creates the directory that the project wrongly lists as a module.
        // For files at the top the directory is already there, and the call then does nothing.
        std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
        test::PutFile(dir / name, bytes);
    }
    RealFileSystem files;
    Report report = CheckProject(files, dir / "P.vbp");
    EXPECT_EQ(Lines(report), f.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CheckFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// A project file that cannot be read leaves nothing to report on, so it is an exception, whereas a
// missing module named inside a readable project is an ordinary finding.
TEST(Check, AnUnreadableProjectRaises) {
    test::TempDir dir;
    RealFileSystem files;
    EXPECT_THROW(CheckProject(files, dir / "none.vbp"), BasicError);
}

// Read by hand: lst_arch.Frm's informacion_Click belongs to a button that
// was removed (only informacion2 is left); every other project is clean.
TEST(CheckOnCorpus, FindingsAsReviewed) {
    TK_REQUIRE_CORPUS();
    // Keys are project paths below the corpus's vb directory. An empty list is a claim too: that
    // project must give no findings. A project that is not listed here is not checked by this
    // test.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"jalbam-vb3-tablaboom/H10E1.MAK", {}},
        {"jalbam-vb3-tablaboom/JAM.MAK", {}},
        {"jalbam-vb4-lst_arch/lst_arch.Vbp",
         {"lst_arch.Frm:230: warning: orphan-event: orphaned event procedure informacion_Click: "
          "the "
          "form has no control named informacion"}},
        {"onlyuser-Dex3d/Project1.vbp", {}},
        {"tannerhelland-Grayscale-effect/Grayscale.vbp", {}},
        {"tannerhelland-Hidden-Markov-model/HMM.vbp", {}},
        {"tannerhelland-Map-editor-2D/Map Editor.vbp", {}},
        {"vimac-NetCaravel3/NetCaravel3.vbp", {}},
    };
    RealFileSystem files;
    for (const auto& [project, findings] : expected) {
        // All projects share one test, so the trace is what names the project when a comparison
        // fails.
        SCOPED_TRACE(project);
        EXPECT_EQ(Lines(CheckProject(files, std::string(TK_CORPUS_DIR) + "/vb/" + project)),
                  findings);
    }
}

// Removing a control through the tool takes its code along; removing only
// its block by hand leaves its event procedure behind.
TEST(Check, DeleteControlsLeavesNoOrphanAHandEditDoes) {
    const std::string withCode = "Private Sub cmdOK_Click()\r\n  Beep\r\nEnd Sub\r\n";
    // Both rounds end with the form lacking cmdOK; what differs is whether its event procedure
    // went with it.
    for (bool byTool : {true, false}) {
        SCOPED_TRACE(byTool ? "tool" : "hand");
        test::TempDir dir;
        test::PutFile(dir / "P.vbp", "Form=F.frm\r\n");
        RealFileSystem files;
        if (byTool) {
            test::PutFile(dir / "F.frm", Form(kButton, withCode));
            FormFileEngine engine;
            // The engine deletes what is selected, so the control has to be entered here by name
            // before DeleteControlsFile runs.
            engine.SelectedControls.push_back(ControlObject{"cmdOK", {}, {}, {}});
            DeleteControlsFile(files, engine, dir / "F.frm");
        } else {
            // Stands for the result of the hand edit: the block is already gone while the
            // procedure stays.
            test::PutFile(dir / "F.frm", Form("", withCode));
        }
        std::vector<std::string> orphans;
        if (!byTool)
            orphans = {"F.frm:6: warning: orphan-event: orphaned event procedure cmdOK_Click: the "
                       "form has no control named cmdOK"};
        EXPECT_EQ(Lines(CheckProject(files, dir / "P.vbp")), orphans);
    }
}

// Orphans are looked up a few procedures late; each finding must still
// stand where it was met: after the long-line warning of its own line and
// before the unterminated procedure reported at the next header.
TEST(Check, OrphansKeepTheirPlaceAmongTheOtherFindings) {
    std::string form = "Begin VB.Form F\r\n   Begin VB.Label kept\r\n   End\r\nEnd\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        long line = 5 + i;
        // Mixes known and unknown names, including near misses: i = 0 gives keptx, which has no
        // control, i = 3 gives kept, which has one, and i = 7 gives gonex.
        std::string name = (i % 3 ? "gone" : "kept") + std::string(i % 7 ? "" : "x");
        std::string proc = name + "_Click";
        // Every fifth header is padded past the editor's 1023 characters; the apostrophe turns the
        // end of the line into a comment, so the header still reads as a normal one.
        std::string pad = i % 5 ? "" : std::string(1100, ' ') + "'";
        form += "Sub " + proc + "()" + pad + "\r\n";
        // The pushes below follow the order of reporting, not of line numbers. For i = 5 they give
        // "10 long-line", then "9 unterminated-procedure", then "10 orphan-event gone_Click".
        if (!pad.empty())
            expected.push_back(std::to_string(line) + " long-line");
        // The first header has no procedure before it that could be left open.
        if (i > 0)
            expected.push_back(std::to_string(line - 1) + " unterminated-procedure");
        if (name != "kept")
            expected.push_back(std::to_string(line) + " orphan-event " + proc);
    }
    expected.push_back("44 unterminated-procedure");
    FormScan scan = ScanForm(form);
    std::vector<Finding> out;
    // Called directly, without a project, so the findings are those of the code alone. Passing
    // codeLine keeps the line numbers counted from the top of the form, and the blocks are the
    // controls that event names are looked up in.
    CheckCode(std::string_view(form).substr(scan.codeAt), scan.codeLine, "F.frm", &scan.blocks, out,
              true);
    // Reduces the findings to the short form used in expected. The 25 is the length of "orphaned
    // event procedure " with its final space, so the text from there to the colon is the
    // procedure's name.
    std::vector<std::string> got;
    for (const Finding& f : out)
        got.push_back(
            std::to_string(f.line) + " " + f.code +
            (f.code == "orphan-event" ? " " + f.message.substr(25, f.message.find(':') - 25) : ""));
    EXPECT_EQ(got, expected);
}

// A form large enough to have its code read while its description is
// scanned reports what the same form does without the plain procedures
// that make it large; with the form's End at the margin (where the code is
// guessed to start) and indented (where the guess is wrong).
TEST(Check, ABigFormReportsWhatItsCoreDoes) {
    for (const char* formEnd : {"End\r\n", "  End\r\n"}) {
        SCOPED_TRACE(formEnd);
        // The padding goes after the core, so the core's line numbers are the same in the small
        // and the big form and the reports can be compared as they are.
        auto form = [&](long pads) {
            // The bare End after kept_Click is a statement in the code. When the form's own End is
            // indented, this is the first line at the margin that consists of End alone. The NUL
            // is added as a separate string because inside the literal it would cut the text
            // short.
            std::string f =
                std::string("VERSION 5.00\r\nBegin VB.Form F\r\n") +
                "   Begin VB.Label kept\r\n   End\r\n   Begin VB.Label dup\r\n   End\r\n"
                "   Begin VB.Label dup\r\n   End\r\n" +
                formEnd +
                "Attribute VB_Name = \"F\"\r\nSub gone_Click()\r\nEnd Function\r\n"
                "Sub kept_Click()\r\n  x = \"" +
                std::string(1, '\0') +
                "\"\r\nEnd Sub\r\nEnd\r\nSub Open()\r\nSub cmd_Click()\r\nEnd Sub\r\n";
            // A block is 13 + 11 + 9 = 33 bytes, so 150000 of them make 4,950,000 bytes. Plain has
            // no underscore and is properly closed, so it adds no findings.
            for (long i = 0; i < pads; ++i)
                f += "Sub Plain()\r\n    x = 1\r\nEnd Sub\r\n";
            return f;
        };
        std::vector<Report> reports;
        // The small form has to come first: reports[0] is used below as the reference.
        for (long pads : {0L, 150000L}) { // past 4 MB
            test::TempDir dir;
            test::PutFile(dir / "P.vbp", "Form=F.frm\r\n");
            test::PutFile(dir / "F.frm", form(pads));
            RealFileSystem files;
            reports.push_back(CheckProject(files, dir / "P.vbp"));
        }
        EXPECT_EQ(Lines(reports[1]), Lines(reports[0]));
        // Equal reports could both be empty or both be wrong, so the reference's codes are also
        // pinned, in order.
        std::vector<std::string> codes;
        for (const Finding& f : reports[0].findings)
            codes.push_back(f.code);
        EXPECT_EQ(codes, (std::vector<std::string>{"duplicate-name", "orphan-event",
                                                   "mismatched-end", "form-line",
                                                   "unterminated-procedure", "orphan-event"}));
    }
}

} // namespace
} // namespace tk::check
