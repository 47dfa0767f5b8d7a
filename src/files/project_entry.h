#pragma once
// Where a file that a project lists is read on this machine: the one rule
// of every reader of projects (check, find, the IDE's project model and so
// the add-in), so they all find the same file.

#include <string>
#include <string_view>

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

} // namespace tk
