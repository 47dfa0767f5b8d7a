#pragma once
// The IDE's own windows. Each is a form of the run time with the window
// class the add-in looks for, so the same views show them and the same
// simulation tests them. Keystrokes sent to any of them go to the IDE.

#include <string>
#include <vector>

#include "platform/form.h"
#include "text/text_history.h"

namespace tk::ide {

class Ide;
class DesignForm;

class IdeWindow : public Form {
public:
    IdeWindow(Ide& ide, std::string name, std::string caption, std::string className);
    Ide& ide() const { return ide_; }
    void OnKeys(const std::vector<KeyStroke>& strokes) override;

protected:
    Ide& ide_;
};

// The main window: menu bar, captioned "<project> - Microsoft Visual Basic [design]".
class MainWindow : public IdeWindow {
public:
    // The height of the menu bar and the toolbar under it, in twips.
    static constexpr int kHeight = 1140;
    explicit MainWindow(Ide& ide);
    // Rebuilds the Add-Ins menu's entries from the add-in menu tree.
    void RebuildAddInMenus();
    // The File menu's lines for the projects opened last.
    void RebuildRecentMenu();
    void RequestClose() override;

protected:
    void Declare() override;
};

// One module's or one form's code: a text with a selection.
class CodeWindow : public IdeWindow {
public:
    CodeWindow(Ide& ide, std::string moduleName, std::string caption);
    const std::string& moduleName() const { return moduleName_; }
    Control& editor() { return ctl("txtCode"); }
    std::string text() { return editor().text(); }
    // An edit the user can undo.
    void setText(const std::string& text) { editor().setText(text); }
    // The module's code as it was read: nothing to undo.
    void LoadText(const std::string& text);
    // Every change of the text is one step (typing one character after
    // another is one step), undone and redone with the changed text
    // selected.
    void Undo();
    void Redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // Closing keeps the code: the IDE takes the text back first.
    void RequestClose() override;

    // The caret moved (told by the IDE): a move into another procedure, or
    // of more than a screenful of lines, keeps where it came from, and
    // Previous Position (Shift+Ctrl+F2) goes back through those places,
    // the latest first. False when there is none.
    void NoteCaret();
    bool JumpBack();
    const std::vector<int>& positions() const { return positions_; }

protected:
    void Declare() override;
    void OnResize() override;

private:
    void show(const std::optional<TextHistory::Restored>& r);
    std::string moduleName_;
    TextHistory history_;
    std::vector<int> positions_;
    int caret_ = 0;
    bool jumping_ = false;
};

// A form's designer: shows the designed form and keeps the selection of
// its controls in the order the user picked them.
class DesignerWindow : public IdeWindow {
public:
    DesignerWindow(Ide& ide, DesignForm& form);
    DesignForm& design() const { return design_; }
    // Names of the selected controls, in selection order.
    const std::vector<std::string>& selection() const { return selection_; }
    void Select(const std::vector<std::string>& names);
    void AddToSelection(const std::string& name);
    void ClearSelection();
    void RequestClose() override;

private:
    DesignForm& design_;
    std::vector<std::string> selection_;
};

class ProjectWindow : public IdeWindow {
public:
    explicit ProjectWindow(Ide& ide);
    void Refresh();
    void RequestClose() override { Unload(); }

protected:
    void Declare() override;
};

class ToolboxWindow : public IdeWindow {
public:
    explicit ToolboxWindow(Ide& ide);
    void RequestClose() override { Unload(); }

protected:
    void Declare() override;
};

class PropertiesWindow : public IdeWindow {
public:
    explicit PropertiesWindow(Ide& ide);
    // Shows the properties of the active designer's first selected control,
    // or of the form itself.
    void Refresh();
    void RequestClose() override { Unload(); }

protected:
    void Declare() override;
};

class DebugWindow : public IdeWindow {
public:
    explicit DebugWindow(Ide& ide);
    Control& output() { return ctl("txtDebug"); }
    void RequestClose() override { Unload(); }

protected:
    void Declare() override;
};

} // namespace tk::ide
