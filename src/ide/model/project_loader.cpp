#include "ide/model/project_loader.h"

#include <memory>

#include "files/project_entry.h"
#include "text/basic_error.h"

namespace tk::ide {

namespace {

// Reads a whole file; a failure names the file. A missing directory is
// reported as a missing file, and every other failure as an access error,
// since to the user both mean the project cannot be opened.
std::string ReadNamedFile(FileSystem& files, const std::string& path) {
    // A device or a pipe could be read for ever: refused before it is opened.
    // Asked in this order, a plain file (nearly every one) costs one question.
    if (!files.IsRegularFile(path) && files.Exists(path) && !files.IsDirectory(path))
        Raise(err::PathFileAccessError,
              ErrorText(err::PathFileAccessError) + ": " + path + " (not a regular file)");
    try {
        return files.ReadAll(path);
    } catch (const BasicError& e) {
        // A loop of links is no missing file: the system's words say so.
        if ((e.number() == err::FileNotFound || e.number() == err::PathNotFound) &&
            e.cause().empty())
            Raise(err::FileNotFound, ErrorText(err::FileNotFound) + ": " + path);
        std::string reason = e.cause().empty() ? e.description() : e.cause();
        bool directory = false;
        if (e.cause().empty())
            ResumeNext([&] { directory = files.IsDirectory(path); });
        if (directory)
            reason = "it is a directory";
        throw BasicError(err::PathFileAccessError,
                         ErrorText(err::PathFileAccessError) + ": " + path + " (" + reason + ")",
                         e.cause());
    }
}

} // namespace

Project LoadProject(FileSystem& files, const std::string& path) {
    std::string where = files.Resolve(path);
    std::string bytes = ReadNamedFile(files, where);
    // As Project::directory() gives it.
    std::size_t slash = where.find_last_of('/');
    std::string directory = slash == std::string::npos ? std::string() : where.substr(0, slash);
    // One locator for the lines as loaded, so a folder is read once, not
    // once a line; files added later are looked for afresh.
    auto loading = std::make_shared<std::unique_ptr<ProjectEntryLocator>>(
        std::make_unique<ProjectEntryLocator>(files, directory));
    Project project =
        Project::Parse(bytes, where, [&files, directory, loading](const std::string& written) {
            if (*loading)
                return (*loading)->Locate(written).path;
            return LocateProjectEntry(files, directory, written).path;
        });
    loading->reset();
    return project;
}

FormFile LoadForm(FileSystem& files, const std::string& path) {
    // Opening resolves the path; resolving it here as well cost a stat more.
    return FormFile::Parse(ReadNamedFile(files, path));
}

std::string LoadText(FileSystem& files, const std::string& path) {
    return ReadNamedFile(files, files.Resolve(path));
}

} // namespace tk::ide
