/*
 * Finds projects, records which project owns each file, and hands out file texts. AddFolder leads
 * to AddProject and ReloadProject, which fill the member lists, and Index then derives the owner
 * map from them. Get prefers an open document, then a disk copy whose size and time still match,
 * and only then reads the file and passes it to Keep. The maps are searched by exact path string,
 * so callers must use the form Normalize gives.
 */
#include "lsp/workspace.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ide/model/project_loader.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::lsp {

namespace fs = std::filesystem;

namespace {

// What tells one version of a file on disk from the next.
struct DiskState {
    bool regular = false;
    long long size = 0, mtime = 0;
};

// Returns false, with `state` unchanged, when the file cannot be found.
bool StateOf([[maybe_unused]] FileSystem& files, const std::string& path, DiskState& state) {
#ifdef _WIN32
    // Through the file layer: a narrow name for stat would be taken in the
    // ANSI code page.
    FileStamp stamp = files.Stamp(path);
    if (!stamp.exists)
        return false;
    state = {files.IsRegularFile(path), static_cast<long long>(stamp.size), stamp.modifiedNs};
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Seconds and nanoseconds become one number, so two writes within a second can still be told
    // apart: 1.5 s becomes 1500000000.
    state = {S_ISREG(st.st_mode), static_cast<long long>(st.st_size),
             static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
#endif
    return true;
}

} // namespace

SourceKind SourceKindOf(const std::string& path) {
    // Upper case lets ".frm" and ".FRM" match the same test.
    std::string ext = UCase(fs::path(path).extension().string());
    if (ext == ".FRM" || ext == ".CTL")
        return SourceKind::Form;
    if (ext == ".BAS")
        return SourceKind::Module;
    if (ext == ".CLS")
        return SourceKind::Class;
    if (ext == ".VBP" || ext == ".MAK")
        return SourceKind::Project;
    return SourceKind::Other;
}

// The file layer asks this function for open texts, so it sees the current state of `open_`. The
// function holds `this`, which ties it to this very object.
Workspace::Workspace()
    : fs_([this](const std::string& path) -> const std::string* {
          auto it = open_.find(path);
          return it == open_.end() ? nullptr : &it->second.bytes();
      }) {}

std::string Workspace::Normalize(const std::string& path) {
    std::error_code ec;
    // The clean-up works on the text of the path alone and does not follow links: "/w/a/../b.bas"
    // becomes "/w/b.bas". If no absolute path can be made, the path is used as given.
    fs::path p = fs::absolute(fs::path(path), ec);
    return (ec ? fs::path(path) : p).lexically_normal().string();
}

void Workspace::AddFolder(const std::string& folder, const std::vector<std::string>& named) {
    if (!named.empty()) {
        for (const std::string& name : named)
            AddProject(fs::path(name).is_absolute() ? name : (fs::path(folder) / name).string());
        return;
    }
    std::vector<std::string> found;
    auto scan = [&](const fs::path& dir) {
        std::error_code ec;
        // A folder that cannot be opened gives an empty iteration through `ec` and is passed over.
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec) &&
                SourceKindOf(entry.path().string()) == SourceKind::Project)
                found.push_back(entry.path().string());
    };
    scan(folder);
    // No project at the top: look one and then two levels down, past dot
    // folders (.git and the like).
    std::vector<fs::path> level{fs::path(folder)};
    // The search ends at the first depth that holds a project, but takes all those at that depth.
    // With projects in a/ and in a/b/, only the one in a/ is added.
    for (int depth = 1; found.empty() && depth <= 2; ++depth) {
        std::vector<fs::path> next;
        for (const fs::path& dir : level) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(dir, ec))
                if (entry.is_directory(ec) && !entry.path().filename().string().starts_with('.'))
                    next.push_back(entry.path());
        }
        for (const fs::path& dir : next)
            scan(dir);
        level = std::move(next);
    }
    // Directory order is unspecified; sorting makes the project order stable, and that order
    // decides who owns a shared file.
    std::sort(found.begin(), found.end());
    for (const std::string& path : found)
        AddProject(path);
}

void Workspace::AddProject(const std::string& path) {
    std::string normal = Normalize(path);
    for (const auto& p : projects_)
        if (p->path == normal)
            return;
    auto project = std::make_unique<ProjectState>();
    project->path = normal;
    project->directory = fs::path(normal).parent_path().string();
    // The project is not in `projects_` yet, so the Index call inside ReloadProject misses it; the
    // one below, after the push, is what records its files.
    ReloadProject(*project);
    // `owner_` holds plain pointers to the states. They stay valid as the vector grows because
    // each state has its own allocation.
    projects_.push_back(std::move(project));
    Index();
}

void Workspace::ReloadProject(ProjectState& project) {
    project.members.clear();
    project.model.reset();
    project.error.clear();
    try {
        project.model.emplace(ide::LoadProject(fs_, project.path));
        std::set<std::string> seen;
        for (const ide::ProjectFile& f : project.model->files()) {
            if (f.path.empty())
                continue;
            SourceKind kind = SourceKindOf(f.resolvedPath);
            if (kind == SourceKind::Other || kind == SourceKind::Project)
                continue;
            std::string normal = Normalize(f.resolvedPath);
            // Listed files that do not exist are left out, and a file listed twice is kept once,
            // at its first place.
            if (fs_.IsRegularFile(normal) && seen.insert(normal).second)
                project.members.push_back(normal);
        }
    } catch (const BasicError& e) {
        // A project that fails to load stays in the list, with the reason in `error`.
        project.error = e.description();
    }
    // Runs after a failure too, since the old members were cleared and must leave the owner map.
    Index();
}

void Workspace::Index() {
    owner_.clear();
    for (const auto& p : projects_) {
        // emplace keeps the first entry, so a file listed by two projects belongs to the earlier
        // one.
        owner_.emplace(p->path, p.get());
        for (const std::string& m : p->members)
            owner_.emplace(m, p.get());
    }
}

ProjectState* Workspace::ProjectOf(const std::string& path) {
    auto it = owner_.find(path);
    return it == owner_.end() ? nullptr : it->second;
}

std::vector<std::string> Workspace::AllFiles() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& p : projects_)
        for (const std::string& m : p->members)
            if (seen.insert(m).second)
                out.push_back(m);
    // Open files that no project lists come last, in path order; open project files are left out.
    for (const auto& [path, doc] : open_)
        if (SourceKindOf(path) != SourceKind::Project && seen.insert(path).second)
            out.push_back(path);
    return out;
}

void Workspace::Open(const std::string& path, std::string bytes) {
    open_[path] = TextDocument(std::move(bytes), page_);
    // The editor's text now takes precedence, so the disk copy would only use up cache space.
    Forget(path);
}

void Workspace::Close(const std::string& path) {
    open_.erase(path);
}

TextDocument* Workspace::OpenDocument(const std::string& path) {
    auto it = open_.find(path);
    return it == open_.end() ? nullptr : &it->second;
}

std::shared_ptr<const TextDocument> Workspace::Get(const std::string& path) {
    // This pointer owns nothing: it is valid only while the document stays open, and its text
    // changes with the document. Only texts read from disk are kept alive by their holder.
    if (auto it = open_.find(path); it != open_.end())
        return {std::shared_ptr<const TextDocument>(), &it->second}; // owned by open_
    DiskState st;
    // The size limit keeps each line start within the 32 bits TextDocument stores.
    if (!StateOf(fs_, path, st) || !st.regular || st.size >= (1LL << 32)) {
        Forget(path);
        return nullptr;
    }
    long long mtime = st.mtime;
    if (auto it = disk_.find(path); it != disk_.end()) {
        if (it->second.mtime == mtime && it->second.size == st.size)
            return it->second.text;
        // The stale copy must go before Keep runs: emplace would not replace it, yet its path and
        // size would be counted a second time.
        Forget(path);
    }
    DiskCopy copy;
    try {
        copy.text = std::make_shared<const TextDocument>(fs_.ReadAll(path), page_);
    } catch (const BasicError&) {
        return nullptr;
    }
    // The time and size were taken before the read. If the file changes in between, they no longer
    // match at the next Get, which reads it again.
    copy.mtime = mtime;
    copy.size = st.size;
    // Taken before the move, and needed because Keep may decline to store the copy.
    auto text = copy.text;
    Keep(path, std::move(copy));
    return text;
}

std::shared_ptr<const TextDocument> Workspace::Cached(const std::string& path) {
    if (auto it = open_.find(path); it != open_.end())
        return {std::shared_ptr<const TextDocument>(), &it->second};
    auto it = disk_.find(path);
    DiskState st;
    if (it == disk_.end() || !StateOf(fs_, path, st))
        return nullptr;
    long long mtime = st.mtime;
    // A stale copy is left in place, not forgotten, as other threads may be searching the map.
    if (it->second.mtime != mtime || it->second.size != st.size)
        return nullptr;
    return it->second.text;
}

std::shared_ptr<const TextDocument> Workspace::Read(const std::string& path) {
    try {
        return std::make_shared<const TextDocument>(fs_.ReadAll(path), page_);
    } catch (const BasicError&) {
        return nullptr;
    }
}

void Workspace::Keep(const std::string& path, DiskCopy copy) {
    std::size_t size = copy.text->bytes().size();
    // A text over the whole limit would push out every other copy and still not fit.
    if (size > kDiskCacheBytes)
        return;
    // Copies leave in the order they were read; a hit in Get does not renew one. With 1.5 MiB
    // held, a file of 0.8 MiB first drops the oldest.
    while (diskBytes_ + size > kDiskCacheBytes && !diskOrder_.empty()) {
        Forget(diskOrder_.front());
    }
    diskBytes_ += size;
    diskOrder_.push_back(path);
    disk_.emplace(path, std::move(copy));
}

void Workspace::Forget(const std::string& path) {
    auto it = disk_.find(path);
    if (it == disk_.end())
        return;
    // The size must be subtracted while the entry still exists.
    diskBytes_ -= it->second.text->bytes().size();
    disk_.erase(it);
    // `path` may refer to the very element removed here, as when Keep passes the front of the
    // queue, so it must not be used after this line.
    diskOrder_.erase(std::find(diskOrder_.begin(), diskOrder_.end(), path));
}

} // namespace tk::lsp
