#pragma once
// What the server knows of the user's files: the projects found in the
// workspace folders, the files they list, and each file's text, from the
// editor when it holds the file open, else from the disk (read again
// whenever its size or modification time changes).

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ide/model/project.h"
#include "lsp/code_page.h"
#include "lsp/overlay_file_system.h"
#include "lsp/text_document.h"

namespace tk::lsp {

enum class SourceKind { Form, Module, Class, Project, Other };

// By the file's extension: .frm and .ctl are forms (a description, then code).
SourceKind SourceKindOf(const std::string& path);

struct ProjectState {
    std::string path;                 // the .vbp or .mak
    std::string directory;            // its folder
    std::vector<std::string> members; // the files it lists that exist, as on disk
    std::optional<ide::Project> model;
    std::string error; // why the project could not be read
};

class Workspace {
public:
    Workspace();

    CodePage codePage() const { return page_; }
    void SetCodePage(CodePage page) { page_ = page; }
    OverlayFileSystem& files() { return fs_; }

    // The projects of a folder: those named (relative to it), else the
    // project files in it, else those one or two levels down.
    void AddFolder(const std::string& folder, const std::vector<std::string>& named);
    void AddProject(const std::string& path);
    // Reads the project file again (after it changed).
    void ReloadProject(ProjectState& project);
    std::vector<std::unique_ptr<ProjectState>>& projects() { return projects_; }

    // The project that lists the file (or is it); null when none does.
    ProjectState* ProjectOf(const std::string& path);
    // Every file of every project, each once, in project order.
    std::vector<std::string> AllFiles() const;

    // Editor-held documents.
    void Open(const std::string& path, std::string bytes);
    void Close(const std::string& path);
    bool IsOpen(const std::string& path) const { return open_.count(path) > 0; }
    TextDocument* OpenDocument(const std::string& path);

    // The file's text, open or on disk; null when it cannot be read. A
    // holder keeps its copy even when the workspace reads the file again.
    std::shared_ptr<const TextDocument> Get(const std::string& path);
    // Without touching the disk copies, so worker threads may call it while
    // the workspace stands still: the open document or the copy kept, when
    // it is current, else null (Cached); the file read afresh (Read).
    std::shared_ptr<const TextDocument> Cached(const std::string& path);
    std::shared_ptr<const TextDocument> Read(const std::string& path);

    // Drops the disk copy so the next Get reads the file again.
    void Forget(const std::string& path);

    // An absolute, normalized path, as the maps use.
    static std::string Normalize(const std::string& path);

private:
    struct DiskCopy {
        long long mtime = 0;
        long long size = -1;
        std::shared_ptr<const TextDocument> text;
    };
    // Files on disk are kept only up to this many bytes, the latest read
    // first, so the server's memory follows what it works on, not the
    // size of the project; the others are read again when needed.
    static constexpr std::size_t kDiskCacheBytes = std::size_t{2} << 20;
    void Keep(const std::string& path, DiskCopy copy);
    void Index();

    CodePage page_ = CodePage::Windows1252;
    OverlayFileSystem fs_;
    std::map<std::string, TextDocument> open_;
    std::map<std::string, DiskCopy> disk_;
    std::deque<std::string> diskOrder_; // oldest first
    std::size_t diskBytes_ = 0;
    std::vector<std::unique_ptr<ProjectState>> projects_;
    std::map<std::string, ProjectState*> owner_;
};

} // namespace tk::lsp
