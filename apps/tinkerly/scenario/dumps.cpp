// `dump WHAT ...`: what a scenario prints of the world.

#include "files/file_system.h"
#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/runtime.h"
#include "scenario/commands.h"
#include "scenario/escape.h"
#include "scenario/runtime_properties.h"
#include "scenario/session.h"
#include "text/basic_error.h"
#include "text/control_key.h"

namespace tk::scenario {

namespace {

std::string Flag(bool b) {
    return b ? "True" : "False";
}

// Writes six digits from the highest of the low 24 bits down, so 0x12AB0F gives "#12AB0F"; bits
// above those are never looked at.
std::string Hex(std::uint32_t rgb) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(rgb >> shift) & 0xF];
    return out;
}

// The text, and when the clipboard holds a picture the colour of its
// top-left pixel.
void Clipboard(Runner& r, const Args&) {
    tk::Clipboard& clipboard = r.session().sim().runtime().clipboard();
    std::string text = "clipboard: " + Quote(clipboard.GetText()) + "\n";
    // The picture adds a second line, and a bitmap without pixels adds none, as there is no first
    // pixel to read.
    if (clipboard.HasBitmap()) {
        tk::Clipboard::Bitmap bitmap = clipboard.GetBitmap();
        if (!bitmap.pixels.empty())
            text += "clipboard bitmap: top-left " + Hex(bitmap.pixels[0] & 0xFFFFFF) + "\n";
    }
    r.Print(text);
}

// An open code window is dumped from its editor, with the selection. A closed module has no
// selection, so only its text is printed, taken from the workspace and marked "(closed)".
void Code(Runner& r, const Args& a) {
    const std::string& module = r.Arg(a, 2);
    Session& s = r.session();
    s.Start();
    ide::CodeWindow* w = s.ide().codeWindow(module);
    // No window does not yet mean no module: the workspace lookup decides that, and its BasicError
    // is turned into a script failure that names the module.
    if (!w) {
        try {
            r.Print("code " + module + " (closed): " + Quote(s.ide().workspace().code(module)) +
                    "\n");
        } catch (const BasicError&) {
            r.Fail("no module named " + module);
        }
        return;
    }
    Control& e = w->editor();
    r.Print("code " + w->moduleName() + ": " + Quote(e.text()) + "\n" + "selection " +
            w->moduleName() + ": start " + std::to_string(e.selStart()) + " length " +
            std::to_string(e.selLength()) + "\n");
}

void File(Runner& r, const Args& a) {
    const std::string& given = r.Arg(a, 2);
    FileSystem& files = r.session().sim().files();
    // An empty result means the path leaves the run's folder. That ends the script, while a file
    // that is merely absent is an ordinary result the scenario can print.
    std::string inside = r.session().PathInside(given);
    if (inside.empty())
        r.Fail("dump file: " + given + " is outside the run's folder");
    // The checks and the read use the same resolved path. A directory is reported as missing too,
    // since it has no bytes to show.
    std::string resolved = files.Resolve(inside);
    if (!files.Exists(resolved) || files.IsDirectory(resolved))
        r.Print("file " + given + ": missing\n");
    else
        r.Print("file " + given + ": " + Quote(files.ReadAll(resolved)) + "\n");
}

void Files(Runner& r, const Args& a) {
    // The directory is optional, so this tests the size itself instead of calling Arg, which would
    // fail the script. An empty directory prints just "files .:".
    std::string given = a.size() > 2 ? a[2] : ".";
    if (r.session().PathInside(given).empty())
        r.Fail("dump files: " + given + " is outside the run's folder");
    std::string text = "files " + given + ":";
    for (const auto& n : r.session().sim().files().List(r.session().Path(given), "*"))
        text += " " + n;
    r.Print(text + "\n");
}

// Serves two rows of the table and tells them apart by the name in a[1]: "msgboxes" keeps only
// entries of kind MsgBox, "dialogs" keeps the other kinds as well.
void Boxes(Runner& r, const Args& a) {
    bool all = a[1] == "dialogs";
    std::string text;
    for (const auto& d : r.session().sim().user().shown()) {
        if (!all && d.kind != "MsgBox")
            continue;
        if (d.kind == "MsgBox")
            text += "msgbox title=" + Quote(d.title) + " style=" + std::to_string(d.style) +
                    " text=" + Quote(d.text) + " answer=" + d.answer + "\n";
        else
            text += d.kind + " title=" + Quote(d.title) + " text=" + Quote(d.text) +
                    " answer=" + Quote(d.answer) + "\n";
    }
    // Prints an explicit line such as "msgboxes: none", so that a run without boxes still shows in
    // the output.
    r.Print(text.empty() ? a[1] + ": none\n" : text);
}

void MenuTree(Runner& r, const Args&) {
    r.session().Start();
    r.Print("menu:\n" + r.session().ide().addInMenu().dump());
}

void Windows(Runner& r, const Args& a) {
    // Hidden windows are left out unless the third word is "all"; they are then marked "hidden".
    bool all = a.size() > 2 && a[2] == "all";
    Desktop& desktop = r.session().sim().runtime().desktop();
    std::string text = "windows:\n";
    for (Window* w : desktop.windows()) {
        if (!all && !w->visible())
            continue;
        // The four numbers are pixel edges: left, top, right, bottom. The form and control dumps
        // print left, top, width and height instead, so the two cannot be compared directly.
        PixelRect px = desktop.pixelRect(*w);
        text += "  " + w->className() + " " + Quote(w->caption()) +
                (w->visible() ? "" : " hidden") + (w->topmost() ? " topmost" : "") +
                (desktop.active() == w ? " active" : "") + " " + std::to_string(px.left) + "," +
                std::to_string(px.top) + "," + std::to_string(px.right) + "," +
                std::to_string(px.bottom) + "\n";
    }
    r.Print(text);
}

void FormDump(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 2));
    std::string text = "form " + f.name() + " caption=" + Quote(f.caption()) +
                       (f.visible() ? " visible" : " hidden") + (f.modal() ? " modal" : "") + " " +
                       std::to_string(f.left()) + "," + std::to_string(f.top()) + "," +
                       std::to_string(f.width()) + "," + std::to_string(f.height()) + "\n";
    for (auto& c : f.controls()) {
        // Text boxes and combo boxes are shown by their text, every other kind by its caption. The
        // control dump prints both.
        const std::string& shown =
            c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox ? c->text()
                                                                                    : c->caption();
        text += "  " + c->displayName() + " " + KindName(c->kind()) + " " + Quote(shown) + "\n";
    }
    r.Print(text);
}

void ControlDump(Runner& r, const Args& a) {
    Form& f = r.FindForm(r.Arg(a, 2));
    Control& c = r.FindControl(f, r.Arg(a, 3));
    std::string text = "control " + f.name() + "." + c.displayName() +
                       " kind=" + KindName(c.kind()) + " caption=" + Quote(c.caption()) +
                       " text=" + Quote(c.text()) + " value=" + std::to_string(c.value()) +
                       " enabled=" + Flag(c.enabled()) + " visible=" + Flag(c.visible()) +
                       " tag=" + Quote(c.tag()) + " geometry=" + std::to_string(c.left()) + "," +
                       std::to_string(c.top()) + "," + std::to_string(c.width()) + "," +
                       std::to_string(c.height());
    // List boxes and combo boxes get this part even when empty, as "items=[]", so an empty list
    // differs from a control that has none. Other kinds get it only when they hold items.
    if (!c.items().empty() || c.kind() == ControlKind::ListBox ||
        c.kind() == ControlKind::ComboBox) {
        text += " listindex=" + std::to_string(c.listIndex()) + " items=[";
        // The comma goes before each item but the first, so items a and b print as
        // items=["a","b"].
        for (std::size_t i = 0; i < c.items().size(); ++i)
            text += (i ? "," : "") + Quote(c.items()[i]);
        text += "]";
    }
    r.Print(text + "\n");
}

void State(Runner& r, const Args& a) {
    const std::string& name = r.Arg(a, 2);
    r.session().Start();
    // Names must match exactly. The first match prints and returns, so the failure below is
    // reached only when no row fits.
    for (const StateRow& row : StateNames())
        if (name == row.name)
            return r.Print(name + " = " + row.value(r.session().server().addin()) + "\n");
    r.Fail("unknown state name " + name);
}

// A run-time window's control, "." for the window: an array element that
// does not exist is the run time's error 340, a name the window does not
// have at all a script error.
Control* RuntimeControl(Runner& r, Form& form, const std::string& spec) {
    // A null pointer stands for the window itself and is passed on to RuntimeProperty as such.
    if (spec == ".")
        return nullptr;
    std::string name;
    int index = -1;
    // A spec that does not parse or carries no index goes to FindControl, which ends the script if
    // nothing matches. Only an indexed name needs the distinction made below.
    if (!ParseControlKey(spec, name, index) || index < 0)
        return &r.FindControl(form, spec);
    if (Control* c = form.find(name, index))
        return c;
    // The indexed lookup has failed by now, so a lookup by name alone tells a missing element from
    // a name the form lacks altogether.
    if (!form.find(name))
        r.Fail("no control " + spec + " on " + form.name());
    Raise(err::ControlArrayElementMissing,
          "Control array element '" + std::to_string(index) + "' doesn't exist");
}

// A designed control's property as the add-in reads it, or a property of
// a window of the run time (the add-in's own windows).
void Property(Runner& r, const Args& a) {
    const std::string& formName = r.Arg(a, 2);
    const std::string& control = r.Arg(a, 3);
    const std::string& prop = r.Arg(a, 4);
    r.session().Start();
    std::string head = "property " + formName + "." + control + "." + prop;
    // A designed form takes precedence over a loaded window of the same name. FindForm is called
    // only when there is no design, and outside the try block, so an unknown form fails the
    // script.
    ide::DesignForm* design = r.session().ide().workspace().form(formName);
    Form* window = design ? nullptr : &r.FindForm(formName);
    // A BasicError while reading the property is a result in its own right: its number is printed
    // after the same heading and the scenario goes on.
    try {
        // The design side names the form itself with an empty string, so "." is translated here;
        // RuntimeControl does the same for windows with a null pointer.
        std::string value =
            design ? design->property(control == "." ? std::string() : control, prop)
                   : RuntimeProperty(*window, RuntimeControl(r, *window, control), prop);
        r.Print(head + " = " + Quote(value) + "\n");
    } catch (const BasicError& e) {
        r.Print(head + ": error " + std::to_string(e.number()) + "\n");
    }
}

void Selection(Runner& r, const Args& a) {
    const std::string& form = r.Arg(a, 2);
    r.session().Start();
    // The selection belongs to the designer window, so without one there is nothing to ask and the
    // script fails. A designer with nothing selected prints only the heading.
    ide::DesignerWindow* d = r.session().ide().designer(form);
    if (!d)
        r.Fail("no form named " + form);
    std::string text = "selection " + form + ":";
    for (const auto& n : d->selection())
        text += " " + n;
    r.Print(text + "\n");
}

void Log(Runner& r, const Args&) {
    r.session().Start();
    // Each entry is put in brackets because entries share one line and may contain spaces; an
    // empty log prints the heading alone.
    std::string text = "ide log:";
    for (const auto& l : r.session().ide().log())
        text += " [" + l + "]";
    r.Print(text + "\n");
}

} // namespace

// Each function here receives the whole line, with "dump" at index 0 and the row's name at 1,
// which is why their own arguments start at index 2. The table is built on the first call and then
// shared, so the returned reference stays valid.
const std::vector<CommandRow>& Dumps() {
    static const std::vector<CommandRow> rows = {
        {"clipboard", "", Clipboard},
        {"code", "MODULE", Code},
        {"file", "PATH", File},
        {"files", "[DIR]", Files},
        {"msgboxes", "", Boxes},
        {"dialogs", "", Boxes},
        {"menu", "", MenuTree},
        {"windows", "[all]", Windows},
        {"form", "FORM", FormDump},
        {"control", "FORM CONTROL", ControlDump},
        {"property", "FORM CONTROL PROP", Property},
        {"selection", "FORM", Selection},
        {"state", "NAME", State},
        {"log", "", Log},
    };
    return rows;
}

} // namespace tk::scenario
