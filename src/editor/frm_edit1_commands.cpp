// The editor's commands on its text: clipboard, find and replace, print,
// comment, uncomment, indent, the xBase conversion and the font toggle.
// The transformations paste their result with Ctrl+V, which the editor's
// own Paste line answers.

#include "addin/addin.h"
#include "addin/say.h"
#include "addin/shared_services.h"
#include "codewin/text_commands.h"
#include "editor/editor_state.h"
#include "editor/editor_text.h"
#include "editor/frm_edit1.h"
#include "editor/frm_find.h"
#include "editor/xbase/convert_xbase.h"
#include "help/frm_about.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/blank.h"
#include "text/report_error_text.h"
#include "text/run_time_error.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// A page ends once the line counter passes its limit. The counter starts at kFirstLine, so a
// portrait page takes 69 lines of text (5 up to 74) and a landscape page 53 (5 up to 58).
constexpr int kPortrait = 1;
constexpr int kPortraitLines = 73, kLandscapeLines = 57;
constexpr int kFirstLine = 5;

// A BasicError brings its own message. For any other exception the text is looked up from the
// number that BasicErrorNumber gives it.
std::string ErrorMessage(const std::exception& e) {
    if (dynamic_cast<const BasicError*>(&e))
        return e.what();
    return ErrorText(BasicErrorNumber(e));
}

// The converter's errors go to the system error box.
struct BoxReporter : ErrorReporter {
    explicit BoxReporter(AddIn& a) : addin(a) {}
    void Report(int number, const std::string& text, const std::string& procedure) override {
        ReportError(addin, number, text, procedure);
    }
    // The number and the procedure are dropped here; the user sees only the text.
    void ReportInOwnBox(int, const std::string& text, const std::string&) override {
        Say(addin, text, mb::Critical, "Tinkerly Error");
    }
    AddIn& addin;
};

} // namespace

void FrmEdit1::connectCommandEvents() {
    // Ties a control's click to one of the commands below. With `refocus`, the caret goes back to
    // the text box after the command has run.
    auto click = [this](const char* name, void (FrmEdit1::*command)(), bool refocus) {
        // The command and the flag are captured by value, because the handler runs long after this
        // function's locals are gone.
        on(name, Event::Click, [this, command, refocus](Control&, EventArgs&) {
            (this->*command)();
            if (refocus)
                focusText();
        });
    };
    click("mnuCut", &FrmEdit1::cut, true);
    click("mnuCopy", &FrmEdit1::copy, true);
    click("mnuConcatenate", &FrmEdit1::concatenate, true);
    click("mnuClear", &FrmEdit1::clearClipboard, false);
    click("mnuPaste", &FrmEdit1::paste, false);
    click("mnuDeleteText", &FrmEdit1::deleteAllText, false);
    click("mnjSelectAll", &FrmEdit1::selectAll, false);
    click("mnuFind", &FrmEdit1::find, false);
    click("mnuFindNext", &FrmEdit1::findNext, false);
    click("mnuReplace", &FrmEdit1::replace, false);
    click("mnuComment", &FrmEdit1::comment, true);
    click("mnuUncomment", &FrmEdit1::uncomment, false);
    click("mnuIndent", &FrmEdit1::indent, false);
    click("mnuConvert", &FrmEdit1::ConvertXBaseProc, true);
    click("menuFontSizeToggle", &FrmEdit1::fontSizeToggle, false);
    click("mnuPrint", &FrmEdit1::printSelectedText, false);
    on("mnuAbout", Event::Click, [this](Control&, EventArgs&) { ShowAbout(addin_); });
    on("mnuHelponHelp", Event::Click, [this](Control&, EventArgs&) {
        // An error from the help dialog is dropped, so a missing help file cannot stop the editor.
        ResumeNext([&] {
            dialog_.HelpFile = addin_.helpPath();
            dialog_.HelpCommand = cdl::HelpContents;
            dialog_.ShowHelp();
        });
    });

    // The toolbar buttons run the same commands as the menu lines, but all of them ask for the
    // focus back, since a press can leave it on the button.
    click("Command3D3", &FrmEdit1::concatenate, true);
    click("tbPrint", &FrmEdit1::printSelectedText, true);
    click("Command3D2", &FrmEdit1::ConvertXBaseProc, true);
    click("Command3D1", &FrmEdit1::indent, true);
    click("tbUncomment", &FrmEdit1::uncomment, true);
    click("tbComment", &FrmEdit1::comment, true);
    // Find Difference has no behaviour: its button only takes the focus back.
    on("tbFindDiff", Event::Click, [this](Control&, EventArgs&) { focusText(); });
}

void FrmEdit1::focusText() {
    ResumeNext([&] { SetFocus(txtEdit()); });
}

// Makes sure there is a selection for the caller to read with selText(). An existing one is kept
// as it is, even if it holds only blanks; otherwise the whole text is selected. False means the
// message was shown and the caller must stop. With `emptyOnly`, a text of nothing but spaces is
// still accepted: uncomment works on it, while comment refuses it.
bool FrmEdit1::textToWorkOn(const char* message, bool emptyOnly) {
    Control& box = txtEdit();
    if (box.selLength() > 0)
        return true;
    const std::string& text = box.text();
    if (emptyOnly ? text.empty() : IsBlank(text)) {
        Say(addin_, message, mb::Exclamation, "Error");
        return false;
    }
    box.setSelection(0, static_cast<int>(text.size()));
    return true;
}

// Hands a result to the box through the clipboard, replacing what the clipboard held. The paste
// goes over the current selection, so a caller must leave selected the text that the result was
// made from.
void FrmEdit1::pasteResult(const std::string& text) {
    runtime().clipboard().SetText(text);
    runtime().SendKeys("^V", false);
}

void FrmEdit1::comment() {
    if (textToWorkOn("You have no text selected!"))
        pasteResult(EditorCommentText(txtEdit().selText()));
}

void FrmEdit1::uncomment() {
    if (textToWorkOn("You have no text selected!", true))
        pasteResult(EditorUncommentText(txtEdit().selText()));
}

void FrmEdit1::indent() {
    if (textToWorkOn("You have no text to indent!"))
        pasteResult(IndentText(txtEdit().selText(), addin_.settings.indentWidth));
}

// Joins the selection to what the clipboard already holds and leaves the result there. The text in
// the box is not changed, so repeated use collects several pieces for one paste.
void FrmEdit1::concatenate() {
    if (!textToWorkOn("You have no text to concatenate!"))
        return;
    try {
        Clipboard& clipboard = runtime().clipboard();
        // The joined text is complete before the clipboard is cleared, so an error while reading
        // or joining leaves the old contents in place.
        std::string joined = ConcatenateText(clipboard.GetText(), txtEdit().selText());
        clipboard.Clear();
        clipboard.SetText(joined);
    } catch (const std::exception& e) {
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

// Works on the selection as it stands, without falling back to the whole text as the other
// transformations do. Errors arrive by two ways: those the converter reports itself go through
// BoxReporter, and those it throws are caught here. A throw comes before pasteResult, so neither
// the clipboard nor the box has been touched.
void FrmEdit1::ConvertXBaseProc() {
    BoxReporter reporter(addin_);
    try {
        std::string result = ConvertXBaseBlock(txtEdit().selText(), reporter);
        pasteResult(result);
    } catch (const std::exception& e) {
        ReportError(addin_, BasicErrorNumber(e), ErrorMessage(e), "ConvertXBaseProc");
    }
}

void FrmEdit1::cut() {
    Control& box = txtEdit();
    // The clipboard must take the selection first, because the next step removes it from the box.
    runtime().clipboard().SetText(box.selText());
    box.setSelText("");
}

void FrmEdit1::copy() {
    runtime().clipboard().SetText(txtEdit().selText());
}

void FrmEdit1::clearClipboard() {
    runtime().clipboard().Clear();
}

// Replaces the selection, or inserts at the caret when there is none. The commands that end in
// pasteResult also rely on this replacing.
void FrmEdit1::paste() {
    try {
        txtEdit().setSelText(runtime().clipboard().GetText());
    } catch (const std::exception& e) {
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

void FrmEdit1::deleteAllText() {
    txtEdit().setText("");
    TextChanged = false;
    focusText();
}

void FrmEdit1::selectAll() {
    Control& box = txtEdit();
    box.setSelection(0, static_cast<int>(box.text().size()));
}

void FrmEdit1::find() {
    // The dialog object is made on first use and stays in the add-in's window table, so
    // `cancelled` can still be read below after the form is unloaded.
    auto& slot = addin_.windows["frmFind"];
    if (!slot)
        slot = std::make_unique<FrmFind>(addin_);
    auto& dialog = static_cast<FrmFind&>(*slot);
    // Load comes before the text is filled in: OnLoad turns the Find button off, and the Change
    // handler of Text1 turns it on again for a text that is not empty.
    dialog.Load();
    dialog.ctl("Text1").setText(txtEdit().selText());
    // Makes the search start at the caret itself, so a word that was selected to seed the dialog
    // can be its own first match.
    Editor(addin_).NewSearch = true;
    dialog.Show(true);
    if (dialog.loaded())
        dialog.Unload();
    // Back to the editor, as when a modal dialog hands back to its owner.
    desktop().Activate(*this);
    // Cancel closes the dialog without searching.
    if (!dialog.cancelled)
        search();
}

void FrmEdit1::findNext() {
    if (Editor(addin_).FindWhat != "")
        search();
}

// Runs one search with the shared search state, for both Find and Find Next.
void FrmEdit1::search() {
    try {
        Control& box = txtEdit();
        long s = box.selStart();
        // When the caret is still on the last match, the search starts one further on, or it would
        // find the same place again. After a match at 10, a search down starts at 11. If the user
        // has moved the caret, or the search is new, it starts at the caret.
        long start = Editor(addin_).LastFoundPos == s && !Editor(addin_).NewSearch ? s + 1 : s;
        long at =
            FindInText(box.text(), Editor(addin_).FindWhat, start,
                       Editor(addin_).SearchDown == 1 ? SearchDirection::Down : SearchDirection::Up,
                       Editor(addin_).MatchCase != 0 ? LetterCase::Match : LetterCase::Ignore);
        if (at >= 0)
            box.setSelection(static_cast<int>(at),
                             static_cast<int>(Editor(addin_).FindWhat.size()));
        else
            Say(addin_, "Cannot find \"" + Editor(addin_).FindWhat + "\"", mb::Exclamation,
                "Tinkerly");
        // Read back from the box on a miss too, when the selection has not moved. The next call
        // compares the caret with this to tell whether the user has moved it.
        Editor(addin_).LastFoundPos = box.selStart();
        Editor(addin_).NewSearch = false;
    } catch (const std::exception& e) {
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

void FrmEdit1::replace() {
    auto& slot = addin_.windows["frmReplace"];
    if (!slot)
        slot = std::make_unique<FrmReplace>(addin_);
    slot->Show(true);
    if (slot->loaded())
        slot->Unload();
    desktop().Activate(*this);
    // An empty FindWhat is how the dialog says it was cancelled. Otherwise the whole text is
    // worked through, whatever is selected, and FindWhat stays set for a later Find Next.
    if (Editor(addin_).FindWhat != "")
        txtEdit().setText(
            ReplaceAll(txtEdit().text(), Editor(addin_).FindWhat, Editor(addin_).ReplaceWith));
}

void FrmEdit1::printSelectedText() {
    if (!textToWorkOn("You have no text selected!"))
        return;
    std::string text = txtEdit().selText();
    try {
        Printer& printer = runtime().printer();
        int counter = kFirstLine;
        int pageLength = printer.Orientation() == kPortrait ? kPortraitLines : kLandscapeLines;
        printer.SetFont("Courier", 10, false);
        // Two blank lines head each page; the page change below prints them again.
        printer.PrintLine(" ");
        printer.PrintLine(" ");
        LineCursor cursor;
        long n = CountLines(text);
        for (long i = 1; i <= n; ++i) {
            std::string line = GetLine(text, i, cursor);
            // A comment line, whose first character past the blanks is an apostrophe, gets its own
            // style. The font is set for every line so that the style does not carry over to the
            // next.
            printer.SetFont("Courier", 10, StartsWith(Trim(line), "'"));
            printer.PrintLine(line);
            // Counts the line just printed. In portrait the 69th line brings the counter to 74,
            // past 73, and the next line opens a new page.
            if (++counter > pageLength) {
                printer.NewPage();
                printer.PrintLine(" ");
                printer.PrintLine(" ");
                counter = kFirstLine;
            }
        }
        printer.EndDoc();
    } catch (const std::exception& e) {
        Say(addin_, ErrorMessage(e), mb::Critical, "Print Error");
    }
}

void FrmEdit1::fontSizeToggle() {
    FontChoice& font = txtEdit().font();
    font.name = "Fixedsys";
    // Any size other than 6 becomes 6, so a box at 10 goes to 6 first and then alternates between
    // 9 and 6.
    font.size = font.size == 6 ? 9 : 6;
    // The font was changed in place through a reference, so the control has to be told.
    ControlChanged(txtEdit());
}

} // namespace tk
