#include "text_files.h"

#include <memory>
#include <ostream>
#include <set>

#include "files/file_system.h"
#include "files/replace_session.h"
#include "formfile/code_part.h"
#include "ide/model/project_loader.h"
#include "text/basic_error.h"
#include "text/line_ends.h"
#include "text/strings.h"

namespace tk::cli {

namespace {

std::string ExtensionOf(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return {};
    return UCase(std::string_view(path).substr(dot));
}

bool IsProjectFile(const std::string& path) {
    std::string ext = ExtensionOf(path);
    return ext == ".VBP" || ext == ".MAK";
}

struct Line {
    std::string_view text; // without its CR LF
    bool ended;
};

std::vector<Line> CrLfLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t at = text.find("\r\n", start);
        if (at == std::string_view::npos) {
            lines.push_back({text.substr(start), false});
            break;
        }
        lines.push_back({text.substr(start, at - start), true});
        start = at + 2;
    }
    return lines;
}

// Output lines that came from Attribute lines get those lines back as they
// were: a command must not comment, indent or convert them.
std::string KeepAttributeLines(std::string_view input, std::string_view output,
                               const std::vector<long>& origins) {
    std::vector<Line> in = CrLfLines(input);
    bool any = false;
    for (const auto& l : in)
        any = any || IsAttributeLine(l.text);
    if (!any)
        return std::string(output);
    std::vector<Line> out = CrLfLines(output);
    std::string kept;
    kept.reserve(output.size());
    for (std::size_t j = 0; j < out.size(); ++j) {
        long from = origins.empty() ? static_cast<long>(j) : j < origins.size() ? origins[j] : -1;
        bool attribute = from >= 0 && static_cast<std::size_t>(from) < in.size() &&
                         IsAttributeLine(in[from].text);
        kept.append(attribute ? in[from].text : out[j].text);
        if (out[j].ended)
            kept.append("\r\n");
    }
    return kept;
}

} // namespace

bool TransformFile(const std::string& path, std::string_view bytes, const CrLfTransform& transform,
                   std::string& result, std::string& error) {
    const std::string ext = ExtensionOf(path);
    const bool isForm = ext == ".FRM";
    std::size_t codeStart = 0;
    if (isForm || ext == ".CLS") {
        std::optional<std::size_t> start = CodeStart(bytes, isForm);
        if (!start) {
            error = isForm ? "not a form file, or its description does not end"
                           : "the class header does not end";
            return false;
        }
        codeStart = *start;
    }
    std::string_view code = bytes.substr(codeStart);
    result.assign(bytes.substr(0, codeStart));
    if (code.empty()) {
        result.append(code);
        return true;
    }
    std::string crlf = ToCrLfLines(code);
    std::string out;
    std::vector<long> origins;
    bool done = transform(crlf, out, origins, error);
    if (isForm || ext == ".CLS")
        out = KeepAttributeLines(crlf, out, origins);
    result += RestoreLineEnds(code, out, origins.empty() ? nullptr : &origins);
    return done;
}

std::string TakeBatchOptions(Args& args, BatchOptions& options) {
    options.inPlace = TakeFlag(args, "--in-place");
    options.inPlace = TakeFlag(args, "-i") || options.inPlace;
    options.check = TakeFlag(args, "--check");
    bool backup = TakeOption(args, "--backup", options.backup);
    if (!backup && TakeFlag(args, "--backup"))
        return "--backup needs a SUFFIX";
    if (backup && options.backup.empty())
        return "--backup needs a SUFFIX";
    if (backup && !options.inPlace)
        return "--backup goes with --in-place";
    if (options.inPlace && options.check)
        return "--in-place and --check do not go together";
    return {};
}

namespace {

// The files to work on: each path given, a project file standing for the
// forms, modules and classes it lists; each file once.
std::vector<std::string> FilesToDo(Io& io, const std::vector<std::string>& paths, bool& failed) {
    FileSystem& fs = io.fs;
    std::vector<std::string> files;
    std::set<std::string> seen;
    auto add = [&](const std::string& path) {
        if (seen.insert(fs.Resolve(path)).second)
            files.push_back(path);
    };
    for (const auto& path : paths) {
        if (!IsProjectFile(path)) {
            add(path);
            continue;
        }
        try {
            ide::Project project = ide::LoadProject(fs, path);
            for (const auto& file : project.files())
                if (file.kind != ide::FileKind::Other)
                    add(file.resolvedPath);
        } catch (const BasicError& e) {
            Fail(io, path, e);
            failed = true;
        }
    }
    return files;
}

// Writes the backup, then the file; when the file cannot be written the
// backup is taken back, so the run leaves both as they were.
void CommitWithBackup(FileSystem& fs, ReplaceSession& file, const std::string& path,
                      std::string_view before, std::string_view after, const std::string& suffix) {
    if (suffix.empty()) {
        file.Commit(after);
        return;
    }
    const std::string backup = path + suffix;
    bool hadBackup = fs.Exists(backup);
    std::string oldBackup = hadBackup ? fs.ReadAll(backup) : std::string();
    fs.ReplaceFile(backup, before);
    try {
        file.Commit(after);
    } catch (...) {
        try {
            if (hadBackup)
                fs.ReplaceFile(backup, oldBackup);
            else
                fs.Kill(backup);
        } catch (const std::exception&) {
            // The file's own failure is the one to report.
        }
        throw;
    }
}

} // namespace

int RunOnFiles(Io& io, const BatchOptions& options, const std::vector<std::string>& paths,
               const CrLfTransform& transform) {
    FileSystem& fs = io.fs;
    bool failed = false;
    bool wouldChange = false;
    for (const std::string& path : FilesToDo(io, paths, failed)) {
        std::string bytes, result, error;
        // The file stays locked against other rewrites from the read to the
        // rename; --check only reads.
        std::unique_ptr<ReplaceSession> session;
        try {
            if (fs.IsDirectory(path))
                throw BasicError(err::PathFileAccessError, {}, "Is a directory");
            if (options.inPlace) {
                session = std::make_unique<ReplaceSession>(fs, path);
                bytes = session->Read();
            } else {
                bytes = fs.ReadAll(path);
            }
        } catch (const BasicError& e) {
            Fail(io, path, e);
            failed = true;
            continue;
        }
        if (!TransformFile(path, bytes, transform, result, error)) {
            Fail(io, path, error + " (left as it was)");
            failed = true;
            continue;
        }
        if (result == bytes)
            continue;
        if (options.check) {
            io.out << path << "\n";
            wouldChange = true;
            continue;
        }
        try {
            CommitWithBackup(fs, *session, path, bytes, result, options.backup);
            io.out << "wrote " << path << "\n";
        } catch (const BasicError& e) {
            Fail(io, path, ReasonOf(io, path, e) + " (left as it was)");
            failed = true;
        }
    }
    io.out.flush();
    if (!io.out)
        return Fail(io, "standard output", "write error");
    return failed ? kError : wouldChange ? kFindings : kNothingToReport;
}

} // namespace tk::cli
