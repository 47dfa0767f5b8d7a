/*
 * Runs the editor window, which holds either a whole file or one section of a module, and writes
 * the text back. ModuleMode picks the path: OpenFile fills the text box itself, or leaves it to
 * BuildSectionList, which lists the sections and shows the first. TextChanged marks unsaved text;
 * loads clear it after setting the text, and a failed save leaves it set, which closeFile and
 * OpenEditorAt check. The stamp and watch of the open file let the window notice when another
 * program has written it.
 */
#include "editor/frm_edit1.h"

#include "addin/addin.h"
#include "addin/say.h"
#include "editor/editor_files.h"
#include "editor/editor_state.h"
#include "editor/module_sections.h"
#include "files/backup.h"
#include "files/basic_files.h"
#include "files/file_system.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/blank.h"
#include "text/line_ends.h"
#include "text/run_time_error.h"
#include "text/strings.h"

namespace tk {

namespace {

constexpr int kModuleFile = 1;
constexpr const char* kAppTitle = "Tinkerly";
// The menu bar above the window's inner area.
constexpr int kMenuBarTwips = 300;

// A BasicError brings its own message; other exceptions are first mapped to an error number and
// then to that number's text.
std::string ErrorMessage(const std::exception& e) {
    if (dynamic_cast<const BasicError*>(&e))
        return e.what();
    return ErrorText(BasicErrorNumber(e));
}

int ErrorNumber(const std::exception& e) {
    return BasicErrorNumber(e);
}

std::string ConfirmSaveText(const std::string& name) {
    return "The text in [" + name + "] has changed.\n\rDo you want to save the changes?";
}

} // namespace

FrmEdit1::FrmEdit1(AddIn& addin)
    : Form(addin.runtime, "frmEdit1", "Tinkerly Editor #1"), addin_(addin), dialog_(addin.runtime) {
    // With this set, a cancelled dialog raises an error instead of returning normally.
    // OpenWithDialog and AskSaveName both depend on that.
    dialog_.CancelError = true;
}

// Events are wired last and by control name, so a name used in the connect functions must match
// one declared here.
void FrmEdit1::Declare() {
    move(left(), top(), 9600, 7200);
    ControlDecl text = Decl("txtEdit", ControlKind::TextBox, "", 0, 600, 9510, 5340);
    text.multiLine = true;
    add(text);
    add(Decl("panToolbar", ControlKind::Panel, "", 0, 0, 9510, 615));
    declareToolbar();
    add(Decl("Label1", ControlKind::Label, "Procedure", 120, 6060, 975, 255));
    add(Decl("cbProc", ControlKind::ComboBox, "", 1140, 6000, 4815, 315));
    add(Decl("CMDialog1", ControlKind::CommonDialog));
    attachDialog("CMDialog1", dialog_);
    declareMenus();
    connectFileEvents();
    connectCommandEvents();
}

void FrmEdit1::declareMenus() {
    // An empty parent puts the menu on the menu bar itself; otherwise the parent is the name of
    // the menu that holds it.
    auto menu = [this](const char* name, const char* caption, const char* parent,
                       const char* shortcut = "", bool enabled = true) {
        ControlDecl d = Decl(name, ControlKind::Menu, caption);
        d.container = parent;
        d.shortcut = shortcut;
        d.enabled = enabled;
        add(d);
    };
    menu("mnuFile", "&File", "");
    menu("mnuFileNew", "File &New", "mnuFile", "", false);
    menu("mnuFileOpen", "&File Open", "mnuFile");
    menu("mnuFileBas", ".&BAS Files", "mnuFileOpen");
    menu("mnuFilePrg", ".&PRG Files", "mnuFileOpen");
    menu("mnuFileFRM", ".&FRM Files", "mnuFileOpen");
    menu("mnuMakFiles", ".&MAK Files", "mnuFileOpen");
    menu("mnuClsFiles", ".&CLS Files", "mnuFileOpen");
    menu("mnuFillAll", "&All Files", "mnuFileOpen");
    menu("mnuOpenModule", "&Module Open", "mnuFile");
    menu("mnuBasFiles", ".&BAS Files", "mnuOpenModule");
    menu("mnuFrmFilesn", ".&FRM Files", "mnuOpenModule");
    menu("mnuCls", ".&CLS Files", "mnuOpenModule");
    menu("mnuPrgFiles", ".&PRG Files", "mnuOpenModule");
    menu("mnuFileClose", "&Close", "mnuFile");
    menu("mnuFileSave", "&Save", "mnuFile");
    menu("mnuSaveAs", "Save &As", "mnuFile");
    menu("mnuPrint", "&Print Selected Text", "mnuFile", "^P");
    menu("mnuFileSep", "-", "mnuFile");
    menu("mnuFileExit", "E&xit", "mnuFile", "^E");

    menu("mnuEdit", "&Edit", "");
    menu("mnuUndo", "&Undo", "mnuEdit", "^Z");
    menu("mnuRedo", "&Redo", "mnuEdit", "^Y");
    menu("mnuEditSep0", "-", "mnuEdit");
    menu("mnuCut", "Cu&t", "mnuEdit", "^X");
    menu("mnuCopy", "&Copy", "mnuEdit", "^C");
    menu("mnuConcatenate", "C&oncatenate", "mnuEdit", "^O");
    menu("mnuClear", "C&lear", "mnuEdit");
    menu("mnuPaste", "&Paste", "mnuEdit", "^V");
    menu("mnuEditSep1", "-", "mnuEdit");
    menu("mnuDeleteText", "&Delete All Text", "mnuEdit", "^D");
    menu("mnjSelectAll", "&Select All", "mnuEdit", "^A");
    menu("mnuSelectCut", "S&elect && Cut", "mnuEdit", "^K");
    menu("mnuEditSep2", "-", "mnuEdit");
    menu("mnuFind", "&Find", "mnuEdit", "{F2}");
    menu("mnuFindNext", "Find &Next", "mnuEdit", "{F3}");
    menu("mnuEditSep3", "-", "mnuEdit");
    menu("mnuReplace", "Replace", "mnuEdit", "^R");

    menu("mnuOptions", "&Options", "");
    menu("mnuComment", "&Comment", "mnuOptions", "{F4}");
    menu("mnuUncomment", "&Uncomment", "mnuOptions", "+{F4}");
    menu("mnuOptionsSep", "-", "mnuOptions");
    menu("mnuIndent", "&Indent Selected Text", "mnuOptions", "{F5}");
    menu("mnuConvert", "&Convert Selected xBase Text", "mnuOptions", "{F6}");
    menu("mnuFindDiff", "Find &Difference", "mnuOptions", "{F7}", false);
    menu("menuFontSizeToggle", "Font Size &Toggle", "mnuOptions");

    menu("mnuWindows", "&Window", "", "", false);
    menu("mnuTile", "&Tile", "mnuWindows");
    menu("mnuCascade", "&Cascade", "mnuWindows");

    menu("mnuHelp", "&Help", "");
    menu("mnuHelponHelp", "&Help", "mnuHelp");
    menu("mnuAbout", "&About Tb Tinkerly", "mnuHelp");
}

void FrmEdit1::declareToolbar() {
    struct Button {
        const char* name;
        const char* tip;
        const char* picture;
    };
    const Button buttons[] = {
        {"tbFindDiff", "Find Difference", "edFindDifference"},
        {"Command3D3", "Concatenate to Clipboard", "edConcatenate"},
        {"tbPrint", "Print Selected Text", "edPrint"},
        {"Command3D2", "Convert Selected Text xBase to VB", "edConvertXBase"},
        {"Command3D1", "Indent Selected Text", "hbIndent"},
        {"tbUncomment", "Uncomment Selected Text", "hbUncomment"},
        {"tbComment", "Comment Selected Text", "hbComment"},
    };
    // Buttons are 495 wide and start 525 apart, which leaves a gap of 30: the first is at 60, the
    // second at 585, the seventh at 3210.
    int left = 60;
    for (const Button& b : buttons) {
        ControlDecl d = Decl(b.name, ControlKind::CommandButton, "", left, 60, 495, 495);
        d.container = "panToolbar";
        d.tag = std::string("TT:[") + b.tip + "]";
        d.picture = b.picture;
        add(d);
        left += 525;
    }
}

void FrmEdit1::connectFileEvents() {
    struct OpenItem {
        const char* menu;
        bool module;
        const char* filter;
    };
    const OpenItem items[] = {
        {"mnuFileBas", false, "Program (*.bas)|*.bas"},
        {"mnuFilePrg", false, "Program (*.prg)|*.prg"},
        {"mnuFileFRM", false, "Forms (*.frm)|*.frm"},
        {"mnuMakFiles", false, "Program (*.mak)|*.mak"},
        {"mnuClsFiles", false, "Class (*.cls)|*.cls"},
        {"mnuFillAll", false, "All Files (*.*)|*.*"},
        {"mnuBasFiles", true, "Program (*.bas)|*.bas"},
        {"mnuFrmFilesn", true, "Forms (*.frm)|*.frm"},
        {"mnuCls", true, "Class (*.cls)|*.cls"},
        {"mnuPrgFiles", true, "Program (*.prg)|*.prg"},
    };
    // The item is captured by value because the table is local to this function and is gone by the
    // time a menu is clicked.
    for (const OpenItem& item : items)
        on(item.menu, Event::Click,
           [this, item](Control&, EventArgs&) { openFromMenu(item.module, item.filter); });
    on("mnuFileSave", Event::Click, [this](Control&, EventArgs&) { save(); });
    on("mnuSaveAs", Event::Click, [this](Control&, EventArgs&) { saveAs(); });
    on("mnuFileClose", Event::Click, [this](Control&, EventArgs&) { closeFile(); });
    on("mnuFileExit", Event::Click, [this](Control&, EventArgs&) { Unload(); });
    // Marks the text as unsaved and records it for Undo. Code that loads text clears the flag
    // after setting the box, so a Change raised by the load itself leaves no mark.
    on("txtEdit", Event::Change, [this](Control& c, EventArgs&) {
        TextChanged = true;
        history_.Record(c.text(), runtime().actionSerial());
    });
    on("mnuUndo", Event::Click, [this](Control&, EventArgs&) { Undo(); });
    on("mnuRedo", Event::Click, [this](Control&, EventArgs&) { Redo(); });
    on("cbProc", Event::Click, [this](Control&, EventArgs&) { sectionChosen(); });
    on("cbProc", Event::KeyPress, [this](Control&, EventArgs& e) {
        // Key 13 is Enter: it moves from the procedure list to the text.
        if (e.keyAscii == 13)
            focusText();
    });
}

void FrmEdit1::OnLoad() {
    // ShowEditor reads this flag; OnQueryUnload clears it once the window is really going to
    // close.
    Editor(addin_).Loaded = true;
    FontChoice& font = txtEdit().font();
    font.name = "Fixedsys";
    font.bold = false;
    font.size = 9;
    ControlChanged(txtEdit());
    OnResize();
}

// The text box ends where the bottom strip begins. At 9600 by 7200 the inner height is 6900, the
// text runs from 600 for 5640 down to 6240, and the strip starts at 6900 - 660 = 6240. The max
// calls keep a very small window from giving negative sizes.
void FrmEdit1::OnResize() {
    if (windowState() == WindowState::Minimized)
        return;
    int innerWidth = width(), innerHeight = height() - kMenuBarTwips;
    txtEdit().move(0, 600, std::max(0, innerWidth - 90), std::max(0, innerHeight - 1260));
    ctl("panToolbar").move(0, 0, std::max(0, innerWidth - 90), 615);
    // The procedure list stays in the strip under the text.
    int stripTop = innerHeight - 660;
    ctl("Label1").move(120, stripTop + 150, 975, 255);
    ctl("cbProc").move(1140, stripTop + 90, 4815, 315);
}

// Cancel in the question and an empty name from the save dialog both stop the unload, with the
// text and the Loaded flag kept. No lets the window close without writing.
void FrmEdit1::OnQueryUnload(bool& cancel, UnloadMode) {
    if (TextChanged) {
        int a = Ask(addin_, ConfirmSaveText(EditorFileName), mb::YesNoCancel + mb::Exclamation,
                    "Confirm Save");
        if (a == answer::Cancel) {
            cancel = true;
            return;
        }
        if (a == answer::Yes) {
            std::string name = AskSaveName();
            if (name.empty()) {
                cancel = true;
                return;
            }
            SaveFile(name);
        }
    }
    // Only a window that really closes counts as closed.
    Editor(addin_).Loaded = false;
}

// A mouse press hides the tool tip window before the event goes on to its handler. An error in
// hiding is absorbed, so the handler still runs.
void FrmEdit1::OnEvent(Control& control, Event event, EventArgs& args) {
    if (event == Event::MouseDown)
        if (Form* tips = addin_.window<Form>("frmToolTips"); tips && tips->loaded())
            ResumeNext([&] { tips->Hide(); });
    Form::OnEvent(control, event, args);
}

// Starts the undo history afresh from the box, so Undo cannot bring back text of the file or
// section shown before. Call it after the new text is set.
void FrmEdit1::textLoaded() {
    history_.Reset(txtEdit().text());
}

// An empty result means there was nothing to undo or redo. The text goes in before the selection,
// whose positions refer to the restored text, and the result counts as unsaved.
void FrmEdit1::showRestored(const std::optional<TextHistory::Restored>& r) {
    if (!r)
        return;
    txtEdit().setText(r->text);
    txtEdit().setSelection(r->selStart, r->selLength);
    TextChanged = true;
    focusText();
}

void FrmEdit1::Undo() {
    showRestored(history_.Undo(txtEdit().text()));
}

void FrmEdit1::Redo() {
    showRestored(history_.Redo(txtEdit().text()));
}

// The watch's callback holds a pointer to this window, so the watch must end with it. The empty
// path also makes fileChangedOutside return early until another file is noted.
void FrmEdit1::OnUnload(bool&) {
    if (watch_)
        runtime().watcher().Unwatch(watch_);
    watch_ = 0;
    stampedPath_.clear();
}

// Remembers how the open file looks on disk now. The same resolved path keeps its watch and only
// gets a new stamp; a new path replaces the watch. It has to follow our own whole-file save, or
// that write would later look like another program's.
void FrmEdit1::noteFileStamp() {
    FileSystem& fs = runtime().files();
    std::string resolved = fs.Resolve(EditorFileName);
    stamp_ = fs.Stamp(resolved);
    if (resolved == stampedPath_ && watch_)
        return;
    if (watch_)
        runtime().watcher().Unwatch(watch_);
    stampedPath_ = resolved;
    watch_ = runtime().watcher().Watch(resolved, [this] { fileChangedOutside(); });
}

// Called by the file watcher. The askingAboutDisk_ guard keeps a second notice from opening
// another question while one is showing. Without unsaved changes the file is reloaded with no
// question.
void FrmEdit1::fileChangedOutside() {
    if (askingAboutDisk_ || !loaded() || stampedPath_.empty())
        return;
    if (runtime().files().Stamp(stampedPath_) == stamp_)
        return; // our own save, or a change already seen
    if (TextChanged) {
        askingAboutDisk_ = true;
        int a =
            Ask(addin_,
                EditorFileName + " has been changed by another program.\n\nReload it and lose the "
                                 "changes made here?",
                mb::YesNo + mb::Exclamation, "File Changed");
        askingAboutDisk_ = false;
        if (a != answer::Yes) {
            stamp_ = runtime().files().Stamp(stampedPath_); // asked once; Save asks again
            // The stamp was just renewed, so comparing stamps no longer shows a difference; this
            // flag is what still makes mayWriteOver ask.
            stampChangedUnseen_ = true;
            return;
        }
    }
    reloadFromDisk();
}

// In module mode the list is rebuilt, which shows the first section, and the section that was open
// is then looked up by name, as its index may have moved. If the name is gone, the first section
// stays on show.
void FrmEdit1::reloadFromDisk() {
    stampChangedUnseen_ = false;
    if (!ModuleMode) {
        OpenFile(EditorFileName);
        return;
    }
    // Copied now because BuildSectionList overwrites CurrentSection.
    std::string section = CurrentSection;
    BuildSectionList();
    for (std::size_t i = 0; i < SectionIndex.size(); ++i) {
        // Index 0 is passed over because BuildSectionList has already loaded it.
        if (SectionIndexName(SectionIndex[i]) != section || i == 0)
            continue;
        int index = static_cast<int>(i);
        cbProc().setText(section);
        CurrentSection = section;
        CurrentSectionIndex = index;
        txtEdit().setText(LoadSection(index));
        refreshCaptionForSection(section);
        TextChanged = false;
        textLoaded();
        break;
    }
}

// Guards a write over the file opened here; a path that resolves to another file passes without a
// question. When the file has changed, Yes alone gives true. No reloads the file and still returns
// false, so the caller must not write after it.
bool FrmEdit1::mayWriteOver(const std::string& path) {
    FileSystem& fs = runtime().files();
    if (stampedPath_.empty() || fs.Resolve(path) != stampedPath_)
        return true;
    if (!stampChangedUnseen_ && fs.Stamp(stampedPath_) == stamp_)
        return true;
    askingAboutDisk_ = true;
    int a = Ask(addin_,
                EditorFileName +
                    " has been changed by another program since it was opened here.\n\nYes: "
                    "save over it (the other program's changes are lost)\nNo: reload it (the "
                    "changes made here are lost)\nCancel: save nothing",
                mb::YesNoCancel + mb::Exclamation, "File Changed");
    askingAboutDisk_ = false;
    if (a == answer::Yes)
        return true;
    if (a == answer::No)
        reloadFromDisk();
    return false;
}

void FrmEdit1::openFromMenu(bool moduleMode, const std::string& filter) {
    ModuleMode = moduleMode;
    OpenWithDialog(filter);
}

void FrmEdit1::OpenWithDialog(const std::string& filter) {
    std::string chosen;
    bool cancelled = false;
    // Blanked so that a name left from an earlier dialog is not taken for a new choice if this one
    // fails.
    ResumeNext([&] { dialog_.FileName = ""; });
    ResumeNext([&] { dialog_.Filter = filter; });
    ResumeNext([&] {
        try {
            dialog_.ShowOpen();
        } catch (const BasicError& e) {
            // ResumeNext absorbs the rethrown error, so without this flag a cancel could not be
            // told from a normal return.
            if (e.number() == err::Cancel)
                cancelled = true;
            throw;
        }
    });
    runtime().DoEvents();
    if (cancelled)
        return;
    chosen = dialog_.FileName;
    if (IsBlank(chosen))
        return;
    ResumeNext([&] { OpenFile(chosen); });
    runtime().DoEvents();
}

void FrmEdit1::OpenFile(const std::string& path) {
    // Set before anything is read because BuildSectionList, LoadSection and noteFileStamp take the
    // path from here, not from an argument.
    EditorFileName = path;
    BasicFiles files(runtime().files());
    try {
        files.Open(path, FileMode::Input, kModuleFile);
    } catch (const std::exception&) {
        Say(addin_, "Can't open file: " + path, mb::Critical, "File Error");
        return;
    }
    // For a module the open above serves only to show that the file can be opened;
    // BuildSectionList reads the bytes on its own, so the file is closed first.
    if (ModuleMode) {
        files.Close(kModuleFile);
        BuildSectionList();
        return;
    }
    setCaption(UCase(path));
    std::string bytes;
    try {
        bytes = files.Input(kModuleFile, files.Lof(kModuleFile));
    } catch (const std::exception& e) {
        Say(addin_,
            "File Read Error : " + std::to_string(ErrorNumber(e)) + "\nDesc: " + ErrorMessage(e) +
                "\nCan't open this file!",
            mb::Critical, "File Error");
        ResumeNext([&] { files.Close(kModuleFile); });
        return;
    }
    // The box holds CR LF lines; the file's own ends come back when it is saved.
    lineEnd_ = LineEndOf(bytes);
    txtEdit().setText(ToCrLfLines(bytes));
    // Measured on the text in the box, after the line ends became CR LF, so a file with bare LF
    // ends can go over the limit although its size on disk does not. A text of exactly the limit
    // is accepted.
    if (txtEdit().text().size() > kMaxSectionChars) {
        Say(addin_, "File too large, open Modules,\nor break the file up into\ntwo smaller files!",
            mb::Critical, "File Too Large");
        txtEdit().setText("");
        ResumeNext([&] { files.Close(kModuleFile); });
        TextChanged = false;
        return;
    }
    if (txtEdit().text().size() > kWarnSectionChars)
        Say(addin_,
            "File is over 30K Bytes,\nany further increase in size\nmay prohibit it's loading "
            "by\nthis editor!",
            mb::Exclamation, "Large File Warning");
    TextChanged = false;
    textLoaded();
    noteFileStamp();
    ResumeNext([&] { files.Close(kModuleFile); });
}

// Reads the module anew and fills the procedure list and SectionIndex in step: entry i of both is
// the same section, so a list index can be passed straight to LoadSection. It ends by showing
// section 0, which means callers that want another section must select it afterwards.
void FrmEdit1::BuildSectionList() {
    Screen& screen = runtime().screen();
    try {
        screen.SetMousePointer(pointer::Hourglass);
        SectionCount = 0;
        SectionIndex.clear();
        cbProc().ClearItems();
        FileStamp stamp = runtime().files().Stamp(EditorFileName);
        std::string bytes = runtime().files().ReadAll(EditorFileName);
        noteFileStamp();
        // Puts back the stamp taken before the read, in place of the later one from noteFileStamp.
        // If another program wrote the file in between, the older stamp no longer matches and the
        // change is noticed.
        stamp_ = stamp;
        for (const ModuleSection& s : tk::BuildSectionList(bytes, EditorFileName)) {
            cbProc().AddItem(s.name);
            SectionIndex.push_back(SectionIndexEntry(s));
            ++SectionCount;
        }
        // One past the last byte, counted from 1: a module of 100 bytes gives 101.
        ReadPosition = static_cast<long>(bytes.size()) + 1;
        // Raised so that an empty index ends in the handler's message instead of a read of
        // SectionIndex[0].
        if (SectionIndex.empty())
            Raise(err::SubscriptOutOfRange);
        std::string name = SectionIndexName(SectionIndex[0]);
        // Has to come before LoadSection, which looks at the list's text through
        // showingDeclarations to learn what kind of section it is loading.
        cbProc().setText(name);
        CurrentSection = name;
        CurrentSectionIndex = 0;
        txtEdit().setText(LoadSection(0));
        screen.SetMousePointer(pointer::Default);
        setCaption(Trim(name) + " of " + UCase(EditorFileName));
        TextChanged = false;
        textLoaded();
    } catch (const std::exception& e) {
        screen.SetMousePointer(pointer::Default);
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

// Decided from the list's text alone, trimmed and in any case, so the list must already name the
// section that is being loaded or saved.
bool FrmEdit1::showingDeclarations() const {
    return UCase(Trim(cbProc().text())) == "(DECLARATIONS)";
}

// Empties the box and returns the section's text for the caller to put there; the caller also
// updates the current section and clears TextChanged. The result is empty after an error or when
// the section is too large, and the user has then been told.
std::string FrmEdit1::LoadSection(int index) {
    Screen& screen = runtime().screen();
    txtEdit().setText("");
    screen.SetMousePointer(pointer::Hourglass);
    try {
        std::string bytes = runtime().files().ReadAll(EditorFileName);
        // A list with nothing chosen may hand in a negative index; it is turned into an error
        // before the cast to an unsigned position.
        if (index < 0 || index >= static_cast<int>(SectionIndex.size()))
            Raise(err::SubscriptOutOfRange);
        // The start position dates from the last BuildSectionList while the bytes are read just
        // now, so the list must be rebuilt after the module is rewritten. The tk:: prefix picks
        // the free function over this method of the same name.
        LoadedSection loaded =
            tk::LoadSection(bytes, SectionIndexStart(SectionIndex[static_cast<std::size_t>(index)]),
                            showingDeclarations());
        screen.SetMousePointer(pointer::Default);
        if (loaded.tooLarge) {
            Say(addin_,
                "Procedure too large, Please \nbreak the Procedure into\ntwo smaller procedures!",
                mb::Critical, "Procedure Too Large");
            return {};
        }
        if (loaded.text.size() > kWarnSectionChars)
            Say(addin_,
                "Procedure is over 30K Bytes,\nany further increase in size\nmay prohibit it's "
                "loading by\nthis "
                "editor!",
                mb::Exclamation, "Large File Warning");
        return loaded.text;
    } catch (const std::exception& e) {
        screen.SetMousePointer(pointer::Default);
        if (ErrorNumber(e) == err::InputPastEndOfFile)
            Say(addin_, "Read Past EOF, possibly Binary File!", mb::Critical, "File Error");
        else
            Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
        return {};
    }
}

// With unsaved changes, the first choice only warns and sets the list back to the current section.
// It clears TextChanged as well, so the next choice replaces the text unless another edit has set
// the flag again.
void FrmEdit1::sectionChosen() {
    Control& list = cbProc();
    if (TextChanged) {
        Say(addin_,
            "The currenty entity has been changed,\nto save, use the File Save Menu.\nYou will not "
            "be prompted "
            "again unless\nadditional changes are made!",
            mb::Exclamation, "Save or Lose Changes");
        TextChanged = false;
        ResumeNext([&] { list.setListIndex(CurrentSectionIndex); });
        return;
    }
    std::string name = list.text();
    // Choosing the section already on show, as when the list is set back, loads nothing and so
    // keeps the text in the box.
    if (name == CurrentSection)
        return;
    int index = list.listIndex();
    txtEdit().setText(LoadSection(index));
    refreshCaptionForSection(name);
    runtime().DoEvents();
    TextChanged = false;
    textLoaded();
    CurrentSection = name;
    CurrentSectionIndex = index;
}

void FrmEdit1::refreshCaptionForSection(const std::string& name) {
    setCaption(Trim(name) + " of " + UCase(EditorFileName));
}

// An error from ShowSave, a cancel included, skips the assignment and is absorbed, so the name
// comes back empty. Callers treat that as a cancel.
std::string FrmEdit1::AskSaveName() {
    std::string name;
    ResumeNext([&] { dialog_.FileName = ""; });
    ResumeNext([&] {
        dialog_.ShowSave();
        name = dialog_.FileName;
    });
    return name;
}

// Does nothing when the text is blank or no file has been opened; saveAs makes neither check.
void FrmEdit1::save() {
    if (IsBlank(txtEdit().text()))
        return;
    if (!EditorFileName.empty())
        SaveFile(EditorFileName);
}

void FrmEdit1::saveAs() {
    std::string name = AskSaveName();
    if (!name.empty())
        SaveFile(name);
}

// Gives no result of its own: callers look at TextChanged. A refused or failed write leaves it
// set, while a finished save, or a reload chosen in mayWriteOver, clears it.
void FrmEdit1::SaveFile(const std::string& path) {
    Screen& screen = runtime().screen();
    FileSystem& fs = runtime().files();
    screen.SetMousePointer(pointer::Hourglass);
    if (!mayWriteOver(path)) {
        screen.SetMousePointer(pointer::Default);
        return;
    }
    if (!ModuleMode) {
        try {
            WriteFileSafely(fs, path, WithLineEnds(txtEdit().text(), lineEnd_));
        } catch (const std::exception& e) {
            screen.SetMousePointer(pointer::Default);
            Say(addin_, ErrorMessage(e), mb::Exclamation, kAppTitle);
            return;
        }
        screen.SetMousePointer(pointer::Default);
        setCaption(UCase(path));
        // After Save As the window belongs to the new file. The name must change before
        // noteFileStamp, which stamps and watches EditorFileName.
        EditorFileName = path;
        TextChanged = false;
        stampChangedUnseen_ = false;
        noteFileStamp();
        return;
    }
    try {
        // A section saved into its own module keeps the module's old bytes
        // as its backup; saved into another file, it is merged from this one.
        std::string source = EditorFileName, backup;
        // The empty source tells SaveSection to merge from the bytes it reads under its own lock.
        // The backup is checked before the save starts, so a refusal leaves the module untouched.
        if (SameModulePath(fs, path, EditorFileName)) {
            source.clear();
            backup = BackupPathFor(path, "BAK");
            if (!BackupRefusal(fs, path, backup).empty() || !fs.IsRegularFile(path)) {
                screen.SetMousePointer(pointer::Default);
                Say(addin_, "Can't make backup file!", mb::Critical, "File Error");
                return;
            }
        }
        SectionMerge merge =
            SaveSection(fs, path, txtEdit().text(), showingDeclarations(), backup, source);
        if (!merge.procedureFound)
            Say(addin_, "eof", mb::OKOnly, kAppTitle);
        screen.SetMousePointer(pointer::Default);
        EditorFileName = path;
        // The new text can shift the start of the sections after it, so the old index no longer
        // fits the file. The rebuild also clears TextChanged and goes back to the first section.
        BuildSectionList();
    } catch (const std::exception& e) {
        screen.SetMousePointer(pointer::Default);
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

// Close saves a module's section into the chosen file from that file's
// own backup, named by Close's rule; the section is found as Save finds it.
void FrmEdit1::saveSectionForClose(const std::string& path) {
    FileSystem& fs = runtime().files();
    if (!mayWriteOver(path))
        return;
    std::string backup = BackupPathFor(path, "bak");
    if (!BackupRefusal(fs, path, backup).empty() || !fs.IsRegularFile(path)) {
        Say(addin_, "Can't open " + backup + "!", mb::Critical, "Close Error");
        return;
    }
    try {
        SectionMerge merge = SaveSection(fs, path, txtEdit().text(), showingDeclarations(), backup);
        if (!merge.procedureFound)
            Say(addin_, "eof", mb::OKOnly, kAppTitle);
        // Cleared only once the section is written, because closeFile unloads the window on the
        // strength of this flag. The section list is left alone, as the window is about to go.
        TextChanged = false;
    } catch (const std::exception& e) {
        Say(addin_, ErrorMessage(e), mb::Critical, "Tinkerly Error");
    }
}

// Asks here so that a section can be saved by Close's own rule. OnQueryUnload would ask again if
// TextChanged were still set, so each path that reaches Unload has it cleared.
void FrmEdit1::closeFile() {
    if (TextChanged) {
        int a = Ask(addin_, ConfirmSaveText(caption()), mb::YesNoCancel + mb::Exclamation,
                    "Confirm Save");
        if (a == answer::Cancel)
            return;
        if (a == answer::Yes) {
            std::string name = AskSaveName();
            if (name.empty())
                return;
            if (ModuleMode)
                saveSectionForClose(name);
            else
                SaveFile(name);
            // A failed save keeps the window and its text.
            if (TextChanged)
                return;
        } else {
            // The answer was No: the unload below does not ask again.
            TextChanged = false;
        }
    }
    Unload();
}

EditorState& Editor(AddIn& addin) {
    return addin.state<EditorState>();
}

// Compares names trimmed and without regard to case, and takes the first match. When none matches
// it returns false and leaves the section on show as it was.
bool FrmEdit1::ShowSection(const std::string& name) {
    for (std::size_t i = 0; i < SectionIndex.size(); ++i) {
        if (!EqualsNoCase(Trim(SectionIndexName(SectionIndex[i])), Trim(name)))
            continue;
        int index = static_cast<int>(i);
        cbProc().setListIndex(index);
        // The text is set as well as the index because LoadSection reads it to tell the
        // declarations from a procedure.
        cbProc().setText(SectionIndexName(SectionIndex[i]));
        CurrentSection = SectionIndexName(SectionIndex[i]);
        CurrentSectionIndex = index;
        txtEdit().setText(LoadSection(index));
        refreshCaptionForSection(CurrentSection);
        TextChanged = false;
        textLoaded();
        return true;
    }
    return false;
}

void OpenEditorAt(AddIn& addin, const std::string& path, const std::string& procedure) {
    ShowEditor(addin);
    auto* f = addin.window<FrmEdit1>("frmEdit1");
    if (!f)
        return;
    // Settles unsaved text before another file takes its place: Cancel gives up the jump, Yes
    // saves first, and No lets OpenFile replace the text.
    if (f->TextChanged) {
        int a = Ask(addin, ConfirmSaveText(f->EditorFileName), mb::YesNoCancel + mb::Exclamation,
                    "Confirm Save");
        if (a == answer::Cancel)
            return;
        if (a == answer::Yes)
            f->SaveFile(f->EditorFileName);
        if (a == answer::Yes && f->TextChanged)
            return; // the save failed: the text stays
    }
    // The order matters: OpenFile reads ModuleMode to decide whether to list sections, and
    // ShowSection searches that list. If the procedure is not in it, the module's first section
    // stays on show.
    f->ModuleMode = true;
    f->OpenFile(path);
    f->ShowSection(procedure);
    ResumeNext([&] { f->SetFocus(f->txtEdit()); });
}

void ShowEditor(AddIn& addin) {
    addin.unloadAtDisconnect("frmEdit1", Editor(addin).Loaded);
    auto& editor = addin.toolWindow<FrmEdit1>("frmEdit1", addin);
    // An editor that is already loaded is left alone, so a second call does not disturb its text.
    if (Editor(addin).Loaded && editor.loaded())
        return;
    editor.Show(false);
}

} // namespace tk
