#include "text_files.h"

#include <memory>
#include <new>
#include <ostream>
#include <set>

#include "files/backup.h"
#include "files/file_system.h"
#include "files/replace_session.h"
#include "ide/model/project_loader.h"
#include "text/basic_error.h"
#include "text/code_part.h"
#include "text/line_ends.h"
#include "text/strings.h"

namespace tk::cli {

namespace {

// Gives the extension in capitals with its dot, so Main.frm gives .FRM. A dot in a folder name
// does not count: src/a.b/Main gives an empty string.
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

// The text is a view into the string that was split, so that string must outlive the lines.
struct Line {
    std::string_view text; // without its CR LF
    bool ended;
};

// A final CR LF does not start another line: "a\r\n" gives one ended line, and "a\r\nb" gives a
// second one marked as not ended. Joining the lines by that mark gives the same text back.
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
    // Without Attribute lines there is nothing to restore, so the output is returned as it is.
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

std::string HeaderNotEnded(HeaderKind kind) {
    return kind == HeaderKind::Description ? "not a form file, or its description does not end"
           : kind == HeaderKind::Class     ? "the class header does not end"
                                           : "the module header does not end";
}

bool TransformFile(const std::string& path, std::string_view bytes, const CrLfTransform& transform,
                   std::string& result, std::string& error) {
    const HeaderKind kind = HeaderKindOf(path);
    std::optional<std::size_t> start = ModuleCodeStart(path, bytes);
    if (!start) {
        error = HeaderNotEnded(kind);
        return false;
    }
    const std::size_t codeStart = *start;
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
    if (kind != HeaderKind::None)
        out = KeepAttributeLines(crlf, out, origins);
    std::string restored = EndsAreLf(code)
                               ? WithLfEnds(std::move(out))
                               : RestoreLineEnds(code, out, origins.empty() ? nullptr : &origins);
    // A code part of one line without an end has no convention of its own:
    // a line end the engine adds follows the header's, LF in an LF file.
    std::string_view head = bytes.substr(0, codeStart);
    if (code.find('\n') == std::string_view::npos && head.find('\n') != std::string_view::npos &&
        head.find("\r\n") == std::string_view::npos) {
        std::string lf;
        for (std::size_t i = 0; i < restored.size(); ++i)
            if (!(restored[i] == '\r' && i + 1 < restored.size() && restored[i + 1] == '\n'))
                lf += restored[i];
        restored = std::move(lf);
    }
    result += restored;
    return done;
}

std::string TakeBatchOptions(Args& args, BatchOptions& options) {
    options.inPlace = TakeFlag(args, "--in-place");
    // TakeFlag must stand first: after --in-place the short-circuit would otherwise skip it and
    // leave -i among the arguments.
    options.inPlace = TakeFlag(args, "-i") || options.inPlace;
    options.check = TakeFlag(args, "--check");
    bool backup = TakeOption(args, "--backup", options.backup);
    // If --backup is still there after TakeOption found no value for it, it was given without a
    // suffix.
    if (!backup && TakeFlag(args, "--backup"))
        return "--backup needs a SUFFIX";
    // An empty suffix would name the file itself, and CommitWithBackup takes it to mean no backup.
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
            // User controls, property pages, user documents and designers
            // are modules too, though the project lists them apart.
            for (const auto& file : project.files()) {
                if (file.path.empty()) {
                    io.err << "tinkerly: " << path << ": line " << file.line << ": " << file.key
                           << " entry names no file\n";
                    failed = true;
                } else if (file.kind != ide::FileKind::Other ||
                           HeaderKindOf(file.path) != HeaderKind::None) {
                    add(file.resolvedPath);
                }
            }
        } catch (const BasicError& e) {
            Fail(io, path, e);
            failed = true;
        }
    }
    return files;
}

// Whether `path`, read without taking its lock, is a writable file the
// transform leaves as it is. Any failure says no, leaving the locked path to
// report it; a file that would change is handed back with its result.
bool LooksUnchanged(FileSystem& fs, const std::string& path, const CrLfTransform& transform,
                    std::string& bytes, std::string& result) {
    std::string error;
    bool done = false;
    if (!ResumeNext([&] {
            if (fs.IsDirectory(path))
                return;
            bytes = fs.ReadAll(path);
            done = TransformFile(path, bytes, transform, result, error);
        }) ||
        !done) {
        result.clear();
        return false;
    }
    if (result != bytes)
        return false;
    result.clear();
    return fs.MayWrite(path);
}

} // namespace

int RunOnFiles(Io& io, const BatchOptions& options, const std::vector<std::string>& paths,
               const CrLfTransform& transform) {
    FileSystem& fs = io.fs;
    bool failed = false;
    bool wouldChange = false;
    const std::vector<std::string> files = FilesToDo(io, paths, failed);
    // A backup that would cost data stops the run before anything is written.
    if (!options.backup.empty()) {
        bool refused = false;
        for (const std::string& path : files)
            if (std::string why = BackupRefusal(fs, path, path + options.backup, files);
                !why.empty()) {
                Fail(io, path + options.backup, why);
                refused = true;
            }
        if (refused) {
            io.err << "tinkerly: nothing written\n";
            return kError;
        }
    }
    auto one = [&](const std::string& path) {
        std::string bytes, result, error;
        // Most files of a run in place usually need nothing: a look without
        // the lock settles those. Anything else is done again under it.
        std::string seen, seenResult;
        if (options.inPlace && LooksUnchanged(fs, path, transform, seen, seenResult))
            return;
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
            return;
        }
        if (!seenResult.empty() && bytes == seen)
            result = std::move(seenResult);
        else if (!TransformFile(path, bytes, transform, result, error)) {
            Fail(io, path, error + " (left as it was)");
            failed = true;
            return;
        }
        if (result == bytes)
            return;
        if (options.check) {
            io.out << path << "\n";
            wouldChange = true;
            return;
        }
        try {
            if (options.backup.empty())
                session->Commit(result);
            else
                CommitWithBackup(fs, *session, bytes, result, path + options.backup);
            io.out << "wrote " << path << "\n";
        } catch (const BasicError& e) {
            Fail(io, path, ReasonOf(io, path, e) + " (left as it was)");
            failed = true;
        }
    };
    for (const std::string& path : files) {
        try {
            one(path);
        } catch (const std::bad_alloc&) {
            Fail(io, path, "Out of memory (left as it was)");
            failed = true;
        }
    }
    io.out.flush();
    if (!io.out)
        return Fail(io, "standard output", "write error");
    return failed ? kError : wouldChange ? kFindings : kNothingToReport;
}

} // namespace tk::cli
