/*
 * Runs a text search over the files of a project or a directory and stops at each match until it
 * is told to go on. FindCode builds a Search with its file list and hands it to resume, which
 * opens files through openNext and asks each file's FileScan for the next match. At a match the
 * Search stays in search_ with its scan in place, and Find Next calls resume again. The request
 * and the place to search live in FinderState and the add-in, outside the window. Resetting
 * search_ ends a search, so code that puts up a box compares search_ with its own pointer
 * afterwards.
 */
#include "finder/frm_code_finder.h"

#include "addin/addin.h"
#include "addin/say.h"
#include "addin/shared_services.h"
#include "files/file_system.h"
#include "finder/finder_state.h"
#include "finder/frm_select_directory.h"
#include "finder/match_rules.h"
#include "host/host.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk {

namespace {

constexpr const char* kFilterButton = "MAK Files (*.MAK;*.VBP)|*.mak;*.vbp";
constexpr const char* kFilterMenu = "MAK Files (*.MAK)|*.mak";

// The top counts from the frame, not the window: the last option, at 1020 and 255 high, ends at
// 1275, inside the frame's 1455.
ControlDecl Option(const char* name, const char* caption, int top, int value = 0) {
    ControlDecl d = Decl(name, ControlKind::OptionButton, caption, 180, top, 2175, 255);
    d.container = "Frame3D1";
    d.value = value;
    return d;
}

ControlDecl Button(const char* name, const char* caption, int left, int top) {
    return Decl(name, ControlKind::CommandButton, caption, left, top, 1575, 375);
}

// A menu line hangs under its parent by name through the container field, so declareMenus adds
// each parent before its lines.
ControlDecl MenuLine(const char* name, const char* caption, const char* parent,
                     const char* shortcut = "") {
    ControlDecl d = Decl(name, ControlKind::Menu, caption);
    d.container = parent;
    d.shortcut = shortcut;
    return d;
}

} // namespace

FrmCodeFinder::FrmCodeFinder(AddIn& addin)
    : Form(addin.runtime, "frmCodeFinder", "Tinkerly Code Finder"), CMDialog1(addin.runtime),
      addin_(addin) {
    attachDialog("CMDialog1", CMDialog1);
}

void FrmCodeFinder::Declare() {
    // Passing left and top back in sets the size and leaves the position as it is; OnLoad centres
    // the window later.
    move(left(), top(), 7080, 4800);
    declareControls();
    declareMenus();
    connectEvents();
}

void FrmCodeFinder::declareControls() {
    add(Decl("Label5", ControlKind::Label, "Search Path:", 120, 150, 1215, 255));
    add(Decl("lblSearchPath", ControlKind::Label, "", 1440, 150, 5415, 255));
    add(Decl("Label1", ControlKind::Label, "File:", 120, 480, 1215, 255));
    add(Decl("lblFile", ControlKind::Label, "", 1440, 480, 5415, 255));
    add(Decl("Label2", ControlKind::Label, "Procedure:", 120, 810, 1215, 255));
    add(Decl("lblProcedure", ControlKind::Label, "", 1440, 810, 5415, 255));
    add(Decl("Label3", ControlKind::Label, "Line Number:", 120, 1140, 1215, 255));
    add(Decl("lblLineNumber", ControlKind::Label, "", 1440, 1140, 1575, 255));
    add(Decl("Label4", ControlKind::Label, "Code:", 120, 1470, 1215, 255));
    add(Decl("txtCode", ControlKind::TextBox, "", 120, 1740, 6735, 315));

    add(Decl("Frame3D1", ControlKind::Frame, "Find Type", 120, 2220, 2535, 1455));
    // The value 1 makes this the choice at the start, in line with kind(), which falls back to All
    // Instances.
    add(Option("rbAllInstances", "All Instances", 300, 1));
    add(Option("rbShowDefinitions", "Show Definitions", 660));
    add(Option("rbShowAssignments", "Show Assignments", 1020));

    ControlDecl image = Decl("Image1", ControlKind::Image, "", 2880, 3000, 480, 480);
    image.picture = "tinkerly";
    add(image);

    add(Button("pbFind", "Find", 3600, 2280));
    add(Button("pbFindNext", "Find Next", 3600, 2760));
    add(Button("pbStopSearch", "Stop Search", 3600, 3240));
    add(Button("pbSelectProject", "Select Project", 5280, 2280));
    add(Button("pbSelectDirectory", "Select Directory", 5280, 2760));
    add(Button("pbLoadCodeEditor", "Load Code Editor", 5280, 3240));
    add(Button("pbClose", "Close", 5280, 3720));
    add(Decl("CMDialog1", ControlKind::CommonDialog, "", 2880, 3600, 480, 480));
}

void FrmCodeFinder::declareMenus() {
    add(Decl("mnuFile", ControlKind::Menu, "&File"));
    add(MenuLine("mnuSelectProject", "Select &Project", "mnuFile", "^P"));
    add(MenuLine("mnuSelectDirectory", "Select &Directory", "mnuFile", "^D"));
    add(MenuLine("mnuSep1", "-", "mnuFile"));
    add(MenuLine("mnuExit", "E&xit", "mnuFile", "^X"));
    add(Decl("mnuFind", ControlKind::Menu, "F&ind"));
    add(MenuLine("mnuFindFind", "&Find", "mnuFind", "{F2}"));
    add(MenuLine("mnuFindNext", "Find &Next", "mnuFind", "{F3}"));
    add(MenuLine("mnuStopSearch", "&Stop Search", "mnuFind", "{F4}"));
}

void FrmCodeFinder::connectEvents() {
    // Binds a control's click to a method without arguments, so a button and its menu line can
    // share one handler. Select Project is bound separately below because its handler needs a
    // filter.
    auto click = [this](const char* name, void (FrmCodeFinder::*handler)()) {
        on(name, Event::Click, [this, handler](Control&, EventArgs&) { (this->*handler)(); });
    };
    click("pbFind", &FrmCodeFinder::find);
    click("mnuFindFind", &FrmCodeFinder::find);
    click("pbFindNext", &FrmCodeFinder::findNext);
    click("mnuFindNext", &FrmCodeFinder::findNext);
    click("pbStopSearch", &FrmCodeFinder::stopSearch);
    click("mnuStopSearch", &FrmCodeFinder::stopSearch);
    click("pbClose", &FrmCodeFinder::close);
    click("mnuExit", &FrmCodeFinder::close);
    click("pbSelectDirectory", &FrmCodeFinder::selectDirectory);
    click("mnuSelectDirectory", &FrmCodeFinder::selectDirectory);
    on("pbSelectProject", Event::Click,
       [this](Control&, EventArgs&) { selectProject(kFilterButton); });
    on("mnuSelectProject", Event::Click,
       [this](Control&, EventArgs&) { selectProject(kFilterMenu); });
    click("pbLoadCodeEditor", &FrmCodeFinder::loadCodeEditor);
}

void FrmCodeFinder::OnLoad() {
    Finder(addin_).Loaded = true;
    CenterForm(*this);
    // Comes before the caption is set, because the label shows ProjectFileName as this call leaves
    // it.
    RefreshProjectFileName(addin_);
    ctl("lblSearchPath").setCaption(addin_.ProjectFileName);
    // Arms OnActivate for one run; without it a caller's request would never start.
    CodeFinderJustLoaded = true;
}

// A caller's request (the toolbar's quick searches) starts at the first
// activation only; later activations just bring the window forward.
void FrmCodeFinder::OnActivate() {
    if (!CodeFinderJustLoaded)
        return;
    // Cleared before FindCode, which can put up a box: an activation that follows the box then
    // returns above and does not start the search again.
    CodeFinderJustLoaded = false;
    if (Finder(addin_).SearchText.empty())
        return;
    // The request is turned into an option button because kind() reads the buttons and not
    // FindType. With None the choice already in the window stands.
    switch (Finder(addin_).FindType) {
    case FindRequest::AllInstances:
        ctl("rbAllInstances").setValue(1);
        break;
    case FindRequest::Definitions:
        ctl("rbShowDefinitions").setValue(1);
        break;
    case FindRequest::Assignments:
        ctl("rbShowAssignments").setValue(1);
        break;
    default:
        break;
    }
    FindCode();
}

// Clears the request along with the loaded mark, since FinderState outlives the window: a text
// left here would make OnActivate search by itself the next time the window opens. The directory
// and the choice between project and directory are kept.
void FrmCodeFinder::OnQueryUnload(bool&, UnloadMode) {
    Finder(addin_).Loaded = false;
    Finder(addin_).SearchText = "";
    Finder(addin_).FindType = FindRequest::None;
}

void FrmCodeFinder::OnUnload(bool&) {
    // A search waiting at a match ends with the window.
    search_.reset();
    pointer(pointer::Default);
}

void FrmCodeFinder::pointer(int shape) {
    ResumeNext([&] { runtime().screen().SetMousePointer(shape); });
}

// Read again for every call of Next, so an option changed while a search waits takes effect at the
// next Find Next, from the line after the current match.
MatchKind FrmCodeFinder::kind() const {
    if (ctl("rbShowDefinitions").value() == 1)
        return MatchKind::Definitions;
    if (ctl("rbShowAssignments").value() == 1)
        return MatchKind::Assignments;
    return MatchKind::AllInstances;
}

void FrmCodeFinder::FindCode() {
    // A search still waiting at a match is replaced by the new one.
    search_.reset();
    // Find stays disabled while a search runs or waits. It is enabled again when the file list
    // cannot be built, at the end of the search, by Stop Search and by a change of place.
    ctl("pbFind").setEnabled(false);
    // The Search keeps its own copy of the text, so what is later written to FinderState does not
    // change the text of a search under way.
    auto search = std::make_unique<Search>(Finder(addin_).SearchText);
    // The list is built before search_ takes the Search over; a project that cannot be read
    // therefore leaves no search behind for Find Next.
    if (!buildFileList(*search)) {
        ctl("pbFind").setEnabled(true);
        return;
    }
    search_ = std::move(search);
    Finder(addin_).SearchState = SearchStatus::Searching;
    resume();
}

// Returns false just when the project file cannot be read. An empty list still counts as success:
// resume then finds nothing to open and goes straight to the "Search Complete" box.
bool FrmCodeFinder::buildFileList(Search& search) {
    FileSystem& files = runtime().files();
    // Copied into the search because openNext chooses the path rule by it for every file, also
    // after a wait at a match.
    search.inProject = Finder(addin_).SearchInProject;
    if (search.inProject) {
        std::string project;
        try {
            project = files.ReadAll(addin_.ProjectFileName);
        } catch (const std::exception&) {
            Say(addin_, "Can't open " + addin_.ProjectFileName, mb::Critical, "File Error");
            return false;
        }
        pointer(pointer::Hourglass);
        search.SearchFiles = ProjectEntries(project);
        search.directory = ProjectDirectory(addin_.ProjectFileName);
        pointer(pointer::Default);
    } else {
        pointer(pointer::Hourglass);
        search.directory = Finder(addin_).SearchDirectory;
        // A directory that cannot be listed has no files to search.
        ResumeNext(
            [&] { search.SearchFiles = DirectoryEntries(files.List(search.directory, "*.*")); });
        pointer(pointer::Default);
    }
    return true;
}

// Opens the next listed file that can be read; false when none is left.
bool FrmCodeFinder::openNext(Search& search) {
    FileSystem& files = runtime().files();
    while (search.next < search.SearchFiles.size()) {
        // The index moves on before the file is read, so an unreadable file is passed over: if
        // entry 0 fails, next is already 1 and the loop tries entry 1.
        const SearchEntry& entry = search.SearchFiles[search.next++];
        const std::string path = search.inProject ? ProjectEntryPath(files, search.directory, entry)
                                                  : DirectoryEntryPath(search.directory, entry);
        try {
            search.bytes = files.ReadAll(path);
        } catch (const std::exception&) {
            Say(addin_, "Can't open " + path, mb::Critical, "File Error");
            // The window may have gone while the box was up.
            if (search_.get() != &search)
                return false;
            continue;
        }
        ctl("lblFile").setCaption(entry.entry);
        search.path = path;
        pointer(pointer::Hourglass);
        // The scan works on the finder, text and bytes held in the same Search, so it is made
        // after the bytes are read, and they must stay unchanged for as long as it lives.
        search.scan = std::make_unique<FileScan>(search.finder, search.text, search.bytes);
        return true;
    }
    return false;
}

// Goes on from where the search stopped: through the rest of the open file
// and the files after it, up to the next match or the end.
void FrmCodeFinder::resume() {
    // The running_ test turns away a second call that comes in from an event while a box of the
    // first one is up.
    if (!search_ || running_)
        return;
    running_ = true;
    // Kept to recognise the search later. After a box it may point to a freed object, so it is
    // compared with search_ before it is used again.
    Search* search = search_.get();
    search->waiting = false;
    // With two files and one match in the second, the first round ends with an empty scan and the
    // next opens entry 1 and returns at the match, with next at 2. Find Next goes on in that scan,
    // finds no more, and openNext returns false because 2 is the size of the list.
    while (true) {
        // A scan left from the last match is continued without opening anything. openNext returns
        // false both at the end of the list and when the search was ended during a box; the test
        // after the loop tells the two apart.
        if (!search->scan && !openNext(*search))
            break;
        if (search_.get() != search) { // closed while a box was up
            running_ = false;
            return;
        }
        FoundLine found;
        if (search->scan && search->scan->Next(kind(), found)) {
            Finder(addin_).SearchState = SearchStatus::Waiting;
            // The text and title found are views, so they are copied into strings for the
            // controls; the scan and its bytes are kept for the next call.
            ctl("txtCode").setText(std::string(found.text));
            ctl("lblLineNumber").setCaption(std::to_string(found.number));
            ctl("lblProcedure").setCaption(std::string(found.title));
            pointer(pointer::Default);
            search->waiting = true;
            running_ = false;
            return;
        }
        pointer(pointer::Default);
        // The scan goes first because it looks into the bytes cleared next. An empty scan also
        // makes the next round open a file.
        search->scan.reset();
        search->bytes.clear();
    }
    running_ = false;
    if (search_.get() != search)
        return;
    // Freed before the box is shown, so a Find Next chosen meanwhile has nothing to resume.
    search_.reset();
    Say(addin_, "No more instances of search string\ncan be found.", mb::Exclamation,
        "Search Complete");
    // Inside ResumeNext because the window may have been closed while the box was up.
    ResumeNext([&] { ctl("pbFind").setEnabled(true); });
}

void FrmCodeFinder::endSearch() {
    search_.reset();
}

void FrmCodeFinder::find() {
    Finder(addin_).SearchText =
        runtime().dialogs().InputBox("Please enter the search string that you wish to find.",
                                     "Enter Search Pattern", "search pattern");
    FindCode();
}

// With a text but no waiting search, as after the last match, no search is started; a new pass
// needs Find.
void FrmCodeFinder::findNext() {
    if (Finder(addin_).SearchText.empty()) {
        Say(addin_, "You have not entered a search string!", mb::Critical, "Search Aborted");
        return;
    }
    Finder(addin_).SearchState = SearchStatus::Searching;
    if (waiting())
        resume();
}

void FrmCodeFinder::stopSearch() {
    // A search ended here does not reach the end of resume, which would otherwise enable Find.
    ctl("pbFind").setEnabled(true);
    Finder(addin_).SearchState = SearchStatus::Stop;
    if (waiting())
        endSearch();
}

void FrmCodeFinder::loadCodeEditor() {
    // The path and the procedure label belong to a match while the search waits at it, so the
    // editor is opened in that state alone.
    if (!search_ || !search_->waiting || search_->path.empty()) {
        Say(addin_, "Find some code first: Load Code Editor opens the file of the match.",
            mb::Exclamation, "Load Code Editor");
        return;
    }
    if (!addin_.openEditorAt)
        return;
    // The label holds the title that resume showed: "Function Total" gives "Total", and
    // "declarations", for a match before any procedure, passes through unchanged.
    std::string procedure = ctl("lblProcedure").caption();
    // "Sub Name(...)" and the like: the editor lists sections by name.
    std::string name(ProcedureNameOf(procedure));
    addin_.openEditorAt(search_->path, name);
}

void FrmCodeFinder::searchPlaceChanged() {
    // A waiting search holds the file list of the old place and would go on through it at the next
    // Find Next.
    if (waiting())
        endSearch();
    ctl("pbFind").setEnabled(true);
}

void FrmCodeFinder::close() {
    // The search itself is freed in OnUnload, not here.
    Finder(addin_).SearchState = SearchStatus::Close;
    Unload();
}

void FrmCodeFinder::selectDirectory() {
    // The picker is modal, so SearchDirectory is settled by the time the caption takes it.
    ShowSelectDirectory(addin_);
    ctl("lblSearchPath").setCaption(Finder(addin_).SearchDirectory);
    Finder(addin_).SearchInProject = false;
    searchPlaceChanged();
}

void FrmCodeFinder::selectProject(const std::string& filter) {
    // Title, name and filter are set first because setAction opens the dialog with them; the name
    // chosen is read back after it.
    CMDialog1.DialogTitle = "Select Project";
    CMDialog1.FileName = "";
    CMDialog1.Filter = filter;
    ResumeNext([&] { CMDialog1.setAction(cdl::ActionOpen); });
    // The project name belongs to the add-in, and buildFileList reads it from there at the next
    // Find.
    addin_.ProjectFileName = CMDialog1.FileName;
    Finder(addin_).SearchInProject = true;
    ctl("lblSearchPath").setCaption(addin_.ProjectFileName);
    searchPlaceChanged();
}

FinderState& Finder(AddIn& addin) {
    return addin.state<FinderState>();
}

void ShowCodeFinder(AddIn& addin) {
    addin.unloadAtDisconnect("frmCodeFinder", Finder(addin).Loaded);
    // Shown modeless, so a caller sets SearchText and FindType before this call; the first
    // activation reads them.
    addin.toolWindow<FrmCodeFinder>("frmCodeFinder", addin).Show(false);
}

} // namespace tk
