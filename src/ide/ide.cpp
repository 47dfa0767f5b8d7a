/*
 * Ties the parts of the IDE together: the workspace with the project's contents, the tool windows,
 * the code windows and designers, and the add-ins. Opening a project swaps the workspace and
 * builds its designers anew, while code windows are made when first shown. Text typed in a code
 * window reaches the workspace through SyncCode, which therefore runs before saving and before
 * comparing with the disk. Observers track the last used document, which the edit commands and
 * add-ins act on. Design changes are kept as whole-form snapshots for undo, and file watches bring
 * in changes made by other programs.
 */
#include "ide/ide.h"

#include "files/file_system.h"
#include "files/path.h"
#include "files/profile.h"
#include "ide/addin_manager.h"
#include "ide/host_objects.h"
#include "ide/options_window.h"
#include "ide/workspace.h"
#include "platform/common_dialog.h"
#include "platform/keys.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::ide {

namespace {

// Where the first designer and code window open, below the main window and
// right of the toolbox, and how far each next one is moved.
constexpr int kFirstDocumentLeft = 1500;
constexpr int kFirstDocumentTop = 1800;
constexpr int kCascadeStep = 360;

} // namespace

// Follows activation so the IDE knows which code window or designer the
// user worked in last.
struct Ide::ActiveWatch : DesktopObserver {
    explicit ActiveWatch(Ide& ide) : ide(ide) {}
    void ActiveChanged(Window* w) override { ide.NoteActivated(w); }
    void WindowClosed(Window& w) override {
        // A closed window must not remain as the last document or designer, since both are plain
        // pointers that later commands follow.
        if (ide.lastDocument_ == &w)
            ide.lastDocument_ = nullptr;
        if (ide.lastDesigner_ == &w)
            ide.lastDesigner_ = nullptr;
    }
    Ide& ide;
};

// Tells each code window when its caret moves, for Previous Position.
struct Ide::CaretWatch : RuntimeObserver {
    void ControlChanged(Control& c) override {
        // The cast filters out controls on other forms, and the name check leaves only the code
        // editor itself.
        if (auto* w = dynamic_cast<CodeWindow*>(&c.form()); w && c.name() == "txtCode")
            w->NoteCaret();
    }
};

Ide::Ide(Runtime& runtime, IdeOptions options)
    : runtime_(runtime), options_(std::move(options)), workspace_(NewWorkspace(runtime.files())),
      hostProject_(std::make_unique<HostProject>(*this)),
      main_(std::make_unique<MainWindow>(*this)), project_(std::make_unique<ProjectWindow>(*this)),
      toolbox_(std::make_unique<ToolboxWindow>(*this)),
      properties_(std::make_unique<PropertiesWindow>(*this)),
      debug_(std::make_unique<DebugWindow>(*this)), watch_(std::make_unique<ActiveWatch>(*this)) {
    runtime_.desktop().addObserver(watch_.get());
    caretWatch_ = std::make_unique<CaretWatch>();
    runtime_.addObserver(caretWatch_.get());
    // The first workspace needs the design-change hook too; OpenProject attaches it again to each
    // one that replaces it.
    attachWorkspace();
    settings_ = LoadIdeSettings(runtime_.files(), vbIniPath());
    if (options_.keepRecentProjects)
        recent_ = LoadRecentProjects(runtime_.files(), vbIniPath());
    runtime_.setCodePage(settings_.codePage);
    // Set before the add-in manager is made, so menu entries added from then on reach the main
    // window, which already exists.
    addInMenu_.setOnChange([this] { main_->RebuildAddInMenus(); });
    addIns_ =
        std::make_unique<AddInManager>(runtime_, *this, JoinPath(options_.windowsDir, "VB.INI"));
}

// Takes the IDE apart in order: the observers' and watchers' callbacks lead back into this object,
// so they are removed here before the members go. The add-ins are released while the menu callback
// is still set.
Ide::~Ide() {
    runtime_.removeObserver(caretWatch_.get());
    optionsWindow_.reset();
    unwatchProjectFiles();
    workspace_->setBeforeDesignChange(nullptr);
    addIns_.reset();
    runtime_.desktop().removeObserver(watch_.get());
    addInMenu_.setOnChange(nullptr);
}

std::string Ide::vbIniPath() const {
    return JoinPath(options_.windowsDir, "VB.INI");
}

void Ide::OpenRecentProject(int index) {
    if (index < 0 || index >= static_cast<int>(recent_.size()))
        return;
    // A copy, because OpenProject erases and inserts in recent_ and a reference into the list
    // would not survive that.
    std::string path = recent_[static_cast<std::size_t>(index)];
    if (!askToSave())
        return;
    try {
        OpenProject(path);
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
    }
}

void Ide::ShowOptions() {
    Record("Tools Options");
    // An options window that is still open is brought forward; one that was closed is replaced by
    // a new object below.
    if (optionsWindow_ && optionsWindow_->loaded()) {
        runtime_.desktop().Activate(*optionsWindow_);
        return;
    }
    optionsWindow_ = std::make_unique<OptionsWindow>(*this);
    optionsWindow_->Show(true);
}

// Writes the file first and takes over the new settings only when that worked. On failure the user
// sees a message, the old settings stay in force, and false tells the caller so.
bool Ide::ApplySettings(const IdeSettings& s) {
    try {
        SaveIdeSettings(runtime_.files(), vbIniPath(), s);
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox("The options could not be saved in " + vbIniPath() + ": " +
                                      e.description(),
                                  mb::Critical, "Microsoft Visual Basic");
        return false;
    }
    settings_ = s;
    runtime_.setCodePage(s.codePage);
    // Windows that are not loaded are skipped; ShowCodeWindow applies the current settings when it
    // loads them again.
    for (auto& w : codeWindows_)
        if (w->loaded())
            applyEditorSettings(*w);
    return true;
}

void Ide::applyEditorSettings(CodeWindow& w) {
    FontChoice& f = w.editor().font();
    f.name = settings_.fontName;
    f.size = settings_.fontSize;
    f.bold = false;
    // The font was changed through a reference, so the window is told here that its editor
    // changed.
    w.ControlChanged(w.editor());
}

std::vector<host::Option> Ide::addInOptions() const {
    std::vector<host::Option> all;
    for (const auto& [owner, options] : addInOptions_)
        all.insert(all.end(), options.begin(), options.end());
    return all;
}

void Ide::AddOptions(const std::string& owner, std::vector<host::Option> options) {
    // Dropping the owner's earlier options first means a second call replaces them instead of
    // listing them twice. The owner then moves to the end of the list.
    RemoveOptions(owner);
    addInOptions_.emplace_back(owner, std::move(options));
}

void Ide::RemoveOptions(const std::string& owner) {
    std::erase_if(addInOptions_, [&](const auto& o) { return o.first == owner; });
}

// The height of a title bar in twips, the unit of the window positions here: 20 pixels at 15 twips
// each give 300.
int Ide::captionAllowance() const {
    const Desktop& d = runtime_.desktop();
    return d.captionHeightPixels() * d.twipsPerPixelY();
}

void Ide::Start() {
    // Below the main window and each other, so every title bar stays in
    // sight whichever window comes forward.
    const int sw = runtime_.screenWidth(), sh = runtime_.screenHeight();
    const int below = std::max(1200, MainWindow::kHeight + captionAllowance());
    toolbox_->move(0, below, 900, 4800);
    project_->move(sw - 4200, below, 4200, 3000);
    // With below at 1200 and a title bar of 300, the project window's 3000 puts this at 4500. On a
    // screen 9000 high the properties window then gets 9000 - 4500 - 600 = 3900, within its limits
    // of 1500 and 5400.
    const int propertiesTop = std::max(4320, below + 3000 + captionAllowance());
    properties_->move(sw - 4200, propertiesTop, 4200,
                      std::max(1500, std::min(5400, sh - propertiesTop - 600)));
    // On that same screen the debug window goes to 9000 - 2400 - 300 = 6300; the outer max keeps
    // it from sliding up over the main window on a low screen.
    debug_->move(1000, std::max(below, std::min(8400, sh - 2400 - captionAllowance())), 9600, 2400);
    main_->Show();
    toolbox_->Show();
    project_->Show();
    properties_->Show();
    rebuildWindows();
    // Shown a second time because rebuildWindows may have shown a designer since.
    main_->Show();
}

bool Ide::projectSaved() const {
    return !workspace_->projectPath().empty();
}

std::string Ide::ProjectTitle() const {
    return workspace_->title();
}

// One line per workspace item in the workspace's order, which is the order OpenProjectItem counts
// in.
std::vector<std::string> Ide::ProjectItems() const {
    std::vector<std::string> lines;
    for (const auto& item : workspace_->items())
        lines.push_back(FileNameOf(item.path) + "  " + item.name);
    return lines;
}

void Ide::attachWorkspace() {
    workspace_->setBeforeDesignChange(
        [this](const std::string& form) { beforeDesignChange(form); });
}

// Replaces the whole project. The new workspace is loaded completely before the old one is
// touched, so a project that fails to load leaves everything as it was. After that the order
// matters: windows, watches and hook are detached from the old workspace before it is destroyed,
// then set up for the new one.
void Ide::OpenProject(const std::string& path) {
    std::unique_ptr<Workspace> ws =
        OpenWorkspace(runtime_.files(), path); // raises, nothing changed
    closeDocuments();                          // before their forms go
    unwatchProjectFiles();
    workspace_->setBeforeDesignChange(nullptr);
    workspace_ = std::move(ws);
    attachWorkspace();
    // The undo snapshots belong to the old project's forms. ReopenProject moves them out
    // beforehand when it wants to keep them.
    formHistory_.clear();
    watchProjectFiles();
    if (options_.keepRecentProjects) {
        // The latest first, each project once.
        std::string opened = runtime_.files().Resolve(workspace_->projectPath());
        std::erase(recent_, opened);
        recent_.insert(recent_.begin(), opened);
        if (recent_.size() > kRecentProjects)
            recent_.resize(kRecentProjects);
        // The list is a convenience: failing to write it does not stop the project from opening.
        ResumeNext([&] { SaveRecentProjects(runtime_.files(), vbIniPath(), recent_); });
        main_->RebuildRecentMenu();
    }
    runtime_.setCurrentDirectory(DirectoryOf(runtime_.files().Resolve(workspace_->projectPath())));
    // A project brings its windows back, whatever was closed before.
    if (!project_->visible())
        project_->Show();
    if (!properties_->visible())
        properties_->Show();
    rebuildWindows();
}

// Unloads all code windows and designers and then destroys them. It must run while their workspace
// still exists, because the designers refer to its forms. Text not yet passed on by SyncCode is
// not collected here.
void Ide::closeDocuments() {
    lastDocument_ = nullptr;
    lastDesigner_ = nullptr;
    hostProject_->Forget();
    for (auto& w : codeWindows_)
        w->Unload();
    for (auto& d : designers_)
        d->Unload();
    // Cleared again, since unloading one window can activate another, and NoteActivated would then
    // record a window about to be destroyed.
    lastDocument_ = nullptr;
    lastDesigner_ = nullptr;
    codeWindows_.clear();
    designers_.clear();
}

// Makes a designer for each form in the project but shows only the first; the others wait until
// ShowDesigner. The offset grows only for forms that get a designer, so the first three open at 0,
// 360 and 720 from the starting place.
void Ide::rebuildWindows() {
    closeDocuments();
    int offset = 0;
    bool first = true;
    for (const auto& item : workspace_->items()) {
        if (item.kind != ItemKind::Form)
            continue;
        DesignForm* form = workspace_->form(item.name);
        if (!form)
            continue;
        auto d = std::make_unique<DesignerWindow>(*this, *form);
        d->move(kFirstDocumentLeft + offset, kFirstDocumentTop + offset, form->width() + 120,
                form->height() + 400);
        offset += kCascadeStep;
        if (first) {
            d->Show();
            first = false;
        }
        designers_.push_back(std::move(d));
    }
    project_->Refresh();
    properties_->Refresh();
    updateCaption();
}

void Ide::updateCaption() {
    main_->setCaption(workspace_->title() + " - Microsoft Visual Basic " +
                      (breakMode_ ? "[break]" : "[design]"));
}

void Ide::SetBreakMode(bool on) {
    breakMode_ = on;
    updateCaption();
}

CodeWindow* Ide::codeWindow(const std::string& moduleName) {
    for (auto& w : codeWindows_)
        if (EqualsNoCase(w->moduleName(), moduleName))
            return w.get();
    return nullptr;
}

DesignerWindow* Ide::designer(const std::string& formName) {
    for (auto& d : designers_)
        if (EqualsNoCase(d->design().name(), formName))
            return d.get();
    return nullptr;
}

// Handles three cases: a module without a window gets one, a window that was closed is loaded
// again with the workspace's text, and an open one is only shown, keeping its text and edits.
CodeWindow& Ide::ShowCodeWindow(const std::string& moduleName) {
    CodeWindow* w = codeWindow(moduleName);
    if (!w) {
        // Fetched before the window is made, so an unknown name leaves no empty window behind.
        std::string text = workspace_->code(moduleName); // raises for an unknown module
        std::string name = moduleName;
        // The caller may write the name in any case; the window takes the project's own spelling
        // for its title and module name.
        for (const auto& item : workspace_->items())
            if (EqualsNoCase(item.name, moduleName))
                name = item.name;
        auto created = std::make_unique<CodeWindow>(*this, name, name + " - Code");
        int n = static_cast<int>(codeWindows_.size());
        const int top = std::max(1500, MainWindow::kHeight + captionAllowance());
        // The cascade starts over after eight windows: the eighth is moved by 7 * 360 = 2520 and
        // the ninth is back at the first place.
        created->move(1200 + kCascadeStep * (n % 8), top + kCascadeStep * (n % 8), 9000, 6000);
        w = created.get();
        codeWindows_.push_back(std::move(created));
        w->Load();
        applyEditorSettings(*w);
        w->LoadText(text);
    }
    if (!w->loaded()) {
        std::string text = workspace_->code(w->moduleName());
        w->Load();
        // As for a new window, the font is set between loading the window and filling in its text.
        applyEditorSettings(*w);
        w->LoadText(text);
    }
    w->Show();
    return *w;
}

// Designers exist for the project's forms already, so this makes none: a name without one raises
// an error.
DesignerWindow& Ide::ShowDesigner(const std::string& formName) {
    DesignerWindow* d = designer(formName);
    if (!d)
        Raise(err::InvalidProcedureCall, "No form named " + formName);
    d->Show();
    return *d;
}

void Ide::ShowDebugWindow() {
    debug_->Show();
}
void Ide::ShowToolbox() {
    toolbox_->Show();
}
void Ide::ShowProjectWindow() {
    project_->Show();
}
void Ide::ShowPropertiesWindow() {
    properties_->Show();
}

void Ide::RestoreMinimisedWindows() {
    // Walks its own copy of the list, so changing a window's state cannot disturb the loop.
    const std::vector<Window*> windows = runtime_.desktop().windows();
    for (Window* w : windows)
        if (w->visible() && w->windowState() == WindowState::Minimized)
            w->setWindowState(WindowState::Normal);
}

void Ide::placeNewDesigner(DesignerWindow& d) {
    // Down and to the right of the designer placed last, back at the first
    // place when that would leave the screen.
    int left = kFirstDocumentLeft, top = kFirstDocumentTop;
    for (auto it = designers_.rbegin(); it != designers_.rend(); ++it) {
        // The designer being placed and those not loaded give no position to go by.
        if (it->get() == &d || !(*it)->loaded())
            continue;
        left = (*it)->left() + kCascadeStep;
        top = (*it)->top() + kCascadeStep;
        break;
    }
    // On a screen 12000 wide, a form of 10200 after one at 1500 would end at 1860 + 10200 = 12060,
    // so it goes back to 1500, 1800.
    if (left + d.width() > runtime_.screenWidth() || top + d.height() > runtime_.screenHeight()) {
        left = kFirstDocumentLeft;
        top = kFirstDocumentTop;
    }
    d.move(left, top, d.width(), d.height());
}

void Ide::OpenProjectItem(int index) {
    auto items = workspace_->items();
    // An index outside the list is ignored, as are items of kind Other below.
    if (index < 0 || index >= static_cast<int>(items.size()))
        return;
    const ProjectItem& item = items[static_cast<std::size_t>(index)];
    if (item.kind == ItemKind::Form)
        ShowDesigner(item.name);
    else if (item.kind != ItemKind::Other)
        ShowCodeWindow(item.name);
}

// Adds a file and returns the name the workspace gave it. A form gets a designer at once, unless
// one of that name is there already; for other kinds the caller decides whether to show the code.
std::string Ide::AddProjectFile(const std::string& path) {
    SyncCode();
    std::string name = workspace_->addFile(path);
    for (const auto& item : workspace_->items()) {
        if (!EqualsNoCase(item.name, name) || item.kind != ItemKind::Form || designer(name))
            continue;
        if (DesignForm* form = workspace_->form(name)) {
            auto d = std::make_unique<DesignerWindow>(*this, *form);
            d->move(kFirstDocumentLeft, kFirstDocumentTop, form->width() + 120,
                    form->height() + 400);
            placeNewDesigner(*d);
            d->Show();
            designers_.push_back(std::move(d));
        }
    }
    project_->Refresh();
    return name;
}

// Copies the text of each loaded code window into the workspace. Saving and the tests for unsaved
// changes look only there, so edits would be missed without it.
void Ide::SyncCode() {
    for (auto& w : codeWindows_)
        if (w->loaded())
            workspace_->setCode(w->moduleName(), w->text());
}

// Loads the project again from disk and carries the designers' undo over. Both arguments are
// ignored.
void Ide::ReopenProject(bool, const std::string&) {
    if (!projectSaved())
        Raise(err::FileNotFound, "The project has never been saved");
    // An add-in that rewrote a form on disk reopens the project: the
    // forms' histories stay, and what the rewrite changed is one more step.
    std::map<std::string, std::string> before;
    // The forms as they are before reopening, keyed by upper-case name like formHistory_, so both
    // maps can be looked up alike.
    for (const auto& item : workspace_->items())
        if (item.kind == ItemKind::Form && workspace_->form(item.name))
            before.emplace(UCase(item.name), workspace_->formBytes(item.name));
    // Moved aside because OpenProject empties formHistory_.
    auto histories = std::move(formHistory_);
    OpenProject(workspace_->projectPath());
    formHistory_ = std::move(histories);
    for (const auto& item : workspace_->items()) {
        auto it = before.find(UCase(item.name));
        if (it == before.end() || !workspace_->form(item.name) ||
            workspace_->formBytes(item.name) == it->second)
            continue;
        FormHistory& h = formHistory_[it->first];
        // Only a form whose bytes really differ gets a step. If it was X in memory and Y after
        // loading, X goes on the undo stack and undo brings it back.
        h.undo.push_back(it->second);
        h.redo.clear();
        // Marks the step as belonging to the running action, so further design changes in that
        // action join it instead of adding steps.
        h.serial = runtime_.actionSerial();
    }
}

// ---- files changed by something else

void Ide::unwatchProjectFiles() {
    for (int id : fileWatches_)
        runtime_.watcher().Unwatch(id);
    fileWatches_.clear();
}

void Ide::watchProjectFiles() {
    // Starting from an empty list keeps a second call from watching the same file twice.
    unwatchProjectFiles();
    FileSystem& fs = runtime_.files();
    for (const auto& item : workspace_->items()) {
        if (item.kind == ItemKind::Other || item.path.empty())
            continue;
        // The callback keeps the name, not the item, and looks the item up again when it fires.
        std::string name = item.name;
        fileWatches_.push_back(runtime_.watcher().Watch(
            fs.Resolve(item.path), [this, name] { FileChangedOutside(name); }));
    }
    if (!workspace_->projectPath().empty())
        fileWatches_.push_back(runtime_.watcher().Watch(fs.Resolve(workspace_->projectPath()),
                                                        [this] { ProjectFileChangedOutside(); }));
}

// Takes one item from disk and brings its windows in line. If the reload fails, the user gets a
// message and windows and undo history stay as they are.
void Ide::reloadItem(const std::string& name) {
    try {
        workspace_->reloadItem(name);
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
        return;
    }
    if (CodeWindow* w = codeWindow(name); w && w->loaded())
        w->LoadText(workspace_->code(name));
    if (DesignerWindow* d = designer(name)) {
        d->ClearSelection();
        d->setCaption(d->design().caption());
        // The old snapshots precede the content just loaded, so undo does not reach back across a
        // reload.
        formHistory_.erase(UCase(name));
    }
    properties_->Refresh();
    Record("Reloaded " + name);
}

// Handles a report that an item's file changed. Without unsaved edits the item is reloaded
// silently; with them the user chooses. Reports that arrive while such a question is open, or
// after exit, are dropped.
void Ide::FileChangedOutside(const std::string& name) {
    if (askingAboutDisk_ || exited_)
        return;
    // Without this, text just typed would not count as unsaved and the reload would discard it
    // unasked.
    SyncCode();
    if (!workspace_->changedOnDisk(name))
        return; // our own save, or a report of a change already seen
    bool edited = false;
    ProjectItem item;
    for (const auto& u : workspace_->unsavedItems())
        if (EqualsNoCase(u.name, name)) {
            edited = true;
            item = u;
        }
    if (!edited) {
        reloadItem(name);
        return;
    }
    askingAboutDisk_ = true;
    int a = runtime_.dialogs().MsgBox(
        FileNameOf(item.path) +
            " has been changed by another program, and it has changes here that are not "
            "saved.\n\nReload it from disk and drop the changes made here?",
        mb::YesNo | mb::Exclamation, "Microsoft Visual Basic");
    askingAboutDisk_ = false;
    if (a == answer::Yes)
        reloadItem(name);
    else
        Record("Kept " + name); // a save asks again before writing over it
}

// Reopens the project when nothing in it is unsaved. Otherwise it only records the change, and the
// question comes from confirmProjectOverwrite at the next save.
void Ide::ProjectFileChangedOutside() {
    if (askingAboutDisk_ || exited_ || !workspace_->projectChangedOnDisk())
        return;
    SyncCode();
    if (!workspace_->projectUnsaved() && workspace_->unsavedItems().empty()) {
        ResumeNext([&] { OpenProject(workspace_->projectPath()); });
        Record("Reloaded project");
        return;
    }
    Record("Project changed on disk");
}

// Returns whether the save may go on. True does not mean that the item will be written: after No
// it has been reloaded, so a caller that saves single items must check whether it is still
// unsaved.
bool Ide::confirmOverwrite(const ProjectItem& item) {
    if (item.path.empty() || !workspace_->changedOnDisk(item.name))
        return true;
    // Set while the message box is up, so that reports from the file watches do not open a second
    // question on top of it.
    askingAboutDisk_ = true;
    int a = runtime_.dialogs().MsgBox(
        FileNameOf(item.path) +
            " has been changed by another program since it was opened here.\n\nYes: save "
            "over it (the other program's changes are lost)\nNo: reload it from disk (the "
            "changes made here are lost)\nCancel: save nothing",
        mb::YesNoCancel | mb::Exclamation, "Microsoft Visual Basic");
    askingAboutDisk_ = false;
    if (a == answer::Yes) {
        // Tells the workspace that writing over the changed file was agreed to.
        workspace_->allowOverwrite(item.name);
        return true;
    }
    if (a == answer::No) {
        reloadItem(item.name);
        return true;
    }
    return false;
}

// The project file offers no reload here, so any answer but Yes stops the save.
bool Ide::confirmProjectOverwrite() {
    if (!workspace_->projectChangedOnDisk())
        return true;
    askingAboutDisk_ = true;
    int a = runtime_.dialogs().MsgBox(
        FileNameOf(workspace_->projectPath()) +
            " has been changed by another program since it was opened here.\n\nSave over it?",
        mb::YesNo | mb::Exclamation, "Microsoft Visual Basic");
    askingAboutDisk_ = false;
    if (a != answer::Yes)
        return false;
    workspace_->allowProjectOverwrite();
    return true;
}

// ---- the designers' undo

void Ide::beforeDesignChange(const std::string& formName) {
    // Undo and redo change the form as well; while they do, nothing may be recorded.
    if (restoringDesign_)
        return;
    FormHistory& h = formHistory_[UCase(formName)];
    std::uint64_t serial = runtime_.actionSerial();
    // Outside any action (a test's direct call) each change is a step.
    if (serial != 0 && h.serial == serial && !h.undo.empty())
        return;
    h.undo.push_back(workspace_->formBytes(formName));
    h.redo.clear();
    h.serial = serial;
}

bool Ide::canUndoDesign(const std::string& formName) const {
    auto it = formHistory_.find(UCase(formName));
    return it != formHistory_.end() && !it->second.undo.empty();
}

bool Ide::canRedoDesign(const std::string& formName) const {
    auto it = formHistory_.find(UCase(formName));
    return it != formHistory_.end() && !it->second.redo.empty();
}

// Does both undo and redo by moving snapshots between two stacks: the wanted state comes off one
// and the present state goes on the other. With undo A, B and the form at C, an undo restores B,
// leaves A, and puts C on redo.
void Ide::designUndo(DesignerWindow& d, bool redo) {
    const std::string name = d.design().name();
    FormHistory& h = formHistory_[UCase(name)];
    std::vector<std::string>& from = redo ? h.redo : h.undo;
    std::vector<std::string>& to = redo ? h.undo : h.redo;
    std::string now = workspace_->formBytes(name);
    // A step that changed nothing in the end is passed over.
    while (!from.empty() && from.back() == now)
        from.pop_back();
    if (from.empty())
        return;
    std::string bytes = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(now));
    // Zero ends the current step, so the next design change is recorded even if it comes in the
    // same action.
    h.serial = 0;
    restoringDesign_ = true;
    workspace_->restoreForm(name, bytes);
    restoringDesign_ = false;
    // The selection keeps the controls that are still there.
    std::vector<std::string> kept;
    for (const auto& n : d.selection())
        for (const auto& c : d.design().controls())
            if (EqualsNoCase(c.key(), n))
                kept.push_back(n);
    // Restoring the form may have removed controls, so the selection is set again from the names
    // still found.
    d.Select(kept);
    if (kept.empty())
        d.ClearSelection();
    d.setCaption(d.design().caption());
    if (CodeWindow* w = codeWindow(name); w && w->loaded())
        w->LoadText(workspace_->code(name));
    properties_->Refresh();
}

void Ide::AskOpenProject() {
    FileDialogRequest r;
    r.title = "Open Project";
    r.filter = "Project Files (*.vbp;*.mak)|*.vbp;*.mak";
    std::string path;
    if (!runtime_.AskFile(r, path))
        return;
    try {
        OpenProject(path);
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
    }
}

// Asks every question about files changed on disk before writing, so a Cancel at any item returns
// before saveAll.
void Ide::SaveProject() {
    SyncCode();
    for (const ProjectItem& item : workspace_->unsavedItems())
        if (!confirmOverwrite(item))
            return;
    if (workspace_->projectUnsaved() && !confirmProjectOverwrite())
        return;
    try {
        workspace_->saveAll();
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
    }
}

void Ide::SaveForm(const std::string& formName) {
    SyncCode();
    // Only the named form is asked about, and an error while saving goes to the caller instead of
    // a message box.
    for (const ProjectItem& item : workspace_->unsavedItems())
        if (EqualsNoCase(item.name, formName) && !confirmOverwrite(item))
            return;
    workspace_->saveForm(formName);
}

// Ends the IDE once. Cancelling the save questions returns with exited_ still false, so the user
// can go on working and exit later.
void Ide::Exit() {
    if (exited_)
        return;
    if (!askToSave())
        return;
    // From here on a second call returns at once and the file watch handlers ignore their reports.
    exited_ = true;
    // The add-ins go first, while the IDE they save their state from is
    // still there.
    for (const std::string& progId : addIns_->progIds())
        if (addIns_->connected(progId))
            ResumeNext([&] { addIns_->Disconnect(progId); });
    Record("Exit");
    if (onExit_)
        onExit_();
}

// Asks about each unsaved item and then the project file. False means the user cancelled or a save
// failed, and the caller must stop; answering No everywhere still gives true. Items saved before a
// Cancel stay saved.
bool Ide::askToSave() {
    SyncCode();
    Dialogs& dialogs = runtime_.dialogs();
    auto ask = [&](const std::string& shown) {
        return dialogs.MsgBox("Save changes to " + shown + "?", mb::YesNoCancel | mb::Exclamation,
                              "Microsoft Visual Basic");
    };
    // Turns an error raised by a save into a message and false, so a failed save stops the exit or
    // project change like a Cancel.
    auto saved = [&](const std::function<void()>& save) {
        try {
            save();
            return true;
        } catch (const BasicError& e) {
            dialogs.MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
            return false;
        }
    };
    // Asks the workspace afresh, since the loop's item describes the state before any reload.
    auto stillUnsaved = [&](const std::string& name) {
        for (const ProjectItem& u : workspace_->unsavedItems())
            if (EqualsNoCase(u.name, name))
                return true;
        return false;
    };
    for (const ProjectItem& item : workspace_->unsavedItems()) {
        int a = ask(item.path.empty() ? item.name : FileNameOf(item.path));
        if (a == answer::Cancel)
            return false;
        if (a != answer::Yes)
            continue;
        if (!confirmOverwrite(item))
            return false;
        if (!stillUnsaved(item.name))
            continue; // reloaded: nothing of it is left to save
        // Stays empty for an item that has a file already; only a new one needs the dialog to
        // supply a path.
        std::string path;
        if (item.path.empty()) {
            FileDialogRequest r;
            r.save = true;
            r.title = "Save File As";
            bool form = item.kind == ItemKind::Form;
            // A new form named Form1 is offered as Form1.frm.
            r.fileName = item.name + (form ? ".frm" : ".bas");
            r.filter = form ? "Form Files (*.frm)|*.frm" : "Module Files (*.bas)|*.bas";
            if (!runtime_.AskFile(r, path))
                return false;
        }
        if (!saved([&] { workspace_->saveItem(item.name, path); }))
            return false;
    }
    // Tested after the items, so it reflects the project as their saving left it.
    if (workspace_->projectUnsaved()) {
        int a = ask(FileNameOf(workspace_->projectPath()));
        if (a == answer::Cancel)
            return false;
        if (a == answer::Yes && !confirmProjectOverwrite())
            return false;
        if (a == answer::Yes && !saved([&] { workspace_->saveProject(); }))
            return false;
    }
    return true;
}

void Ide::AddFileAsked(bool form) {
    FileDialogRequest r;
    r.title = form ? "Add Form" : "Add Module";
    r.filter = form ? "Form Files (*.frm)|*.frm" : "Module Files (*.bas;*.cls)|*.bas;*.cls";
    r.flags = cdl::FileMustExist;
    std::string path;
    if (!runtime_.AskFile(r, path))
        return;
    try {
        std::string name = AddProjectFile(path);
        // A form's designer was opened by AddProjectFile already; a module has no window until
        // now.
        if (!form)
            ShowCodeWindow(name);
    } catch (const BasicError& e) {
        runtime_.dialogs().MsgBox(e.description(), mb::Critical, "Microsoft Visual Basic");
    }
}

// Prefers the code window that has the focus. If another kind of window has it, the last document
// counts, provided that it is a code window and still visible.
CodeWindow* Ide::activeCodeWindow() const {
    if (auto* w = dynamic_cast<CodeWindow*>(runtime_.desktop().active()))
        return w;
    auto* w = dynamic_cast<CodeWindow*>(lastDocument_);
    return w && w->visible() ? w : nullptr;
}

// Goes by the last document, not the focus, so a designer stays the active one while the user
// works in the toolbox or the properties window.
DesignerWindow* Ide::activeDesigner() const {
    auto* d = dynamic_cast<DesignerWindow*>(lastDocument_);
    return d && d->visible() ? d : nullptr;
}

// Windows other than code windows and designers leave both pointers alone. Activating a code
// window changes the last document but not the last designer, whose properties therefore stay
// listed.
void Ide::NoteActivated(Window* w) {
    if (dynamic_cast<CodeWindow*>(w) || dynamic_cast<DesignerWindow*>(w))
        lastDocument_ = w;
    if (auto* d = dynamic_cast<DesignerWindow*>(w)) {
        lastDesigner_ = d;
        properties_->Refresh();
    }
}

void Ide::EditCopy() {
    CodeWindow* w = activeCodeWindow();
    if (!w)
        return;
    std::string selection = w->editor().selText();
    if (selection.empty())
        return; // Copy is disabled without a selection
    runtime_.clipboard().SetText(selection);
}

void Ide::EditCut() {
    CodeWindow* w = activeCodeWindow();
    if (!w)
        return;
    std::string selection = w->editor().selText();
    // Leaving here keeps the clipboard's contents when there is nothing to cut.
    if (selection.empty())
        return;
    runtime_.clipboard().SetText(selection);
    w->editor().setSelText("");
}

void Ide::EditPaste() {
    CodeWindow* w = activeCodeWindow();
    if (!w)
        return;
    // Replaces the selected text, or inserts at the caret when nothing is selected.
    w->editor().setSelText(runtime_.clipboard().GetText());
}

void Ide::EditUndo() {
    // A code window with the focus takes the command. Otherwise an active designer does, and
    // failing that the code window used last.
    if (dynamic_cast<CodeWindow*>(runtime_.desktop().active()) || !activeDesigner()) {
        if (CodeWindow* w = activeCodeWindow())
            w->Undo();
        return;
    }
    designUndo(*activeDesigner(), false);
}

void Ide::EditRedo() {
    if (dynamic_cast<CodeWindow*>(runtime_.desktop().active()) || !activeDesigner()) {
        if (CodeWindow* w = activeCodeWindow())
            w->Redo();
        return;
    }
    designUndo(*activeDesigner(), true);
}

// Maps typed keys to commands by their description in upper case, so the comparisons ignore case.
// Keys that match nothing are only recorded.
void Ide::HandleKeys(Window& target, const std::vector<KeyStroke>& strokes) {
    // Covers the whole command, so design changes made during it share one serial and one undo
    // step.
    Runtime::Action action(runtime_);
    const std::string keys = UCase(DescribeKeys(strokes));
    if (keys == "ALT+E C" || keys == "CTRL+C" || keys == "CTRL+INSERT") {
        EditCopy();
    } else if (keys == "ALT+E P" || keys == "CTRL+V" || keys == "SHIFT+INSERT") {
        EditPaste();
    } else if (keys == "ALT+E T" || keys == "CTRL+X") {
        EditCut();
    } else if (keys == "ALT+E U" || keys == "CTRL+Z") {
        EditUndo();
    } else if (keys == "ALT+E R" || keys == "CTRL+Y") {
        EditRedo();
    } else if (keys == "ALT+- C") {
        // Closes the window the keys were sent to, whereas the edit commands find their own
        // window.
        target.RequestClose();
    } else if (keys == "CTRL+HOME CTRL+SHIFT+END DEL") {
        // Select everything in the focused window and delete it.
        if (auto* debug = dynamic_cast<DebugWindow*>(&target))
            debug->output().setText("");
        if (auto* code = dynamic_cast<CodeWindow*>(&target))
            code->setText("");
    } else if (keys == "ALT+V D" || keys == "CTRL+G") {
        ShowDebugWindow();
    } else if (keys == "ALT+V X") {
        ShowToolbox();
    } else if (keys == "ALT+V P") {
        ShowProjectWindow();
    } else if (keys == "ALT+V R" || keys == "F4") {
        ShowPropertiesWindow();
    } else if (keys == "ALT+T O") {
        ShowOptions();
    } else if (keys == "CTRL+SHIFT+F2") {
        PreviousPosition();
    } else {
        Record("Keys " + DescribeKeys(strokes));
    }
}

void Ide::PreviousPosition() {
    Record("Previous Position");
    if (CodeWindow* w = activeCodeWindow())
        w->JumpBack();
}

// The index counts lines directly inside top-level submenus, in order, and passes over entries of
// other kinds. With submenus of two and three lines, index 3 is the second line of the second
// submenu. An index past the end does nothing.
void Ide::ChooseAddInLine(int index) {
    int i = 0;
    for (const auto& e : addInMenu_.items().entries()) {
        if (!e.submenu)
            continue;
        for (const auto& l : e.submenu->items().entries()) {
            if (!l.line)
                continue;
            if (i++ == index) {
                // Groups all that the handlers change into one action, and so into one undo step
                // per form.
                Runtime::Action action(runtime_);
                l.line->Choose();
                properties_->Refresh(); // an add-in may have changed properties
                // Leaves both loops at once, because a handler may have changed the menu they walk
                // through.
                return;
            }
        }
    }
}

// Does the same for a line given by its captions, and returns false when there is none.
bool Ide::ChooseMenuLine(const std::string& submenu, const std::string& line) {
    MenuLine* l = addInMenu_.find(submenu, line);
    if (!l)
        return false;
    Runtime::Action action(runtime_);
    l->Choose();
    properties_->Refresh(); // an add-in may have changed properties
    return true;
}

host::Project* Ide::ActiveProject() {
    return hostProject_.get();
}

void Ide::SelectionChanged(DesignerWindow&) {
    properties_->Refresh();
}

// Lists the properties of the first selected control, or of the form itself when nothing is
// selected. Without a loaded designer the result is empty and title keeps its value.
std::vector<std::string> Ide::PropertyLines(std::string& title) {
    DesignerWindow* d = lastDesigner_;
    if (!d || !d->loaded())
        return {};
    // An empty name stands for the form.
    std::string control = d->selection().empty() ? std::string() : d->selection().front();
    title = control.empty() ? d->design().name() : control;
    return d->design().propertyLines(control);
}

} // namespace tk::ide
