// Scenario lines for what the user does: code windows and designers,
// clicks and typing, keys, the mouse, answers to boxes, and time.

#include <optional>

#include "files/file_system.h"
#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/form.h"
#include "platform/runtime.h"
#include "scenario/commands.h"
#include "scenario/escape.h"
#include "scenario/session.h"
#include "text/basic_error.h"

namespace tk::scenario {

namespace {

// The runtime belongs to the simulated platform, which exists as soon as the session does. That is
// why the key, clipboard and pointer lines below need no Start.
Runtime& Rt(Runner& r) {
    return r.session().sim().runtime();
}

void ShowCodeLine(Runner& r, const Args& a) {
    r.ShowCode(r.Arg(a, 1));
}

// select-code MODULE L1 C1 L2 C2: from line L1 column C1 up to, not
// including, line L2 column C2 (all from 1).
void SelectCode(Runner& r, const Args& a) {
    // The numbers are read before the window is shown, so a malformed one fails with nothing
    // opened. Arg(a, 5) having passed also makes a[1] below a valid index.
    int l1 = r.Number(r.Arg(a, 2)), c1 = r.Number(r.Arg(a, 3));
    int l2 = r.Number(r.Arg(a, 4)), c2 = r.Number(r.Arg(a, 5));
    ide::CodeWindow& w = r.ShowCode(a[1]);
    std::string text = w.text();
    auto offset = [&](int line, int col) {
        std::size_t pos = 0;
        for (int l = 1; l < line; ++l) {
            std::size_t nl = text.find('\n', pos);
            if (nl == std::string::npos)
                r.Fail("line " + std::to_string(line) + " is past the end");
            pos = nl + 1;
        }
        // The line ends before its "\r", so a column can point just after the last character but
        // not between "\r" and "\n".
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        // col < 1 is tested first, since the cast would turn a negative column into a huge number.
        if (col < 1 || pos + static_cast<std::size_t>(col) - 1 > end)
            r.Fail("column " + std::to_string(col) + " is past the end of line " +
                   std::to_string(line));
        return static_cast<int>(pos) + col - 1;
    };
    int start = offset(l1, c1);
    int end = offset(l2, c2);
    // A reversed selection is refused; equal ends are allowed and give an empty one.
    if (end < start || end > static_cast<int>(text.size()))
        r.Fail("selection out of range");
    w.editor().setSelection(start, end - start);
}

// select-lines MODULE FIRST LAST: whole lines with their line ends.
void SelectLines(Runner& r, const Args& a) {
    int first = r.Number(r.Arg(a, 2)), last = r.Number(r.Arg(a, 3));
    ide::CodeWindow& w = r.ShowCode(a[1]);
    std::string text = w.text();
    std::size_t pos = 0, start = 0;
    for (int line = 1; line <= last; ++line) {
        if (line == first)
            start = pos;
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            // Only the last line asked for may lack a line end; running out of text earlier means
            // the lines do not exist.
            if (line < last)
                r.Fail("line " + std::to_string(last) + " is past the end");
            pos = text.size();
            break;
        }
        pos = nl + 1;
    }
    w.editor().setSelection(static_cast<int>(start), static_cast<int>(pos - start));
}

void SelectControls(Runner& r, const Args& a) {
    const std::string& form = r.Arg(a, 1);
    r.session().Start();
    ide::DesignerWindow* d = r.session().ide().designer(form);
    if (!d)
        r.Fail("no form named " + form);
    // Arg(a, 1) has passed, so there are at least two words and begin() + 2 is valid. With no
    // names given, an empty list goes to Select.
    std::vector<std::string> names(a.begin() + 2, a.end());
    // All names are checked before the window is shown, so a wrong one leaves the designer's
    // selection as it was.
    for (const auto& n : names)
        if (!d->design().hasControl(n))
            r.Fail("no control " + n + " on " + form);
    d->Show();
    d->Select(names);
}

void Menu(Runner& r, const Args& a) {
    const std::string& sub = r.Arg(a, 1);
    const std::string& line = r.Arg(a, 2);
    r.session().Start();
    if (!r.session().ide().ChooseMenuLine(sub, line))
        r.Fail("no menu line " + sub + " / " + line);
}

void Click(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    f.UserClick(r.FindControl(f, r.Arg(a, 2)));
}

void DblClick(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    f.UserDblClick(r.FindControl(f, r.Arg(a, 2)));
}

void Type(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    Control& c = r.FindControl(f, r.Arg(a, 2));
    f.UserType(c, r.Arg(a, 3));
}

void Check(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    Control& c = r.FindControl(f, r.Arg(a, 2));
    // The state is optional and defaults to 1, checked.
    int want = a.size() > 3 ? r.Number(a[3]) : 1;
    if (want != 0 && want != 1)
        r.Fail("check needs 0 or 1");
    // Clicks only when the value differs, so repeating the line does not toggle the box back.
    if (c.value() != want)
        f.UserClick(c);
}

// A list or combo box item by its text; a directory list opens the folder
// (relative to the project's folder), a drive list the root given, and
// either fires its Change as a person's choice does.
void Choose(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    Control& c = r.FindControl(f, r.Arg(a, 2));
    const std::string& item = r.Arg(a, 3);
    if (c.kind() == ControlKind::DirList || c.kind() == ControlKind::DriveList) {
        std::string path = item;
        if (c.kind() == ControlKind::DirList) {
            // PathInside only decides whether the folder is allowed; the path itself comes from
            // Path, which resolves the same relative text.
            if (r.session().PathInside(item).empty())
                r.Fail("choose: " + item + " is outside the run's folder");
            path = r.session().Path(item);
        }
        if (!r.session().sim().files().IsDirectory(path))
            r.Fail("no directory " + Quote(item));
        // A disabled list ignores the choice and the line still passes, as a person's click on it
        // would have no effect.
        if (c.enabled())
            c.setPath(path);
        return;
    }
    int index = -1;
    // The text must match exactly, and with duplicates the last one wins: "a" in a, b, a gives
    // index 2.
    for (std::size_t i = 0; i < c.items().size(); ++i)
        if (c.items()[i] == item)
            index = static_cast<int>(i);
    if (index < 0)
        r.Fail("no item " + Quote(item) + " in " + a[2]);
    f.UserChoose(c, index);
}

void Close(Runner& r, const Args& a) {
    r.FindForm(r.Arg(a, 1)).UserClose();
}

void Activate(Runner& r, const Args& a) {
    const std::string& caption = r.Arg(a, 1);
    // The IDE's own windows can be the ones named, so they must exist before the search.
    r.session().Start();
    try {
        Rt(r).desktop().AppActivate(caption);
    } catch (const BasicError&) {
        r.Fail("no window captioned " + Quote(caption));
    }
}

void Keys(Runner& r, const Args& a) {
    const std::string& keys = r.Arg(a, 1);
    try {
        Rt(r).SendKeys(keys, false);
    } catch (const BasicError&) {
        r.Fail("malformed key sequence " + Quote(keys));
    }
}

void SetClipboard(Runner& r, const Args& a) {
    Rt(r).clipboard().SetText(r.Arg(a, 1));
}
void ClearClipboard(Runner& r, const Args&) {
    Rt(r).clipboard().Clear();
}

// pointer X Y: the mouse pointer moves to (X, Y) screen pixels.
void Pointer(Runner& r, const Args& a) {
    int x = r.Number(r.Arg(a, 1)), y = r.Number(r.Arg(a, 2));
    Rt(r).desktop().SetCursorPos({x, y});
}

// mouse FORM CONTROL down|move|up X Y: the left button at (X, Y) twips
// inside the control.
void Mouse(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    Control& c = r.FindControl(f, r.Arg(a, 2));
    const std::string& action = r.Arg(a, 3);
    if (action != "down" && action != "move" && action != "up")
        r.Fail("mouse needs down, move or up");
    Event event = action == "down"   ? Event::MouseDown
                  : action == "move" ? Event::MouseMove
                                     : Event::MouseUp;
    EventArgs args;
    args.button = 1;
    args.x = r.Number(r.Arg(a, 4));
    args.y = r.Number(r.Arg(a, 5));
    // The coordinates are already parsed here, so a bad number is reported even for a disabled or
    // hidden control, which gets no event.
    if (c.enabled() && c.visible())
        f.Fire(c, event, args);
}

// What the user does with a window's minimise, maximise and restore buttons.
void WindowStateLine(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 1));
    const std::string& state = r.Arg(a, 2);
    if (state == "normal")
        f.setWindowState(WindowState::Normal);
    else if (state == "minimized")
        f.setWindowState(WindowState::Minimized);
    else if (state == "maximized")
        f.setWindowState(WindowState::Maximized);
    else
        r.Fail("window-state needs normal, minimized or maximized");
}

void Answer(Runner& r, const Args& a) {
    const std::string& kind = r.Arg(a, 1);
    const std::string& value = r.Arg(a, 2);
    auto& user = r.session().sim().user();
    // Only a line of exactly three words cancels. The msgbox and file-as-typed branches do not
    // look at this flag, so "cancel" typed there is taken as the value.
    bool cancel = a.size() == 3 && value == "cancel";
    if (kind == "msgbox") {
        int button = r.Number(value);
        if (button < answer::OK || button > answer::No)
            r.Fail("no message box button " + value);
        user.answerMsgBox(button);
    } else if (kind == "input") {
        // No value means cancelled, which stays distinct from an empty text given as the answer.
        user.answerInputBox(cancel ? std::nullopt : std::optional<std::string>(value));
    } else if (kind == "file") {
        // Whatever the dialog returns, the program will read or write.
        if (!cancel && r.session().PathInside(value).empty())
            r.Fail("answer file: " + value + " is outside the run's folder");
        // The program gets the resolved path, relative to the project's folder, not the words in
        // the script.
        user.answerFileDialog(cancel ? std::nullopt
                                     : std::optional<std::string>(r.session().Path(value)));
    } else if (kind == "file-as-typed") {
        // Here the text goes to the program unchanged. It is judged from the work directory, the
        // session's current folder, and an empty text is refused too.
        if (r.session().TypedPathInside(value).empty())
            r.Fail("answer file-as-typed: " + value + " is outside the run's folder");
        user.answerFileDialog(value);
    } else {
        r.Fail("unknown answer kind " + kind);
    }
}

void Advance(Runner& r, const Args& a) {
    // Count refuses a negative number, so a scenario cannot ask the clock to run backwards.
    r.session().sim().clock().Advance(r.Count(r.Arg(a, 1)));
}

} // namespace

// Ties each command word to its argument pattern and handler. The pattern is only text: the
// handlers check their own arguments through Arg, Number and Count, so a change to one needs the
// same change in the other.
const std::vector<CommandRow>& UserCommands() {
    static const std::vector<CommandRow> rows = {
        {"show-code", "MODULE", ShowCodeLine},
        {"select-code", "MODULE L1 C1 L2 C2", SelectCode},
        {"select-lines", "MODULE FIRST LAST", SelectLines},
        {"select-controls", "FORM NAME...", SelectControls},
        {"menu", "\"SUBMENU\" \"LINE\"", Menu},
        {"click", "FORM CONTROL", Click},
        {"dblclick", "FORM CONTROL", DblClick},
        {"type", "FORM CONTROL \"TEXT\"", Type},
        {"check", "FORM CONTROL [0|1]", Check},
        {"choose", "FORM CONTROL \"ITEM\"", Choose},
        {"close", "FORM", Close},
        {"activate", "\"CAPTION\"", Activate},
        {"keys", "\"SEQUENCE\"", Keys},
        {"clipboard", "\"TEXT\"", SetClipboard},
        {"clear-clipboard", "", ClearClipboard},
        {"pointer", "X Y", Pointer},
        {"mouse", "FORM CONTROL down|move|up X Y", Mouse},
        {"window-state", "FORM normal|minimized|maximized", WindowStateLine},
        {"answer",
         "msgbox N | input \"TEXT\" | input cancel | file PATH | file cancel | file-as-typed "
         "\"TEXT\"",
         Answer},
        {"advance", "MS", Advance},
    };
    return rows;
}

} // namespace tk::scenario
