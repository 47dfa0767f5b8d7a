#pragma once
// Where a file that a project lists is read on this machine: the one rule
// of every reader of projects (check, find, the IDE's project model and so
// the add-in), so they all find the same file.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tk {

class FileSystem;

struct EntryLocation {
    std::string path;    // where it is read: the disk's spelling when found
    std::string spelled; // the same path as the project spells it
    bool found = false;  // whether `path` exists (a file or a directory)
};

// First the path as written ("\" read as "/"), taken from the project's
// folder unless absolute; then the file of that name in the project's
// folder, which is where a path written on another machine
// (C:\VB\PROJ\MAIN.FRM) or a folder since flattened finds its file. Names
// are found in any case. When neither exists, the path as written.
EntryLocation LocateProjectEntry(FileSystem& fs, std::string_view projectDirectory,
                                 std::string_view written);

// The same answers for the entries of one project: a folder in which one
// name had to be matched without regard to case is read once, not once
// for each of its entries (a .mak of many lines that name no file cost a
// folder read each). For one run over a project; a folder is not read
// again.
class ProjectEntryLocator {
public:
    ProjectEntryLocator(FileSystem& fs, std::string_view projectDirectory);
    EntryLocation Locate(std::string_view written);

private:
    struct Folder {
        std::unordered_set<std::string> names;
        std::unordered_map<std::string, std::string> byUpperCase; // first in byte order
    };
    // As FileSystem::Resolve; `found` whether the path exists.
    std::string Resolve(const std::string& path, bool& found);
    // The folder's names, read on first use; null where it cannot be listed.
    const Folder* FolderAt(const std::string& directory);
    bool Exists(const std::string& path);

    FileSystem& fs_;
    std::string directory_;
    std::unordered_map<std::string, std::optional<Folder>> folders_;
};

} // namespace tk
