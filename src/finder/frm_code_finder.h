#pragma once
// The Code Finder window: where the search looks (a project file or a
// directory), the search text, each match with its file, procedure and line
// number, and Find Next, Stop Search and Close. A search that reaches a
// match shows it and returns; Find Next resumes it from there, so the window
// stays responsive while the search waits.

#include <memory>
#include <string>
#include <vector>

#include "finder/file_scan.h"
#include "finder/search_files.h"
#include "finder/text_finder.h"
#include "platform/common_dialog.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmCodeFinder : public Form {
public:
    explicit FrmCodeFinder(AddIn& addin);

    // Runs a search from the first file up to its first match.
    void FindCode();
    // Whether a search waits at a match for Find Next.
    bool waiting() const { return search_ && search_->waiting; }

    CommonDialog CMDialog1;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnQueryUnload(bool& cancel, UnloadMode mode) override;
    void OnUnload(bool& cancel) override;

private:
    struct Search {
        explicit Search(const std::string& text) : text(text), finder(text) {}
        std::string text;
        TextFinder finder;
        bool inProject = true;
        std::string directory; // the project's directory or SearchDirectory
        std::vector<SearchEntry> SearchFiles;
        std::size_t next = 0; // the entry to open after the current one
        std::string bytes;    // the open file
        std::unique_ptr<FileScan> scan;
        bool waiting = false;
        std::string path; // the open file as read
    };

    void declareControls();
    void declareMenus();
    void connectEvents();
    bool buildFileList(Search& search);
    void resume();
    bool openNext(Search& search);
    MatchKind kind() const;
    void endSearch();
    void loadCodeEditor();
    // A new folder or project: a search waiting at a match ends, and Find
    // can start the next.
    void searchPlaceChanged();
    void pointer(int shape);

    void find();
    void findNext();
    void stopSearch();
    void close();
    void selectDirectory();
    void selectProject(const std::string& filter);

    AddIn& addin_;
    bool CodeFinderJustLoaded = false;
    std::unique_ptr<Search> search_;
    bool running_ = false; // inside resume(), between matches
};

// Shows frmCodeFinder modeless (it is brought forward when already open).
void ShowCodeFinder(AddIn& addin);

} // namespace tk
