/*
 * Builds the IDE's own windows as forms of the run time and ties their controls to the Ide object.
 * Each Declare adds the controls and hooks their events; the handlers mostly pass the request on
 * to Ide, which holds the project and the settings. In the other direction the Refresh and Rebuild
 * methods ask Ide for its present state and fill the lists and menus anew, and do nothing while
 * the window is not loaded. Code windows keep their own undo history and trail of caret positions,
 * and designers their own selection.
 */
#include "ide/ide_windows.h"

#include <algorithm>
#include <cstdlib>

#include "ide/ide.h"
#include "ide/workspace.h"
#include "platform/runtime.h"
#include "text/strings.h"

namespace tk::ide {

IdeWindow::IdeWindow(Ide& ide, std::string name, std::string caption, std::string className)
    : Form(ide.runtime(), std::move(name), std::move(caption), std::move(className)), ide_(ide) {}

// The strokes are not interpreted here; the IDE gets them together with the window they reached.
void IdeWindow::OnKeys(const std::vector<KeyStroke>& strokes) {
    ide_.HandleKeys(*this, strokes);
}

// ---- main window

MainWindow::MainWindow(Ide& ide)
    : IdeWindow(ide, "IDEMain", "Microsoft Visual Basic [design]", "wndclass_desked_gsk") {}

void MainWindow::Declare() {
    move(0, 0, ide_.runtime().screenWidth(), kHeight);
    auto menu = [this](const char* name, const char* caption, const char* parent,
                       const char* shortcut = "") {
        ControlDecl d = Decl(name, ControlKind::Menu, caption);
        d.container = parent;
        d.shortcut = shortcut;
        add(d);
    };
    // An empty parent puts a menu on the bar itself; the others name their parent, which is
    // declared before them.
    menu("mnuFile", "&File", "");
    menu("mnuFileOpen", "&Open Project...", "mnuFile", "^O");
    menu("mnuFileSave", "Sa&ve Project", "mnuFile");
    menu("mnuFileRecentSep", "-", "mnuFile");
    menu("mnuFileExit", "E&xit", "mnuFile");
    menu("mnuEdit", "&Edit", "");
    menu("mnuEditUndo", "&Undo", "mnuEdit", "^Z");
    menu("mnuEditRedo", "&Redo", "mnuEdit", "^Y");
    menu("mnuEditCut", "Cu&t", "mnuEdit", "^X");
    menu("mnuEditCopy", "&Copy", "mnuEdit", "^C");
    menu("mnuEditPaste", "&Paste", "mnuEdit", "^V");
    menu("mnuView", "&View", "");
    menu("mnuViewDebug", "&Debug Window", "mnuView", "^G");
    menu("mnuViewProject", "&Project", "mnuView");
    menu("mnuViewProperties", "P&roperties", "mnuView", "{F4}");
    menu("mnuViewToolbox", "Toolbo&x", "mnuView");
    menu("mnuViewMinimised", "&Minimised Windows", "mnuView");
    menu("mnuTools", "&Tools", "");
    menu("mnuToolsOptions", "&Options...", "mnuTools");
    menu("mnuAddIns", "&Add-Ins", "");
    menu("mnuAddInManager", "&Add-In Manager...", "mnuAddIns");
    on("mnuFileOpen", Event::Click, [this](Control&, EventArgs&) { ide_.AskOpenProject(); });
    on("mnuFileSave", Event::Click, [this](Control&, EventArgs&) { ide_.SaveProject(); });
    on("mnuFileExit", Event::Click, [this](Control&, EventArgs&) { ide_.Exit(); });
    on("mnuEditUndo", Event::Click, [this](Control&, EventArgs&) { ide_.EditUndo(); });
    on("mnuEditRedo", Event::Click, [this](Control&, EventArgs&) { ide_.EditRedo(); });
    on("mnuEditCopy", Event::Click, [this](Control&, EventArgs&) { ide_.EditCopy(); });
    on("mnuEditCut", Event::Click, [this](Control&, EventArgs&) { ide_.EditCut(); });
    on("mnuEditPaste", Event::Click, [this](Control&, EventArgs&) { ide_.EditPaste(); });
    on("mnuViewDebug", Event::Click, [this](Control&, EventArgs&) { ide_.ShowDebugWindow(); });
    on("mnuViewToolbox", Event::Click, [this](Control&, EventArgs&) { ide_.ShowToolbox(); });
    on("mnuViewMinimised", Event::Click,
       [this](Control&, EventArgs&) { ide_.RestoreMinimisedWindows(); });
    on("mnuViewProject", Event::Click, [this](Control&, EventArgs&) { ide_.ShowProjectWindow(); });
    on("mnuViewProperties", Event::Click,
       [this](Control&, EventArgs&) { ide_.ShowPropertiesWindow(); });
    // The toolbar under the menu bar, in groups with a gap between them.
    static const struct {
        const char* name;
        const char* tip;
        bool groupEnds;
    } buttons[] = {{"tbOpenProject", "Open Project", false},
                   {"tbSaveProject", "Save Project", true},
                   {"tbAddForm", "Add Form", false},
                   {"tbAddModule", "Add Module", true},
                   {"tbAddInManager", "Add-In Manager", true}};
    // A button is 360 wide and a group's last one leaves 120 more, so the five start at 60, 420,
    // 900, 1260 and 1740.
    int left = 60;
    for (const auto& b : buttons) {
        ControlDecl d = Decl(b.name, ControlKind::CommandButton, b.tip, left, 60, 360, 360);
        d.tag = b.tip;
        add(d);
        left += b.groupEnds ? 480 : 360;
    }
    on("tbOpenProject", Event::Click, [this](Control&, EventArgs&) { ide_.AskOpenProject(); });
    on("tbSaveProject", Event::Click, [this](Control&, EventArgs&) { ide_.SaveProject(); });
    on("tbAddForm", Event::Click, [this](Control&, EventArgs&) { ide_.AddFileAsked(true); });
    on("tbAddModule", Event::Click, [this](Control&, EventArgs&) { ide_.AddFileAsked(false); });
    on("tbAddInManager", Event::Click,
       [this](Control&, EventArgs&) { ide_.addIns().ShowWindow(); });
    on("mnuToolsOptions", Event::Click, [this](Control&, EventArgs&) { ide_.ShowOptions(); });
    on("mnuAddInManager", Event::Click,
       [this](Control&, EventArgs&) { ide_.addIns().ShowWindow(); });
    // No control of this name need exist yet: handlers go by name, so they serve the lines that
    // later rebuilds add. The index tells the lines apart.
    on("mnuAddInLine", Event::Click,
       [this](Control& c, EventArgs&) { ide_.ChooseAddInLine(c.index()); });
    on("mnuFileRecent", Event::Click,
       [this](Control& c, EventArgs&) { ide_.OpenRecentProject(c.index()); });
    RebuildAddInMenus();
    RebuildRecentMenu();
}

// Takes out the recent lines and Exit, then adds them again from the IDE's list. Exit has to go
// too because added controls land at the end, and the recent lines must stand above it. Its Click
// handler, hooked by name in Declare, is not hooked again.
void MainWindow::RebuildRecentMenu() {
    if (!loaded())
        return;
    // Gathered first and removed afterwards, as removing a control changes the list being walked.
    std::vector<Control*> old;
    for (auto& c : controls())
        if (c->name() == "mnuFileRecent" || c->name() == "mnuFileExit")
            old.push_back(c.get());
    for (Control* c : old)
        remove(*c);
    const auto& recent = ide_.recentProjects();
    ctl("mnuFileRecentSep").setVisible(!recent.empty());
    // Between the separator and Exit, which goes in again after them.
    for (std::size_t i = 0; i < recent.size(); ++i) {
        // The caption counts from 1 and the index from 0: the latest project shows as "&1 path"
        // and its click passes 0 to OpenRecentProject.
        ControlDecl d =
            Decl("mnuFileRecent", ControlKind::Menu, "&" + std::to_string(i + 1) + " " + recent[i]);
        d.index = static_cast<int>(i);
        d.container = "mnuFile";
        add(d);
    }
    ControlDecl exit = Decl("mnuFileExit", ControlKind::Menu, "E&xit");
    exit.container = "mnuFile";
    add(exit);
}

// Brings the Add-Ins menu's controls into line with the add-in menu tree. It flattens the tree
// into a list of wanted controls, compares that with the controls already there, and then either
// appends the missing tail or removes them all and starts again.
void MainWindow::RebuildAddInMenus() {
    if (!loaded())
        return;
    // The menu controls as the tree wants them, in order.
    struct Wanted {
        bool sub;
        const std::string* caption;
        int index, container; // container: the position of its submenu here
    };
    std::vector<Wanted> wanted;
    wanted.reserve(ide_.addInMenu().items().entries().size() * 8);
    int sub = 0;
    int line = 0;
    for (const auto& e : ide_.addInMenu().items().entries()) {
        // Entries of the root that are not submenus get no control here.
        if (!e.submenu)
            continue;
        int at = static_cast<int>(wanted.size());
        wanted.push_back({true, &e.submenu->caption(), sub++, -1});
        for (const auto& l : e.submenu->items().entries())
            if (l.line)
                wanted.push_back({false, &l.line->caption(), line++, at});
    }
    // An add-in builds its menus a line at a time: when the controls there
    // are the first of those wanted and the last of the form, only the new
    // ones are added, which keeps a long menu from costing its square.
    auto isMenu = [](const Control& c) {
        return c.name() == "mnuAddInSub" || c.name() == "mnuAddInLine";
    };
    std::vector<Control*> have;
    // Turns false when some other control follows a menu control; appending would then put new
    // lines after that one.
    bool trailing = true;
    for (auto& c : controls()) {
        if (isMenu(*c))
            have.push_back(c.get());
        else if (!have.empty())
            trailing = false;
    }
    bool prefix = trailing && have.size() <= wanted.size();
    Control* addIns = have.empty() ? nullptr : find("mnuAddIns");
    // Stops at the first difference, such as a changed caption. A line's container always has a
    // smaller position than the line, so have[w.container] has already been checked.
    for (std::size_t i = 0; prefix && i < have.size(); ++i) {
        const Wanted& w = wanted[i];
        const Control& c = *have[i];
        prefix = c.name() == (w.sub ? "mnuAddInSub" : "mnuAddInLine") &&
                 c.caption() == *w.caption && c.index() == w.index &&
                 c.container() == (w.sub ? addIns : have[static_cast<std::size_t>(w.container)]);
    }
    if (!prefix) {
        // The pointers in have die with the controls, so it is emptied as well, and the loop below
        // then adds everything from position 0.
        removeWhere(isMenu);
        have.clear();
    }
    for (std::size_t i = have.size(); i < wanted.size(); ++i) {
        const Wanted& w = wanted[i];
        ControlDecl d = Decl(w.sub ? "mnuAddInSub" : "mnuAddInLine", ControlKind::Menu, *w.caption);
        d.index = w.index;
        if (w.sub)
            d.container = "mnuAddIns";
        Control& c = add(d);
        // All submenus share one name, so a line's container is set by pointer, not by name.
        if (!w.sub)
            c.setContainer(have[static_cast<std::size_t>(w.container)]);
        // Keeps have in step with wanted, so that later lines find their submenu at the same
        // position.
        have.push_back(&c);
    }
}

// Closing the main window means leaving the IDE, so it takes the same path as File > Exit and does
// not unload here.
void MainWindow::RequestClose() {
    ide_.Exit();
}

// ---- code windows

CodeWindow::CodeWindow(Ide& ide, std::string moduleName, std::string caption)
    : IdeWindow(ide, "Code_" + moduleName, std::move(caption), "VBCodeWin"),
      moduleName_(std::move(moduleName)) {}

void CodeWindow::Declare() {
    ControlDecl d = Decl("txtCode", ControlKind::TextBox, "", 0, 0, width(), height());
    d.multiLine = true;
    add(d);
    history_.Reset("");
    on("txtCode", Event::Change,
       [this](Control& c, EventArgs&) { history_.Record(c.text(), runtime().actionSerial()); });
    // Keys pressed in the window itself; sent keystrokes come through the IDE.
    on("txtCode", Event::KeyDown, [this](Control&, EventArgs& e) {
        // In VB's shift mask 2 is Ctrl alone; Ctrl+Shift gives 3 and is let through.
        if (e.shift != 2)
            return;
        if (e.keyAscii == 'Z')
            Undo();
        if (e.keyAscii == 'Y')
            Redo();
    });
}

// Makes the text the window's new starting point. The history is reset after the text is set, so
// loading is not a step that Undo could take back, and the old caret positions go because they are
// offsets into the former text.
void CodeWindow::LoadText(const std::string& text) {
    setText(text);
    history_.Reset(editor().text());
    positions_.clear();
    caret_ = editor().selStart();
}

// An empty result means there is no step to take, and the editor stays as it is. The text goes in
// before the selection, whose offsets belong to the restored text.
void CodeWindow::show(const std::optional<TextHistory::Restored>& r) {
    if (!r)
        return;
    editor().setText(r->text); // its Change records nothing: the history shows it already
    editor().setSelection(r->selStart, r->selLength);
}

void CodeWindow::Undo() {
    if (loaded())
        show(history_.Undo(editor().text()));
}
void CodeWindow::Redo() {
    if (loaded())
        show(history_.Redo(editor().text()));
}

namespace {

// A move counts as far from 11 lines on; exactly 10 does not.
constexpr int kFarLines = 10;
constexpr std::size_t kMostPositions = 50;

int LineOf(const std::string& text, int pos) {
    return static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
}

// Where the procedure holding `pos` starts; 0 in the declarations.
std::size_t ProcedureStart(const std::string& text, int pos) {
    // Walks the lines that start before pos and remembers the last procedure heading. End Sub is
    // not looked for, so blank lines after a procedure still count as part of it.
    std::size_t found = 0, line = 0;
    while (line < static_cast<std::size_t>(pos) && line < text.size()) {
        std::size_t end = text.find('\n', line);
        std::string head = UCase(Trim(text.substr(line, std::min(end, text.size()) - line)));
        // The words come off in this order, so "Private Static Sub Foo()" loses both and is seen
        // as "SUB FOO()".
        for (const char* scope : {"PRIVATE ", "PUBLIC ", "STATIC "})
            if (StartsWith(head, scope))
                head = Trim(head.substr(std::string(scope).size()));
        if (StartsWith(head, "SUB ") || StartsWith(head, "FUNCTION ") ||
            StartsWith(head, "PROPERTY "))
            found = line;
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return found;
}

} // namespace

// Compares the caret with where it was last noted and, after a far move, keeps the place it left
// for JumpBack. Small moves only update caret_, so typing or stepping through a few lines leaves
// no trail.
void CodeWindow::NoteCaret() {
    if (!loaded() || jumping_)
        return;
    const std::string& text = editor().text();
    // Both offsets are clamped because the text may have become shorter since the caret was last
    // noted.
    int now = std::min(editor().selStart(), static_cast<int>(text.size()));
    int before = std::min(caret_, static_cast<int>(text.size()));
    if (now == before)
        return;
    bool far = std::abs(LineOf(text, now) - LineOf(text, before)) > kFarLines ||
               ProcedureStart(text, now) != ProcedureStart(text, before);
    if (far) {
        // The oldest place is dropped once there are more than fifty.
        positions_.push_back(before);
        if (positions_.size() > kMostPositions)
            positions_.erase(positions_.begin());
    }
    caret_ = now;
}

// Takes the latest kept place off the trail and puts the caret there; false when the trail is
// empty.
bool CodeWindow::JumpBack() {
    if (!loaded() || positions_.empty())
        return false;
    int to = std::min(positions_.back(), static_cast<int>(editor().text().size()));
    positions_.pop_back();
    // While this is set NoteCaret ignores the move; otherwise a jump back could itself be kept as
    // a place to return to.
    jumping_ = true;
    editor().setSelection(to, 0);
    jumping_ = false;
    // Noted by hand, as NoteCaret was held off, so that the next move is measured from here.
    caret_ = to;
    return true;
}

void CodeWindow::RequestClose() {
    // The text must reach the project model before the unload, while the editor still holds it.
    ide_.SyncCode();
    Unload(UnloadMode::FormControlMenu);
}

void CodeWindow::OnResize() {
    // A resize when there is no text box is let pass.
    if (Control* c = find("txtCode"))
        c->move(0, 0, width(), height());
}

// ---- designers

DesignerWindow::DesignerWindow(Ide& ide, DesignForm& form)
    : IdeWindow(ide, "Designer_" + form.name(), form.caption(), "ThunderForm"), design_(form) {}

void DesignerWindow::Select(const std::vector<std::string>& names) {
    selection_.clear();
    for (const auto& n : names)
        AddToSelection(n);
}

// Names are compared without case: adding "COMMAND1" after "Command1" changes nothing and reports
// nothing. Otherwise the name goes last and the IDE is told.
void DesignerWindow::AddToSelection(const std::string& name) {
    for (const auto& n : selection_)
        if (EqualsNoCase(n, name))
            return;
    selection_.push_back(name);
    ide_.SelectionChanged(*this);
}

void DesignerWindow::RequestClose() {
    selection_.clear();
    Unload(UnloadMode::FormControlMenu);
}

void DesignerWindow::ClearSelection() {
    selection_.clear();
    ide_.SelectionChanged(*this);
}

// ---- project, toolbox, properties, debug

ProjectWindow::ProjectWindow(Ide& ide) : IdeWindow(ide, "IDEProject", "Project", "PROJECT") {}

void ProjectWindow::Declare() {
    add(Decl("lstFiles", ControlKind::ListBox, "", 0, 0, width(), height()));
    // The line's position is passed as the item's number, so the list must keep the order of
    // ProjectItems.
    on("lstFiles", Event::DblClick,
       [this](Control& c, EventArgs&) { ide_.OpenProjectItem(c.listIndex()); });
    // Enter opens the chosen line too, for those at the keyboard.
    on("lstFiles", Event::KeyPress, [this](Control& c, EventArgs& e) {
        if (e.keyAscii != 13)
            return;
        // A zero here swallows the key, as in VB.
        e.keyAscii = 0;
        ide_.OpenProjectItem(c.listIndex());
    });
    Refresh();
}

void ProjectWindow::Refresh() {
    if (!loaded())
        return;
    Control& list = ctl("lstFiles");
    list.ClearItems();
    for (const auto& item : ide_.ProjectItems())
        list.AddItem(item);
    setCaption("Project - " + ide_.ProjectTitle());
}

ToolboxWindow::ToolboxWindow(Ide& ide) : IdeWindow(ide, "IDEToolbox", "Toolbox", "ToolsPalette") {}

void ToolboxWindow::Declare() {
    static const char* tools[] = {"Pointer",  "PictureBox",    "Label",    "TextBox",
                                  "Frame",    "CommandButton", "CheckBox", "OptionButton",
                                  "ComboBox", "ListBox",       "Timer",    "Shape"};
    int i = 0;
    for (const char* t : tools) {
        // Two columns filled row by row: CommandButton, number 5, lands at 420, 840. All share one
        // name and are told apart by index.
        ControlDecl d =
            Decl("tool", ControlKind::CommandButton, t, (i % 2) * 420, (i / 2) * 420, 420, 420);
        d.index = i;
        d.tag = t;
        add(d);
        ++i;
    }
}

PropertiesWindow::PropertiesWindow(Ide& ide)
    : IdeWindow(ide, "IDEProperties", "Properties", "wndclass_pbrs") {}

void PropertiesWindow::Declare() {
    add(Decl("lstProperties", ControlKind::ListBox, "", 0, 0, width(), height()));
    Refresh();
}

void PropertiesWindow::Refresh() {
    if (!loaded())
        return;
    std::string title;
    // This call also fills in the title, so it comes before the caption is set.
    std::vector<std::string> lines = ide_.PropertyLines(title);
    Control& list = ctl("lstProperties");
    list.ClearItems();
    for (const auto& l : lines)
        list.AddItem(l);
    setCaption(title.empty() ? "Properties" : "Properties - " + title);
}

DebugWindow::DebugWindow(Ide& ide) : IdeWindow(ide, "IDEDebug", "Debug Window", "OEBDebug") {}

// Only an empty text box over the whole window; no events are hooked here.
void DebugWindow::Declare() {
    ControlDecl d = Decl("txtDebug", ControlKind::TextBox, "", 0, 0, width(), height());
    d.multiLine = true;
    add(d);
}

} // namespace tk::ide
