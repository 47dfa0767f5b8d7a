/*
 * Runs the checks on a project or a single file and turns their findings into protocol
 * diagnostics. Findings name files relative to the project's directory, so RelativeTo shortens
 * paths on the way in and AbsoluteIn restores them as map keys on the way out. ToDiagnostics then
 * shifts line numbers and converts the messages to UTF-8.
 */
#include "lsp/diagnostics.h"

#include <filesystem>

#include "check/code_checks.h"
#include "check/form_checks.h"
#include "text/basic_error.h"

namespace tk::lsp {

namespace {

std::string RelativeTo(const std::string& dir, const std::string& path) {
    // The closing slash belongs to the prefix, so "/a/b" does not match "/a/bc/x.frm". A path
    // outside dir comes back unchanged.
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    return !prefix.empty() && path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

std::string AbsoluteIn(const std::string& dir, const std::string& file) {
    if (file.starts_with('/'))
        return Workspace::Normalize(file);
    return Workspace::Normalize((std::filesystem::path(dir) / file).string());
}

} // namespace

std::map<std::string, std::vector<check::Finding>> ProjectFindings(Workspace& workspace,
                                                                   ProjectState& project) {
    std::map<std::string, std::vector<check::Finding>> out;
    out[project.path];
    check::Report report;
    try {
        report = check::CheckProject(workspace.files(), project.path);
    } catch (const BasicError& e) {
        out[project.path].push_back({RelativeTo(project.directory, project.path), 0,
                                     check::Severity::Error, "unreadable-file", e.description()});
        return out;
    }
    for (check::Finding& f : report.findings)
        out[AbsoluteIn(project.directory, f.file)].push_back(std::move(f));
    return out;
}

std::vector<check::Finding> FileFindings(Workspace& workspace, const std::string& path) {
    std::vector<check::Finding> out;
    ProjectState* project = workspace.ProjectOf(path);
    SourceKind kind = SourceKindOf(path);
    if (kind == SourceKind::Project) {
        if (project) {
            // A project file has no check of its own, so the whole project is checked and only the
            // entry under this path is kept.
            auto all = ProjectFindings(workspace, *project);
            return all[path];
        }
        return out;
    }
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    if (!doc)
        return out;
    // A file outside any project is reported by its bare name.
    std::string file = project ? RelativeTo(project->directory, path)
                               : std::filesystem::path(path).filename().string();
    if (kind == SourceKind::Form)
        check::CheckForm(workspace.files(), path, doc->bytes(), file, out);
    else
        check::CheckCode(doc->bytes(), 1, file, nullptr, out);
    return out;
}

Json ToDiagnostics(const TextDocument& doc, const std::vector<check::Finding>& findings) {
    Json out = Json::array();
    for (const check::Finding& f : findings) {
        long line = f.line > 0 ? f.line - 1 : 0;
        Range range = f.line > 0 ? doc.LineRange(line) : Range{};
        out.push_back({{"range", ToJson(range)},
                       {"severity", f.severity == check::Severity::Error ? 1 : 2},
                       {"code", f.code},
                       {"source", "tinkerly"},
                       {"message", ToUtf8(f.message, doc.codePage())}});
    }
    return out;
}

} // namespace tk::lsp
