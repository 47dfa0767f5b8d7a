#include "files/project_entry.h"

#include "files/file_system.h"
#include "files/path.h"

namespace tk {

namespace {

// "/x", "C:/x", "//server/x": not taken from the project's folder.
bool IsAbsolute(std::string_view path) {
    return (!path.empty() && path[0] == '/') || (path.size() >= 2 && path[1] == ':');
}

bool Exists(FileSystem& fs, const std::string& path) {
    try {
        return fs.Exists(path);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

EntryLocation LocateProjectEntry(FileSystem& fs, std::string_view projectDirectory,
                                 std::string_view written) {
    const std::string slashed = ToSlashes(written);
    const std::string dir = ToSlashes(projectDirectory);
    EntryLocation asWritten;
    asWritten.spelled = IsAbsolute(slashed) ? slashed : JoinPath(dir, slashed);
    asWritten.path = fs.Resolve(asWritten.spelled);
    asWritten.found = Exists(fs, asWritten.path);
    if (asWritten.found)
        return asWritten;
    const std::string name = FileNameOf(slashed);
    if (name.empty())
        return asWritten;
    EntryLocation inFolder;
    inFolder.spelled = JoinPath(dir, name);
    if (inFolder.spelled == asWritten.spelled)
        return asWritten;
    inFolder.path = fs.Resolve(inFolder.spelled);
    inFolder.found = Exists(fs, inFolder.path);
    return inFolder.found ? inFolder : asWritten;
}

} // namespace tk
