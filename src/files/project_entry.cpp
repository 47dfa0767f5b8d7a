/*
 * Finds the file a project entry names by trying at most two paths, the one written and then the
 * bare file name in the project's folder. Locate builds each path, and Resolve walks it part by
 * part against the folder listings that FolderAt keeps in folders_, asking the file system about
 * the end result. Listings are not refreshed, so a locator can miss a file created after its
 * folder was read.
 */
#include "files/project_entry.h"

#include "files/file_system.h"
#include "files/path.h"
#include "text/strings.h"

namespace tk {

namespace {

// "/x", "C:/x", "//server/x": not taken from the project's folder.
bool IsAbsolute(std::string_view path) {
    // Expects slashes already converted. A drive needs no slash after it: "C:x" counts as absolute
    // too.
    return (!path.empty() && path[0] == '/') || (path.size() >= 2 && path[1] == ':');
}

bool Exists(FileSystem& fs, const std::string& path) {
    try {
        return fs.Exists(path);
    } catch (const std::exception&) {
        // A failed query counts as absent, so Locate can still try its second path.
        return false;
    }
}

} // namespace

EntryLocation LocateProjectEntry(FileSystem& fs, std::string_view projectDirectory,
                                 std::string_view written) {
    return ProjectEntryLocator(fs, projectDirectory).Locate(written);
}

ProjectEntryLocator::ProjectEntryLocator(FileSystem& fs, std::string_view projectDirectory)
    : fs_(fs), directory_(ToSlashes(projectDirectory)) {}

EntryLocation ProjectEntryLocator::Locate(std::string_view written) {
    const std::string slashed = ToSlashes(written);
    const std::string& dir = directory_;
    EntryLocation asWritten;
    asWritten.spelled = IsAbsolute(slashed) ? slashed : JoinPath(dir, slashed);
    asWritten.path = Resolve(asWritten.spelled, asWritten.found);
    if (asWritten.found)
        return asWritten;
    // With "FORMS\MAIN.FRM" missing under the project's folder, this leaves "MAIN.FRM" to look for
    // directly in it.
    const std::string name = FileNameOf(slashed);
    if (name.empty())
        return asWritten;
    EntryLocation inFolder;
    inFolder.spelled = JoinPath(dir, name);
    // An entry without a folder gives the same path again, so a second walk could find nothing
    // new.
    if (inFolder.spelled == asWritten.spelled)
        return asWritten;
    inFolder.path = Resolve(inFolder.spelled, inFolder.found);
    return inFolder.found ? inFolder : asWritten;
}

bool ProjectEntryLocator::Exists(const std::string& path) {
    return tk::Exists(fs_, path);
}

const ProjectEntryLocator::Folder* ProjectEntryLocator::FolderAt(const std::string& directory) {
    // The empty slot goes in before the listing is tried, so a folder that cannot be listed is
    // remembered as null and not tried again.
    auto [at, fresh] = folders_.try_emplace(directory);
    if (fresh) {
        std::vector<std::string> names;
        bool listed = false;
        try {
            listed = fs_.ListNames(directory, names);
        } catch (const std::exception&) {
            listed = false;
        }
        if (listed) {
            Folder folder;
            for (std::string& n : names) {
                std::string upper = UCase(n);
                // With "Main.frm" and "MAIN.FRM" both on disk, the second is kept, as "A" sorts
                // before "a", whatever order they are listed in.
                auto [match, added] = folder.byUpperCase.try_emplace(upper, n);
                if (!added && n < match->second)
                    match->second = n;
                folder.names.insert(std::move(n));
            }
            at->second = std::move(folder);
        }
    }
    return at->second ? &*at->second : nullptr;
}

std::string ProjectEntryLocator::Resolve(const std::string& path, bool& found) {
    found = false;
    if (path.empty())
        return path;
    // Each name is looked up in its folder's names, read once; found, the
    // file is asked for once, since a link may lead nowhere.
    std::string done = PathRoot(path);
    std::vector<std::string> parts = PathComponents(std::string_view(path).substr(done.size()));
    bool respelled = false;
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "." || part == "..") {
            done = JoinPath(done, part);
            continue;
        }
        const Folder* folder = FolderAt(done.empty() ? "." : done);
        if (!folder) {
            // A folder that cannot be listed: the file system's own way.
            std::string real = fs_.Resolve(path);
            found = Exists(real);
            return real;
        }
        // An exact name wins over one that differs only in case.
        if (folder->names.count(part)) {
            done = JoinPath(done, part);
            continue;
        }
        auto match = folder->byUpperCase.find(UCase(part));
        // Nothing matches in any case: the remaining parts are added as written, and found stays
        // false without asking the file system.
        if (match == folder->byUpperCase.end())
            break;
        done = JoinPath(done, match->second);
        respelled = true;
    }
    if (i < parts.size()) {
        for (; i < parts.size(); ++i)
            done = JoinPath(done, parts[i]);
        return done;
    }
    // As written when it is spelt as on disk.
    const std::string& real = respelled ? done : path;
    found = Exists(real);
    // A respelled path is returned even when it does not exist, as with a link that leads nowhere.
    return found || respelled ? real : done;
}

} // namespace tk
