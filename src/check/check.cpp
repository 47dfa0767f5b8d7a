#include "check/check.h"

#include <algorithm>

#include "check/code_checks.h"
#include "check/form_checks.h"
#include "files/file_bytes.h"
#include "files/path.h"
#include "files/project_entry.h"
#include "ide/model/project_loader.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::check {

namespace {

using ide::FileKind;
using ide::ProjectFile;

// The path as findings name it: relative to the project's folder when it
// lies inside it.
std::string Relative(const std::string& dir, const std::string& path) {
    // With no project folder there is nothing to cut off.
    if (dir.empty())
        return path;
    // The closing slash keeps a sibling folder from matching: with dir "/p", "/p/a.bas" becomes
    // "a.bas" but "/p2/a.bas" stays whole.
    std::string prefix = dir.back() == '/' ? dir : dir + "/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

bool IsDesignerKey(std::string_view key) {
    for (std::string_view k : {"UserControl", "PropertyPage", "UserDocument", "Designer"})
        if (EqualsNoCase(key, k))
            return true;
    return false;
}

// The pointer may refer to the entry's own key, so it must not outlive f.
const char* KindName(const ProjectFile& f) {
    return f.key.empty() ? "File" : f.key.c_str();
}

} // namespace

Report CheckProject(FileSystem& files, const std::string& projectPath) {
    ide::Project project = ide::LoadProject(files, projectPath);
    std::string dir = project.directory();
    std::string projectFile = Relative(dir, project.path());
    Report report;
    report.files = 1;
    std::vector<Finding>& out = report.findings;

    // One locator for every entry, so the project's folder is read once.
    ProjectEntryLocator locator(files, dir);
    for (const ProjectFile& f : project.files()) {
        // User controls, property pages, user documents and designers are
        // forms of their kind; resource and related files the IDE does not
        // read.
        const bool designer = IsDesignerKey(f.key);
        if (f.kind == FileKind::Other && !designer)
            continue;
        if (f.path.empty()) {
            out.push_back({projectFile, f.line, Severity::Error, "empty-entry",
                           std::string(KindName(f)) + " entry names no file"});
            continue;
        }
        const std::string& path = f.resolvedPath;
        if (!files.Exists(path)) {
            // A loop of links is there but cannot be read: said as elsewhere.
            std::string loop;
            try {
                files.FollowLinks(path);
            } catch (const BasicError& e) {
                loop = e.cause().empty() ? e.description() : e.cause();
            }
            if (!loop.empty()) {
                out.push_back({projectFile, f.line, Severity::Error, "unreadable-file",
                               f.path + " cannot be read: " + loop});
                continue;
            }
            out.push_back({projectFile, f.line, Severity::Error, "missing-file",
                           std::string(KindName(f)) + " " + f.path + " does not exist"});
            continue;
        }
        if (!files.IsRegularFile(path)) {
            out.push_back({projectFile, f.line, Severity::Error, "not-a-file",
                           f.path + " is not a regular file"});
            continue;
        }
        // Found in another case than the project spells it.
        EntryLocation where = locator.Locate(f.path);
        if (where.path != where.spelled)
            out.push_back({projectFile, f.line, Severity::Warning, "case-mismatch",
                           f.path + " exists only as " + Relative(dir, path)});

        // Mapped where it is large: a big generated form is read where it
        // lies in the cache, not copied, and its pages go once read.
        FileBytes bytes;
        try {
            bytes = ReadFileBytes(files, path, MapPages::OnUse);
        } catch (const BasicError& e) {
            out.push_back({projectFile, f.line, Severity::Error, "unreadable-file",
                           f.path + " cannot be read: " + e.description()});
            continue;
        }
        ++report.files;
        std::string file = Relative(dir, path);
        if (f.kind == FileKind::Form || designer)
            // A designer's procedures are named for objects its description
            // need not list: no orphan test there.
            CheckForm(files, path, bytes.view(), file, out, !EqualsNoCase(f.key, "Designer"),
                      &bytes);
        else
            CheckCode(bytes.view(), 1, file, nullptr, out);
    }
    std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return report;
}

} // namespace tk::check
