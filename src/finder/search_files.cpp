/*
 * Turns a project file's text or a directory's names into SearchEntry pairs, and later turns a
 * pair into a path. ProjectEntries and DirectoryEntries work on text alone; ProjectEntryPath is
 * the one that asks the file system. An empty written path means the entry's name is looked for in
 * the given directory.
 */
#include "finder/search_files.h"

#include "files/file_system.h"
#include "files/project_entry.h"
#include "text/blank.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

std::string_view TrimBlanksAndTabs(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Cuts at the first "=" and then at the last ";": "Module=Util; lib\Util.bas" becomes "Util;
// lib\Util.bas", then "lib\Util.bas" once trimmed.
std::string WrittenPath(std::string_view line) {
    std::string_view value = line;
    if (std::size_t eq = value.find('='); eq != std::string_view::npos)
        value.remove_prefix(eq + 1);
    if (std::size_t semi = value.rfind(';'); semi != std::string_view::npos)
        value.remove_prefix(semi + 1);
    value = TrimBlanksAndTabs(value);
    // Quotes go only as a pair; the size test keeps a lone quote from matching as both ends and
    // size() - 2 from wrapping.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string LastWord(std::string_view line) {
    std::string rest(line);
    std::string word;
    // Ends only when the rest is blank, so it relies on GetNextPlainWord taking something off
    // `rest` at each call.
    while (!IsBlank(rest))
        word = GetNextPlainWord(rest, "_.");
    return Trim(word);
}

bool IsAbsolute(std::string_view path) {
    if (!path.empty() && (path[0] == '\\' || path[0] == '/'))
        return true;
    // A drive letter is enough: "C:Util.bas" counts as absolute too and is not joined to the
    // project's directory.
    return path.size() >= 2 && path[1] == ':';
}

// Joined with this platform's separator; with no directory the name stays
// relative.
std::string InDirectory(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : directory + "/" + name;
}

// Matches anywhere in the text, not just at its end, so "Main.frm.bak" passes for ".frm".
bool HoldsAny(std::string_view s, std::initializer_list<std::string_view> parts) {
    for (std::string_view p : parts)
        if (ContainsNoCase(s, p))
            return true;
    return false;
}

} // namespace

bool IsProjectFileEntry(std::string_view line) {
    return HoldsAny(line, {".frm", ".bas", ".prg", ".cls"});
}

std::vector<SearchEntry> ProjectEntries(std::string_view projectText) {
    std::vector<SearchEntry> entries;
    std::size_t pos = 0;
    while (pos < projectText.size()) {
        std::size_t lf = projectText.find('\n', pos);
        std::size_t end = lf == std::string_view::npos ? projectText.size() : lf;
        std::string_view line = projectText.substr(pos, end - pos);
        // Basic's line ends at its first CR: a stray one (CR CR LF) is no
        // part of the entry.
        line = line.substr(0, line.find('\r'));
        // Without a final line feed this is one past the text's size, which ends the loop.
        pos = end + 1;
        if (!IsProjectFileEntry(line))
            continue;
        entries.push_back({LastWord(line), WrittenPath(line)});
    }
    return entries;
}

std::vector<SearchEntry> DirectoryEntries(const std::vector<std::string>& names) {
    std::vector<SearchEntry> entries;
    for (const std::string& name : names)
        if (HoldsAny(name, {".frm", ".bas", ".prg"}))
            entries.push_back({name, ""});
    return entries;
}

std::string ProjectDirectory(std::string_view projectFileName) {
    std::size_t cut = projectFileName.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string()
                                         : std::string(projectFileName.substr(0, cut));
}

std::string ProjectWrittenPath(const std::string& projectDirectory, const SearchEntry& entry) {
    if (entry.written.empty())
        return InDirectory(projectDirectory, entry.entry);
    return IsAbsolute(entry.written) ? entry.written : InDirectory(projectDirectory, entry.written);
}

std::string ProjectEntryPath(FileSystem& files, const std::string& projectDirectory,
                             const SearchEntry& entry, bool* found) {
    // An exception from the file system counts as "not a file", so the lookup falls back instead
    // of failing.
    auto isFile = [&](const std::string& path) {
        try {
            return files.Exists(path) && !files.IsDirectory(path);
        } catch (const std::exception&) {
            return false;
        }
    };
    if (!entry.written.empty()) {
        EntryLocation where = LocateProjectEntry(files, projectDirectory, entry.written);
        // A located path can still be a directory, so it is checked again before it is chosen.
        if (where.found && isFile(where.path)) {
            if (found)
                *found = true;
            return where.path;
        }
    }
    std::string rule = InDirectory(projectDirectory, entry.entry);
    // The fallback path is returned even when nothing is there; only `found` tells, and the check
    // is skipped when the caller passes null.
    if (found)
        *found = isFile(rule);
    return rule;
}

std::string DirectoryEntryPath(const std::string& directory, const SearchEntry& entry) {
    return InDirectory(directory, entry.entry);
}

} // namespace tk
