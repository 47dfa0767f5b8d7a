#include "scenario/runner.h"

#include <filesystem>
#include <ostream>

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "text/strings.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_file_flows.h"
#include "ide/workspace.h"
#include "platform/basic_error.h"
#include "platform/file_system.h"
#include "scenario/escape.h"
#include "scenario/session.h"

namespace fs = std::filesystem;

namespace tk::scenario {

bool Tokenize(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#' ) break;
        if (c == '"') {
            std::size_t j = i + 1;
            std::string raw;
            while (j < line.size() && line[j] != '"') {
                if (line[j] == '\\' && j + 1 < line.size()) {
                    raw += line[j];
                    ++j;
                }
                raw += line[j];
                ++j;
            }
            if (j >= line.size()) return false;
            std::string bytes;
            if (!Unescape(raw, bytes)) return false;
            words.push_back(bytes);
            i = j + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        words.push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

Runner::Runner(Session& session, std::ostream& out, std::string scriptDir)
    : s_(session), out_(out), scriptDir_(std::move(scriptDir)) {
    s_.sim().user().setModalDriver([this](Form& f) { return DriveModal(f); });
}

void Runner::Fail(const std::string& what) { throw ScriptError{current_, what}; }

std::string Runner::Arg(const std::vector<std::string>& args, std::size_t i) {
    if (i >= args.size()) Fail("'" + args[0] + "' needs more arguments");
    return args[i];
}

int Runner::Number(const std::string& text) {
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size()) Fail("not a number: " + text);
        return v;
    } catch (const std::logic_error&) {
        Fail("not a number: " + text);
    }
}

void Runner::Run(const std::vector<std::string>& lines) {
    lines_ = lines;
    next_ = 0;
    while (Step()) {
    }
}

bool Runner::Step() {
    while (next_ < lines_.size()) {
        current_ = static_cast<int>(next_) + 1;
        const std::string& line = lines_[next_++];
        std::vector<std::string> args;
        if (!Tokenize(line, args)) Fail("unbalanced quote or bad escape");
        if (args.empty()) continue;
        Execute(args);
        // Back in the message loop: queued keystrokes arrive.
        if (s_.started()) s_.sim().runtime().DeliverPendingKeys();
        return true;
    }
    return false;
}

// A modal form is open: the following lines act on it until it closes.
bool Runner::DriveModal(Form&) {
    int line = current_;
    bool ran = Step();
    if (!ran) current_ = line;
    return ran;
}

ide::CodeWindow& Runner::ShowCode(const std::string& module) {
    s_.Start();
    try {
        return s_.ide().ShowCodeWindow(module);
    } catch (const BasicError&) {
        Fail("no module named " + module);
    }
}

Form& Runner::FindForm(const std::string& name) {
    Runtime& rt = s_.sim().runtime();
    if (Form* f = rt.findForm(name)) return *f;
    if (s_.started()) {
        if (auto* w = s_.ide().codeWindow(name)) return *w;
        if (auto* d = s_.ide().designer(name)) return *d;
    }
    Fail("no loaded form named " + name);
}

Control& Runner::FindControl(Form& form, const std::string& spec) {
    std::string name = spec;
    int index = -1;
    std::size_t open = spec.find('(');
    if (open != std::string::npos && spec.back() == ')') {
        name = spec.substr(0, open);
        index = Number(spec.substr(open + 1, spec.size() - open - 2));
    }
    Control* c = form.find(name, index);
    if (!c) Fail("no control " + spec + " on " + form.name());
    return *c;
}

void Runner::Execute(const std::vector<std::string>& a) {
    const std::string& cmd = a[0];
    auto& user = s_.sim().user();
    Runtime& rt = s_.sim().runtime();
    auto needStarted = [&] { s_.Start(); };

    if (cmd == "vbini") {
        if (s_.started()) Fail("vbini must come before the IDE starts");
        s_.sim().files().WriteAll(s_.windowsDir() + "/VB.INI", Arg(a, 1));
    } else if (cmd == "settings") {
        if (s_.started()) Fail("settings must come before the IDE starts");
        s_.sim().files().WriteAll(s_.appDir() + "/tinkerly.ini", Arg(a, 1));
    } else if (cmd == "write") {
        s_.sim().files().WriteAll(s_.Path(Arg(a, 1)), Arg(a, 2));
    } else if (cmd == "start") {
        needStarted();
    } else if (cmd == "project") {
        fs::path p(Arg(a, 1));
        if (p.is_relative()) p = fs::path(scriptDir_) / p;
        try {
            s_.OpenProjectCopy(p.string());
        } catch (const BasicError& e) {
            Fail("cannot open project: " + e.description());
        }
    } else if (cmd == "connect") {
        needStarted();
        s_.ide().ConnectAddIn(TinkerlyServer::ProgId);
    } else if (cmd == "disconnect") {
        needStarted();
        s_.ide().DisconnectAddIn(TinkerlyServer::ProgId);
    } else if (cmd == "menu") {
        needStarted();
        if (!s_.ide().ChooseMenuLine(Arg(a, 1), Arg(a, 2))) Fail("no menu line " + a[1] + " / " + a[2]);
    } else if (cmd == "show-code") {
        ShowCode(Arg(a, 1));
    } else if (cmd == "select-code") {
        // select-code MODULE L1 C1 L2 C2: from line L1 column C1 up to,
        // not including, line L2 column C2 (all from 1).
        ide::CodeWindow* w = &ShowCode(Arg(a, 1));
        std::string text = w->text();
        auto offset = [&](int line, int col) {
            std::size_t pos = 0;
            for (int l = 1; l < line; ++l) {
                std::size_t nl = text.find('\n', pos);
                if (nl == std::string::npos) Fail("line " + std::to_string(line) + " is past the end");
                pos = nl + 1;
            }
            std::size_t end = text.find("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            if (col < 1 || pos + static_cast<std::size_t>(col) - 1 > end)
                Fail("column " + std::to_string(col) + " is past the end of line " + std::to_string(line));
            return static_cast<int>(pos) + col - 1;
        };
        int start = offset(Number(Arg(a, 2)), Number(Arg(a, 3)));
        int end = offset(Number(Arg(a, 4)), Number(Arg(a, 5)));
        if (end < start || end > static_cast<int>(text.size())) Fail("selection out of range");
        w->editor().setSelection(start, end - start);
    } else if (cmd == "select-lines") {
        // select-lines MODULE FIRST LAST: whole lines with their line ends.
        ide::CodeWindow* w = &ShowCode(Arg(a, 1));
        std::string text = w->text();
        int first = Number(Arg(a, 2)), last = Number(Arg(a, 3));
        std::size_t pos = 0, start = 0;
        int line = 1;
        for (; line <= last; ++line) {
            if (line == first) start = pos;
            std::size_t nl = text.find('\n', pos);
            if (nl == std::string::npos) {
                if (line < last) Fail("line " + std::to_string(last) + " is past the end");
                pos = text.size();
                break;
            }
            pos = nl + 1;
        }
        w->editor().setSelection(static_cast<int>(start), static_cast<int>(pos - start));
    } else if (cmd == "select-controls") {
        needStarted();
        ide::DesignerWindow* d = s_.ide().designer(Arg(a, 1));
        if (!d) Fail("no form named " + a[1]);
        std::vector<std::string> names(a.begin() + 2, a.end());
        for (const auto& n : names)
            if (!d->design().hasControl(n)) Fail("no control " + n + " on " + a[1]);
        d->Show();
        d->Select(names);
    } else if (cmd == "click") {
        Form& f = FindForm(Arg(a, 1));
        f.UserClick(FindControl(f, Arg(a, 2)));
    } else if (cmd == "dblclick") {
        Form& f = FindForm(Arg(a, 1));
        f.UserDblClick(FindControl(f, Arg(a, 2)));
    } else if (cmd == "type") {
        Form& f = FindForm(Arg(a, 1));
        f.UserType(FindControl(f, Arg(a, 2)), Arg(a, 3));
    } else if (cmd == "check") {
        Form& f = FindForm(Arg(a, 1));
        Control& c = FindControl(f, Arg(a, 2));
        int want = a.size() > 3 ? Number(a[3]) : 1;
        if (c.value() != want) f.UserClick(c);
    } else if (cmd == "choose") {
        Form& f = FindForm(Arg(a, 1));
        Control& c = FindControl(f, Arg(a, 2));
        const std::string item = Arg(a, 3);
        int index = -1;
        for (std::size_t i = 0; i < c.items().size(); ++i)
            if (c.items()[i] == item) index = static_cast<int>(i);
        if (index < 0) Fail("no item " + Quote(item) + " in " + a[2]);
        f.UserChoose(c, index);
    } else if (cmd == "close") {
        FindForm(Arg(a, 1)).UserClose();
    } else if (cmd == "activate") {
        needStarted();
        try {
            rt.desktop().AppActivate(Arg(a, 1));
        } catch (const BasicError&) {
            Fail("no window captioned " + Quote(a[1]));
        }
    } else if (cmd == "keys") {
        try {
            rt.SendKeys(Arg(a, 1), false);
        } catch (const BasicError&) {
            Fail("malformed key sequence " + Quote(a[1]));
        }
    } else if (cmd == "answer") {
        const std::string kind = Arg(a, 1);
        const std::string value = Arg(a, 2);
        bool cancel = a.size() == 3 && value == "cancel";
        if (kind == "msgbox") {
            user.answerMsgBox(Number(value));
        } else if (kind == "input") {
            user.answerInputBox(cancel ? std::nullopt : std::optional<std::string>(value));
        } else if (kind == "file") {
            user.answerFileDialog(cancel ? std::nullopt : std::optional<std::string>(s_.Path(value)));
        } else if (kind == "file-as-typed") {
            user.answerFileDialog(value);
        } else {
            Fail("unknown answer kind " + kind);
        }
    } else if (cmd == "advance") {
        s_.sim().clock().Advance(Number(Arg(a, 1)));
    } else if (cmd == "clipboard") {
        rt.clipboard().SetText(Arg(a, 1));
    } else if (cmd == "clear-clipboard") {
        rt.clipboard().Clear();
    } else if (cmd == "break-mode") {
        needStarted();
        s_.ide().SetBreakMode(Arg(a, 1) == "on");
    } else if (cmd == "ide-caption") {
        needStarted();
        s_.ide().mainWindow().setCaption(Arg(a, 1));
    } else if (cmd == "save-form") {
        needStarted();
        s_.ide().SaveForm(Arg(a, 1));
    } else if (cmd == "save-project") {
        needStarted();
        s_.ide().SaveProject();
    } else if (cmd == "open-window") {
        // open-window "CLASS" "CAPTION": another program's window, on top.
        auto w = std::make_unique<Form>(rt, "Other" + std::to_string(s_.others.size() + 1), Arg(a, 2), Arg(a, 1));
        w->Show();
        s_.others.push_back(std::move(w));
    } else if (cmd == "close-window") {
        for (auto& w : s_.others)
            if (w->caption() == Arg(a, 1)) w->Unload();
    } else if (cmd == "dump") {
        Dump(a);

    // ---- The mouse and the window state, for the toolbar and its tool tips.
    } else if (cmd == "pointer") {
        // pointer X Y: the mouse pointer moves to (X, Y) screen pixels.
        rt.desktop().SetCursorPos({Number(Arg(a, 1)), Number(Arg(a, 2))});
    } else if (cmd == "mouse") {
        // mouse FORM CONTROL down|move|up X Y: the left button at (X, Y)
        // twips inside the control.
        Form& f = FindForm(Arg(a, 1));
        Control& c = FindControl(f, Arg(a, 2));
        const std::string action = Arg(a, 3);
        if (action != "down" && action != "move" && action != "up") Fail("mouse needs down, move or up");
        Event event = action == "down" ? Event::MouseDown : action == "move" ? Event::MouseMove : Event::MouseUp;
        EventArgs args;
        args.button = 1;
        args.x = Number(Arg(a, 4));
        args.y = Number(Arg(a, 5));
        if (c.enabled() && c.visible()) f.Fire(c, event, args);
    } else if (cmd == "window-state") {
        // window-state FORM normal|minimized|maximized: what the user does
        // with the window's minimise, maximise and restore buttons.
        Form& f = FindForm(Arg(a, 1));
        const std::string state = Arg(a, 2);
        if (state == "normal")
            f.setWindowState(WindowState::Normal);
        else if (state == "minimized")
            f.setWindowState(WindowState::Minimized);
        else if (state == "maximized")
            f.setWindowState(WindowState::Maximized);
        else
            Fail("window-state needs normal, minimized or maximized");
    // ---- end of the mouse and window-state commands.

    } else {
        Fail("unknown command " + cmd);
    }
}

namespace {

std::string StateValue(AddIn& addin, const std::string& name, bool& known) {
    known = true;
    auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
    if (name == "PendingAction") return std::to_string(addin.PendingAction);
    if (name == "VBWindowCaption") return Quote(addin.VBWindowCaption);
    if (name == "ProjectFileName") return Quote(addin.ProjectFileName);
    if (name == "ConcatText") return Quote(addin.ConcatText);
    if (name == "TimerLoaded") return flag(addin.TimerLoaded);
    if (name == "TimerInterval")
        return addin.frmTimer && addin.frmTimer->loaded() ? std::to_string(addin.frmTimer->timerTinkerly().interval())
                                                          : std::string("unloaded");
    if (name == "IndentWidth") return std::to_string(addin.IndentWidth);
    if (name == "ToolbarState") return Quote(addin.ToolbarState);
    if (name == "ToolbarLeft") return std::to_string(addin.ToolbarLeft);
    if (name == "ToolbarTop") return std::to_string(addin.ToolbarTop);
    if (name == "ToolbarLoaded") return flag(addin.ToolbarLoaded);
    if (name == "ToolbarExtended") return flag(addin.ToolbarExtended);
    if (name == "WindowCount") return std::to_string(addin.WindowCount());
    if (name == "CMDDesignerLoaded") return flag(addin.CMDDesignerLoaded);
    if (name == "CodeFinderLoaded") return flag(addin.CodeFinderLoaded);
    if (name == "EditorLoaded") return flag(addin.EditorLoaded);
    if (name == "HelpContextIDLoaded") return flag(addin.HelpContextIDLoaded);
    if (name == "ImageClipLoaded") return flag(addin.ImageClipLoaded);
    if (name == "InputBoxLoaded") return flag(addin.InputBoxLoaded);
    if (name == "MsgBoxLoaded") return flag(addin.MsgBoxLoaded);
    FormFileEngine& files = FormFileState(addin);
    if (name == "SelectedControls") {
        std::string list = "[";
        for (std::size_t i = 0; i < files.SelectedControls.size(); ++i)
            list += (i ? "," : "") + Quote(files.SelectedControls[i].ControlName);
        return list + "]";
    }
    if (name == "CloneMode") return flag(files.CloneMode);
    if (name == "CopyMode") return flag(files.CopyMode);
    if (name == "DeleteMode") return flag(files.DeleteMode);
    if (name == "CopyMenus") return flag(files.CopyMenus);
    if (name == "KeepControls") return flag(files.KeepControls);
    known = false;
    return {};
}

} // namespace

void Runner::Dump(const std::vector<std::string>& a) {
    const std::string what = Arg(a, 1);
    auto& user = s_.sim().user();
    Runtime& rt = s_.sim().runtime();
    std::string text;
    if (what == "clipboard") {
        text = "clipboard: " + Quote(rt.clipboard().GetText()) + "\n";
    } else if (what == "code") {
        s_.Start();
        ide::CodeWindow* w = s_.ide().codeWindow(Arg(a, 2));
        if (!w) {
            try {
                text = "code " + a[2] + " (closed): " + Quote(s_.ide().workspace().code(a[2])) + "\n";
            } catch (const BasicError&) {
                Fail("no module named " + a[2]);
            }
        } else {
            Control& e = w->editor();
            text = "code " + w->moduleName() + ": " + Quote(e.text()) + "\n";
            text += "selection " + w->moduleName() + ": start " + std::to_string(e.selStart()) + " length " +
                    std::to_string(e.selLength()) + "\n";
        }
    } else if (what == "file") {
        std::string path = s_.Path(Arg(a, 2));
        FileSystem& files = s_.sim().files();
        std::string resolved = files.Resolve(path);
        if (!files.Exists(resolved) || files.IsDirectory(resolved))
            text = "file " + a[2] + ": missing\n";
        else
            text = "file " + a[2] + ": " + Quote(files.ReadAll(resolved)) + "\n";
    } else if (what == "files") {
        std::string dir = s_.Path(a.size() > 2 ? a[2] : ".");
        text = "files " + (a.size() > 2 ? a[2] : std::string(".")) + ":";
        for (const auto& n : s_.sim().files().List(dir, "*")) text += " " + n;
        text += "\n";
    } else if (what == "msgboxes" || what == "dialogs") {
        bool all = what == "dialogs";
        for (const auto& d : user.shown()) {
            if (!all && d.kind != "MsgBox") continue;
            if (d.kind == "MsgBox")
                text += "msgbox title=" + Quote(d.title) + " style=" + std::to_string(d.style) + " text=" +
                        Quote(d.text) + " answer=" + d.answer + "\n";
            else
                text += d.kind + " title=" + Quote(d.title) + " text=" + Quote(d.text) + " answer=" +
                        Quote(d.answer) + "\n";
        }
        if (text.empty()) text = what + ": none\n";
    } else if (what == "menu") {
        s_.Start();
        text = "menu:\n" + s_.ide().addInMenu().dump();
    } else if (what == "windows") {
        bool all = a.size() > 2 && a[2] == "all";
        text = "windows:\n";
        for (Window* w : rt.desktop().windows()) {
            if (!all && !w->visible()) continue;
            PixelRect r = rt.desktop().pixelRect(*w);
            text += "  " + w->className() + " " + Quote(w->caption()) + (w->visible() ? "" : " hidden") +
                    (w->topmost() ? " topmost" : "") + (rt.desktop().active() == w ? " active" : "") + " " +
                    std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                    std::to_string(r.bottom) + "\n";
        }
    } else if (what == "form") {
        Form& f = FindForm(Arg(a, 2));
        text = "form " + f.name() + " caption=" + Quote(f.caption()) + (f.visible() ? " visible" : " hidden") +
               (f.modal() ? " modal" : "") + " " + std::to_string(f.left()) + "," + std::to_string(f.top()) + "," +
               std::to_string(f.width()) + "," + std::to_string(f.height()) + "\n";
        for (auto& c : f.controls()) {
            const std::string& shown = c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox
                                           ? c->text()
                                           : c->caption();
            text += "  " + c->displayName() + " " + KindName(c->kind()) + " " + Quote(shown) + "\n";
        }
    } else if (what == "control") {
        Form& f = FindForm(Arg(a, 2));
        Control& c = FindControl(f, Arg(a, 3));
        text = "control " + f.name() + "." + c.displayName() + " kind=" + KindName(c.kind()) +
               " caption=" + Quote(c.caption()) + " text=" + Quote(c.text()) + " value=" + std::to_string(c.value()) +
               " enabled=" + (c.enabled() ? "True" : "False") + " visible=" + (c.visible() ? "True" : "False") +
               " tag=" + Quote(c.tag()) + " geometry=" + std::to_string(c.left()) + "," + std::to_string(c.top()) +
               "," + std::to_string(c.width()) + "," + std::to_string(c.height());
        if (!c.items().empty() || c.kind() == ControlKind::ListBox || c.kind() == ControlKind::ComboBox) {
            text += " listindex=" + std::to_string(c.listIndex()) + " items=[";
            for (std::size_t i = 0; i < c.items().size(); ++i) text += (i ? "," : "") + Quote(c.items()[i]);
            text += "]";
        }
        text += "\n";
    } else if (what == "state") {
        s_.Start();
        bool known = false;
        std::string v = StateValue(s_.server().addin(), Arg(a, 2), known);
        if (!known) Fail("unknown state name " + a[2]);
        text = a[2] + " = " + v + "\n";
    } else if (what == "property") {
        s_.Start();
        ide::DesignForm* form = s_.ide().workspace().form(Arg(a, 2));
        if (!form) Fail("no form named " + a[2]);
        std::string control = Arg(a, 3) == "." ? std::string() : a[3];
        try {
            text = "property " + a[2] + "." + a[3] + "." + Arg(a, 4) + " = " + Quote(form->property(control, a[4])) + "\n";
        } catch (const BasicError& e) {
            text = "property " + a[2] + "." + a[3] + "." + a[4] + ": error " + std::to_string(e.number()) + "\n";
        }
    } else if (what == "selection") {
        s_.Start();
        ide::DesignerWindow* d = s_.ide().designer(Arg(a, 2));
        if (!d) Fail("no form named " + a[2]);
        text = "selection " + a[2] + ":";
        for (const auto& n : d->selection()) text += " " + n;
        text += "\n";
    } else if (what == "log") {
        s_.Start();
        text = "ide log:";
        for (const auto& l : s_.ide().log()) text += " [" + l + "]";
        text += "\n";
    } else {
        Fail("unknown dump " + what);
    }
    out_ << s_.Hide(text);
}

} // namespace tk::scenario
