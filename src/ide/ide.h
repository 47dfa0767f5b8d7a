#pragma once
// The substitute IDE: a project opened from real files, its windows on the
// run time's desktop, the Add-Ins menu, the Edit-menu keystrokes the add-in
// sends, and the add-in manager. It offers the add-in the host interface.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "ide/addin_manager.h"
#include "ide/addin_menu.h"
#include "ide/ide_settings.h"
#include "ide/ide_windows.h"
#include "platform/desktop.h"

namespace tk {
class Runtime;
struct KeyStroke;
} // namespace tk

namespace tk::ide {

class HostProject;
class OptionsWindow;
class HostForm;
class Workspace;
struct ProjectItem;

struct IdeOptions {
    std::string windowsDir; // where VB.INI lives
    // Keep the projects opened last in VB.INI (the workbench does; a
    // scenario's run leaves VB.INI to the add-in).
    bool keepRecentProjects = false;
};

class Ide : public host::Application {
public:
    Ide(Runtime& runtime, IdeOptions options);
    ~Ide() override;

    Runtime& runtime() const { return runtime_; }
    const IdeOptions& options() const { return options_; }

    // Shows the IDE's windows with no project (a new, never-saved one).
    void Start();
    // Opens a .vbp or .mak project; raises BasicError naming the file and
    // the reason, and leaves the open project as it was.
    void OpenProject(const std::string& path);
    bool projectSaved() const;
    // Adds a form or module to the project (the host's add file).
    std::string AddProjectFile(const std::string& path);
    // Writes the code windows' texts back into the project model.
    void SyncCode();
    // What Exit does (the workbench quits; headless it is only recorded).
    void setOnExit(std::function<void()> f) { onExit_ = std::move(f); }
    std::string ProjectTitle() const;
    std::vector<std::string> ProjectItems() const; // the project window's lines
    Workspace& workspace() const { return *workspace_; }

    // Windows.
    MainWindow& mainWindow() { return *main_; }
    CodeWindow* codeWindow(const std::string& moduleName);
    DesignerWindow* designer(const std::string& formName);
    CodeWindow& ShowCodeWindow(const std::string& moduleName);
    DesignerWindow& ShowDesigner(const std::string& formName);
    void ShowDebugWindow();
    void ShowToolbox();
    void ShowProjectWindow();
    void ShowPropertiesWindow();
    // Every minimised window on the desktop (an add-in's toolbar too) comes
    // back: with no task bar there is no other way to find one.
    void RestoreMinimisedWindows();
    DebugWindow& debugWindow() { return *debug_; }
    PropertiesWindow& propertiesWindow() { return *properties_; }
    ProjectWindow& projectWindow() { return *project_; }
    const std::vector<std::unique_ptr<CodeWindow>>& codeWindows() const { return codeWindows_; }
    const std::vector<std::unique_ptr<DesignerWindow>>& designers() const { return designers_; }
    void OpenProjectItem(int index);

    // "[design]" or "[break]" in the main window's caption.
    void SetBreakMode(bool on);

    // Menu commands of the IDE itself.
    void AskOpenProject();
    void SaveProject();
    void SaveForm(const std::string& formName);
    // Asks about each unsaved form, module and the project ("Save changes
    // to ...?" Yes / No / Cancel), disconnects the add-ins and ends; Cancel,
    // or a save that fails, keeps the IDE running.
    void Exit();
    bool exited() const { return exited_; }
    void AddFileAsked(bool form);
    void EditCopy();
    void EditCut();
    void EditPaste();
    // Undo and Redo act on the active code window, else on the designer
    // worked in last: each action that changed the design is one step.
    void EditUndo();
    void EditRedo();
    bool canUndoDesign(const std::string& formName) const;
    bool canRedoDesign(const std::string& formName) const;
    void ChooseAddInLine(int index);

    // Tools > Options and what it edits.
    void ShowOptions();
    const IdeSettings& settings() const { return settings_; }
    // Saves the settings to VB.INI and shows them; false (and a box) when
    // they cannot be saved.
    bool ApplySettings(const IdeSettings& s);
    std::vector<host::Option> addInOptions() const;
    OptionsWindow* optionsWindow() const { return optionsWindow_.get(); }
    // The projects opened last, latest first (the File menu lists them).
    const std::vector<std::string>& recentProjects() const { return recent_; }
    void OpenRecentProject(int index);

    // Previous Position: back to where the active code window's caret
    // came from.
    void PreviousPosition();

    // Things the headless IDE only records.
    void Record(const std::string& what) { log_.push_back(what); }
    const std::vector<std::string>& log() const { return log_; }

    // Keystrokes that reached one of the IDE's windows.
    void HandleKeys(Window& target, const std::vector<KeyStroke>& strokes);

    // The add-in menu tree.
    MenuRoot& addInMenu() { return addInMenu_; }
    // Chooses a line as the user would; false when there is no such line.
    bool ChooseMenuLine(const std::string& submenu, const std::string& line);

    // The add-in servers it knows, which are connected, and VB.INI's marks.
    AddInManager& addIns() { return *addIns_; }

    // host::Application
    host::Project* ActiveProject() override;
    host::SubMenu& AddInMenu() override { return addInMenu_; }
    void ReopenProject(bool discardChanges, const std::string& name) override;
    void AddOptions(const std::string& owner, std::vector<host::Option> options) override;
    void RemoveOptions(const std::string& owner) override;

    // Called by the windows.
    void SelectionChanged(DesignerWindow& designer);
    std::vector<std::string> PropertyLines(std::string& title);
    DesignerWindow* activeDesigner() const;
    CodeWindow* activeCodeWindow() const;
    void NoteActivated(Window* w);

    // The screen space a window manager's title bar takes above a window,
    // in twips (the desktop's caption height): the default layout leaves
    // room for it.
    int captionAllowance() const;

    // A watched file of the project was written by something else: a file
    // with no changes here is read again at once; one with changes asks.
    void FileChangedOutside(const std::string& name);
    void ProjectFileChangedOutside();

private:
    bool askToSave();
    // Before a save writes over a file changed by something else: Yes
    // writes over it, No reads it again (this side's changes dropped),
    // Cancel stops the save. True when the save may go on.
    bool confirmOverwrite(const ProjectItem& item);
    bool confirmProjectOverwrite();
    void reloadItem(const std::string& name);
    void watchProjectFiles();
    void unwatchProjectFiles();
    void beforeDesignChange(const std::string& formName);
    void designUndo(DesignerWindow& d, bool redo);
    void attachWorkspace();
    void applyEditorSettings(CodeWindow& w);
    std::string vbIniPath() const;
    void placeNewDesigner(DesignerWindow& d);
    void rebuildWindows();
    void closeDocuments();
    void updateCaption();

    Runtime& runtime_;
    IdeOptions options_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<HostProject> hostProject_;
    MenuRoot addInMenu_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<ProjectWindow> project_;
    std::unique_ptr<ToolboxWindow> toolbox_;
    std::unique_ptr<PropertiesWindow> properties_;
    std::unique_ptr<DebugWindow> debug_;
    std::vector<std::unique_ptr<CodeWindow>> codeWindows_;
    std::vector<std::unique_ptr<DesignerWindow>> designers_;
    Window* lastDocument_ = nullptr;         // the code window or designer activated last
    DesignerWindow* lastDesigner_ = nullptr; // what the properties window shows
    bool breakMode_ = false;
    bool exited_ = false;
    std::vector<std::string> log_;
    std::unique_ptr<AddInManager> addIns_;
    std::function<void()> onExit_;
    struct ActiveWatch;
    struct CaretWatch;
    std::unique_ptr<CaretWatch> caretWatch_;
    std::unique_ptr<ActiveWatch> watch_;
    // Each form's design before each undoable step and after each undone one.
    struct FormHistory {
        std::vector<std::string> undo, redo;
        std::uint64_t serial = 0; // the action whose changes the last step holds
    };
    std::map<std::string, FormHistory> formHistory_; // by upper-cased form name
    bool restoringDesign_ = false;
    std::vector<int> fileWatches_;
    IdeSettings settings_;
    std::vector<std::string> recent_;
    std::vector<std::pair<std::string, std::vector<host::Option>>> addInOptions_;
    std::unique_ptr<OptionsWindow> optionsWindow_;
    bool askingAboutDisk_ = false;
};

} // namespace tk::ide
