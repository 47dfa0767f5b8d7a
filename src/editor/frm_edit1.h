#pragma once
// The external editor: a text window beside the IDE that opens a whole
// file, or a module file section by section (the declarations and each
// procedure), and saves a section back into its module after a backup.
// The editing commands are in frm_edit1_commands.cpp; the section rules
// are the engine's (module_sections.h, section_merge.h).

#include <string>
#include <vector>

#include "files/file_system.h"
#include "platform/common_dialog.h"
#include "platform/form.h"
#include "text/text_history.h"

namespace tk {

class AddIn;

class FrmEdit1 : public Form {
public:
    explicit FrmEdit1(AddIn& addin);

    // Window state.
    std::string EditorFileName;
    bool ModuleMode = false;
    bool TextChanged = false;
    std::vector<std::string> SectionIndex; // "name|0000001" per section
    int SectionCount = 0;
    long ReadPosition = 0;
    std::string CurrentSection;
    int CurrentSectionIndex = 0;

    void OpenWithDialog(const std::string& filter);
    void OpenFile(const std::string& path);
    // Module mode at the named section; false when it has none of that name.
    bool ShowSection(const std::string& name);
    void BuildSectionList();
    std::string LoadSection(int index);
    std::string AskSaveName();
    void SaveFile(const std::string& path);

    // Part of the commands (frm_edit1_commands.cpp).
    void ConvertXBaseProc();

    Control& txtEdit() const { return ctl("txtEdit"); }
    // Edit > Undo / Redo: typing in a row is one step, each command another.
    void Undo();
    void Redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    Control& cbProc() const { return ctl("cbProc"); }
    CommonDialog& CMDialog1() { return dialog_; }

protected:
    void Declare() override;
    void OnLoad() override;
    void OnResize() override;
    void OnQueryUnload(bool& cancel, UnloadMode mode) override;
    void OnUnload(bool& cancel) override;
    // A press puts the toolbar's tool tip away.
    void OnEvent(Control& control, Event event, EventArgs& args) override;

private:
    void declareMenus();
    void declareToolbar();
    void connectFileEvents();
    void connectCommandEvents(); // frm_edit1_commands.cpp

    void openFromMenu(bool moduleMode, const std::string& filter);
    void sectionChosen();
    void save();
    void saveAs();
    void closeFile();
    bool confirmSave(const std::string& name, bool& cancel);
    void saveSectionForClose(const std::string& path);
    void refreshCaptionForSection(const std::string& name);
    bool showingDeclarations() const;
    // A file or section was read into the box: nothing to undo.
    void textLoaded();
    void showRestored(const std::optional<TextHistory::Restored>& r);

    // The file as it was opened or last saved here, watched for changes by
    // other programs: an unchanged text follows them, a changed one asks.
    void noteFileStamp();
    void fileChangedOutside();
    void reloadFromDisk();
    // Before writing over `path`: false when the user keeps the file (and
    // maybe reloaded it).
    bool mayWriteOver(const std::string& path);

    // The commands.
    bool textToWorkOn(const char* message, bool emptyOnly = false);
    void pasteResult(const std::string& text);
    void comment();
    void uncomment();
    void indent();
    void concatenate();
    void cut();
    void copy();
    void clearClipboard();
    void paste();
    void deleteAllText();
    void selectAll();
    void find();
    void findNext();
    void search();
    void replace();
    void printSelectedText();
    void fontSizeToggle();
    void focusText();

    AddIn& addin_;
    CommonDialog dialog_;
    std::string lineEnd_ = "\r\n"; // the ends of the file shown in file mode
    TextHistory history_;
    FileStamp stamp_;
    std::string stampedPath_;
    int watch_ = 0;
    bool askingAboutDisk_ = false;
    bool stampChangedUnseen_ = false; // changed outside, kept here: Save asks
};

// Shows frmEdit1 modeless unless it is already open.
void ShowEditor(AddIn& addin);
// Shows it with the module at `path` open section by section, at the
// procedure of that name (the declarations when there is none); a changed
// text there is asked about first.
void OpenEditorAt(AddIn& addin, const std::string& path, const std::string& procedure);

} // namespace tk
