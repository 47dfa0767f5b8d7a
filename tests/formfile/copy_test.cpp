// Copy Controls and Menu from the sample form into small targets.

#include <gtest/gtest.h>

#include "form_fixture.h"
#include "form_verify.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_tools.h"
#include "text/strings.h"

namespace tk {
namespace {

using test::CrLfText;
using test::Piece;
using test::SampleForm;

// The target is cut into pieces at the places where copied text may go. This head leaves the form
// block open after its last control, which is where copied controls are expected.
const std::vector<std::string> kTargetHead = {"VERSION 4.00", "Begin VB.Form Target ",
                                              "   Caption         =   \"Target\"",
                                              "   Begin VB.Label Label1 ", "   End"};
// Kept apart from the head so that controls can be expected before this menu and copied menus
// after it.
const std::vector<std::string> kTargetMenu = {"   Begin VB.Menu mnuEdit ",
                                              "      Caption         =   \"&Edit\"", "   End"};
// Begins with the End of the form block. Menus therefore go in front of this piece, and copied
// procedures after its last line.
const std::vector<std::string> kTargetTail = {"End", "Attribute VB_Name = \"Target\"",
                                              "Private Sub Label1_Click ()", "End Sub"};

// Appends the parts in the order given. An empty part adds nothing, so a case that copies no
// controls or menus needs no special handling.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Turns copied lines into the text expected in the target: {"a"} becomes {"a", ""}. An empty list
// stays empty, because a copy that brings nothing must not leave a blank line behind.
std::vector<std::string> Inserted(const std::vector<std::string>& lines) {
    if (lines.empty())
        return {};
    auto text = lines;
    text.push_back(""); // each inserted text is followed by one empty line
    return text;
}

// Collects the named procedures in the order of the names. Trailing blanks are cut from each line,
// as copied code is expected without them; lines of control and menu blocks are not trimmed here.
std::vector<std::string> CodeOf(const std::vector<std::string>& names) {
    std::vector<std::string> code;
    for (const auto& name : names)
        for (const auto& line : Piece(SampleForm(), name))
            code.push_back(RTrim(line));
    return code;
}

// One selection and the sample pieces it should bring along. The piece lists follow the order of
// the output, which need not be the order of the selection.
struct CopyCase {
    const char* name;
    std::vector<std::string> selected;
    MenuCopy menus;
    bool targetHasMenu;
    std::vector<std::string> controls; // pieces copied as control blocks
    std::vector<std::string> menuPieces;
    std::vector<std::string> code; // pieces copied as procedures
};

// Builds the whole expected target for each selection and compares it with the result, so a
// misplaced block fails as surely as a missing one.
TEST(CopyControls, MergesBlocksMenusAndCode) {
    // SourceOrderKept selects Text1 before Frame1 yet expects the frame first, as in the sample.
    // MenuNotChosen names a menu under MenuCopy::Leave and still expects the menus with their
    // code. NothingAtAll expects the target back unchanged.
    const CopyCase cases[] = {
        // Controls go before the target's first menu; Command10_Click and
        // the helper follow by containment, the Command10 block does not
        // (the block test is exact), the Static Sub is no header.
        {"BeforeFirstMenu",
         {"Command1"},
         MenuCopy::Leave,
         true,
         {"command1"},
         {},
         {"Command1_Click", "Command10_Click", "helper"}},
        {"EndOfDescriptionWithoutMenus",
         {"Command1"},
         MenuCopy::Leave,
         false,
         {"command1"},
         {},
         {"Command1_Click", "Command10_Click", "helper"}},
        {"FrameBringsChildrenAndTheirCode",
         {"Frame1"},
         MenuCopy::Leave,
         true,
         {"frame"},
         {},
         {"cmdInner_Click"}},
        // A child without its frame: no block, but its procedures are tied
        // by containment to the selected name.
        {"ChildWithoutFrameBringsCodeOnly",
         {"cmdInner"},
         MenuCopy::Leave,
         true,
         {},
         {},
         {"cmdInner_Click"}},
        {"MenusOnly", {}, MenuCopy::CopyAll, true, {}, {"menus"}, {"mnuFileExit_Click"}},
        {"MenusIntoFormWithoutMenus",
         {},
         MenuCopy::CopyAll,
         false,
         {},
         {"menus"},
         {"mnuFileExit_Click"}},
        {"ControlsAndMenus",
         {"Text1"},
         MenuCopy::CopyAll,
         true,
         {"text1"},
         {"menus"},
         {"Text1_Change", "mnuFileExit_Click"}},
        {"SourceOrderKept",
         {"Text1", "Frame1"},
         MenuCopy::Leave,
         true,
         {"frame", "text1"},
         {},
         {"cmdInner_Click", "Text1_Change"}},
        {"MenuNotChosen", {"mnuFile"}, MenuCopy::Leave, true, {}, {"menus"}, {"mnuFileExit_Click"}},
        {"NothingAtAll", {}, MenuCopy::Leave, true, {}, {}, {}},
    };
    const std::string source = CrLfText(test::AllLines(SampleForm()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target =
            CrLfText(c.targetHasMenu ? Join({kTargetHead, kTargetMenu, kTargetTail})
                                     : Join({kTargetHead, kTargetTail}));
        std::string out = CopyControls(source, target, c.selected, c.menus);
        std::vector<std::string> controls = Inserted(test::LinesOf(SampleForm(), c.controls));
        std::vector<std::string> menus = Inserted(test::LinesOf(SampleForm(), c.menuPieces));
        // Controls stand before the target's first menu and copied menus after its existing ones,
        // still inside the form block. Without a menu in the target the two insertions meet, each
        // with its own empty line. Code comes last in both layouts.
        std::vector<std::string> expected =
            c.targetHasMenu
                ? Join({kTargetHead, controls, kTargetMenu, menus, kTargetTail,
                        Inserted(CodeOf(c.code))})
                : Join({kTargetHead, controls, menus, kTargetTail, Inserted(CodeOf(c.code))});
        EXPECT_TRUE(test::VerifyForm(out, expected));
    }
}

// Runs one engine twice, first on a source that breaks off and then on the full one, to show that
// the second run does not inherit the state of the first.
TEST(CopyControls, EngineStateOfARun) {
    FormFileEngine engine;
    engine.CopyMenus = true;
    engine.SelectedControls = ControlsNamed({"Frame1"});
    std::string source = CrLfText(test::AllLines(SampleForm()));
    std::string target = CrLfText(Join({kTargetHead, kTargetTail}));
    // A run abandoned inside an open block leaves its depth behind.
    std::string cut = source.substr(0, source.find("Begin VB.CommandButton cmdInner"));
    // The cut falls inside the chosen Frame1, just before its child begins, so the block being
    // collected never meets its End.
    EXPECT_THROW(engine.Copy(cut, target), FormFileError);
    // The selection is set again because a run adds names to it, as the list checked below shows.
    // The second run thus starts from Frame1 alone.
    engine.SelectedControls = ControlsNamed({"Frame1"});
    engine.Copy(source, target);
    // A depth of zero means that every block opened during collection was closed and that nothing
    // was carried over from the abandoned run.
    EXPECT_EQ(engine.collectDepth(), 0);
    EXPECT_TRUE(engine.collectDone());
    std::vector<std::string> names;
    for (const auto& c : engine.SelectedControls)
        names.push_back(c.ControlName);
    // The chosen name stays first, followed by the child found inside the frame and then by the
    // menus that CopyMenus brought in.
    EXPECT_EQ(names, (std::vector<std::string>{"Frame1", "cmdInner", "mnuFile", "mnuFileExit"}));
    // The engine holds the menu text without the extra empty line that the merged target gets
    // after it.
    EXPECT_EQ(engine.copiedMenus(), CrLfText(Piece(SampleForm(), "menus")));
}

// The merge passes the target's lines on where they already end in CR LF
// and rewrites them one by one where they do not: either way the result is
// that of the same lines with CR LF ends.
TEST(CopyControls, TheTargetsLineEndsDoNotChangeTheMerge) {
    const std::string source = CrLfText(test::AllLines(SampleForm()));
    const std::string crlf = CrLfText(Join({kTargetHead, kTargetMenu, kTargetTail}));
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string target;
        std::string sameLines; // the target with CR LF ends
    };
    std::string lf = crlf;
    std::erase(lf, '\r');
    const std::string loneCr = replaced(crlf, "Label1_Click ()", "Label1_Click\r()");
    const Case cases[] = {
        {"AllLf", lf, crlf},
        {"LfInTheCodeOnly",
         crlf.substr(0, crlf.find("Attribute")) + lf.substr(lf.find("Attribute")), crlf},
        {"LfInTheDescriptionOnly", replaced(crlf, "\"Target\"\r\n", "\"Target\"\n"), crlf},
        {"NoEndAfterTheLastLine", crlf.substr(0, crlf.size() - 2), crlf},
        // Kept as a line's own character, as Line Input keeps it.
        {"LastLineEndsInALoneCr", crlf.substr(0, crlf.size() - 1),
         crlf.substr(0, crlf.size() - 1) + "\r\n"},
        {"ALoneCrInsideALine", loneCr, loneCr},
        {"ClosingLineIsTheLast", CrLfText(Join({kTargetHead})) + "End",
         CrLfText(Join({kTargetHead, {"End"}}))},
    };
    const std::string expectedMerge = CopyControls(source, crlf, {"Text1"}, MenuCopy::CopyAll);
    ASSERT_NE(expectedMerge.find("Begin VB.TextBox Text1"), std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopyControls(source, c.target, {"Text1"}, MenuCopy::CopyAll),
                  CopyControls(source, c.sameLines, {"Text1"}, MenuCopy::CopyAll));
    }
}

// Each row breaks either the source or the target, and the error must carry both the number and
// the role of the broken one.
TEST(CopyControls, ErrorsNameTheFileAtFault) {
    struct Case {
        const char* name;
        std::string source, target;
        int number;
        FormRole role;
    };
    // A complete form, used as the target wherever the source is the file at fault.
    const std::string good = CrLfText(Join({kTargetHead, kTargetTail}));
    // L1 is the selected name, so its open block and the procedure L1_Click are both collected and
    // both run out of lines. The binary target gives its length of 23 because a plain literal
    // would end at the zero byte, after 17 characters. In the last row EndProperty must not pass
    // for the End of the form.
    const Case cases[] = {
        {"ChosenBlockWithoutEnd", CrLfText({"Begin VB.Form S", "   Begin VB.Label L1", "   x = 1"}),
         good, err::InputPastEndOfFile, FormRole::Source},
        {"ProcedureWithoutEnd", CrLfText({"Begin VB.Form S", "End", "Sub L1_Click ()", "   x = 1"}),
         good, err::InputPastEndOfFile, FormRole::Source},
        {"SourceNotAForm", CrLfText({"Sub L1_Click ()", "End Sub"}), good, formfile_err::NotAForm,
         FormRole::Source},
        {"TargetNotAForm", CrLfText({"Begin VB.Form S", "End"}), CrLfText({"[Options]", "a=1"}),
         formfile_err::NotAForm, FormRole::Target},
        {"TargetBinary", CrLfText({"Begin VB.Form S", "End"}),
         std::string("Begin VB.Form T\r\n\0End\r\n", 23), formfile_err::NotAForm, FormRole::Target},
        {"TargetWithoutEnd", CrLfText({"Begin VB.Form S", "End"}),
         CrLfText({"Begin VB.Form T", "   BeginProperty Font", "   EndProperty"}),
         err::InputPastEndOfFile, FormRole::Target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Selection and menu choice are the same for every row. The target rows use an empty
            // source form, so a faulty target must be reported even when there is nothing to copy.
            CopyControls(c.source, c.target, {"L1"}, MenuCopy::CopyAll);
            ADD_FAILURE() << "no error";
        } catch (const FormFileError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.role(), c.role);
        }
    }
}

} // namespace
} // namespace tk
