#pragma once
// Which files a code search reads: the entries of a project file (.MAK or
// .VBP) or the source files of one directory, and where each is found.

#include <string>
#include <string_view>
#include <vector>

namespace tk {

class FileSystem;

struct SearchEntry {
    std::string entry;   // the file name the search shows (the line's last word)
    std::string written; // the path as the project line gives it ("" for a directory search)
};

// A project line names a source file when it holds ".frm", ".bas", ".prg"
// or ".cls" in any case.
bool IsProjectFileEntry(std::string_view line);

// The entries of a project file's text, in order. The entry is the line's
// last word (letters, digits, "_" and "."); the written path is what
// follows "=" and any "; ", or the whole line of a .MAK file.
std::vector<SearchEntry> ProjectEntries(std::string_view projectText);

// The names of a directory listing that a directory search reads: those
// holding ".frm", ".bas" or ".prg" in any case (class files are left out).
std::vector<SearchEntry> DirectoryEntries(const std::vector<std::string>& names);

// The project file's directory: the part of its path before the last "\"
// or "/" ("" when there is none).
std::string ProjectDirectory(std::string_view projectFileName);

// Where a project entry is read: where every reader of projects finds it
// (files/project_entry.h) when that is a file; otherwise the entry in the
// project's directory. `found` tells whether the chosen path exists.
std::string ProjectEntryPath(FileSystem& files, const std::string& projectDirectory,
                             const SearchEntry& entry, bool* found = nullptr);

// The path as written, taken relative to the project's directory (the
// entry in it when the line gives no path): the path ProjectEntryPath
// chooses whenever that file exists.
std::string ProjectWrittenPath(const std::string& projectDirectory, const SearchEntry& entry);

// A directory search's path: the directory, "/" and the name.
std::string DirectoryEntryPath(const std::string& directory, const SearchEntry& entry);

} // namespace tk
