// tinkerly clone-form | copy-controls | delete-controls: the form-file
// tools on saved forms. Results are written through a temporary file and
// renamed over the old one, so a failure leaves every file as it was.

#include "cli.h"

#include <ostream>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "formfile/form_file_jobs.h"
#include "text/basic_error.h"

namespace tk::cli {

namespace {

// A target that exists already is a refusal (exit 1); anything else that
// stops the job is an error (exit 2).
int Failed(Io& io, const std::string& file, const FormFileError& e, std::string reason = {}) {
    Fail(io, file, reason.empty() ? ReasonOf(io, file, e) : reason);
    return e.number() == err::FileAlreadyExists ? kFindings : kError;
}

std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + names[i];
    return list;
}

bool HasEmpty(const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (n.empty())
            return true;
    return false;
}

} // namespace

int RunCloneForm(Io& io, Args args) {
    std::string name;
    bool named = TakeOption(args, "--name", name);
    bool force = TakeFlag(args, "--force");
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 2 || !named)
        return UsageError(io, "expected SRC and NEW, and --name NAME");
    const std::string& source = args[0];
    const std::string& target = args[1];
    FileSystem& fs = io.fs;
    try {
        CloneFileResult r =
            CloneFormFile(fs, source, target, name, force ? Existing::Replace : Existing::Refuse);
        std::string done = "cloned from " + source + " as " + name;
        if (r.companionCopied)
            io.out << "wrote " << target << " and " << r.companionTo << " (" << done << ")\n";
        else if (!r.companionError.empty())
            io.out << "wrote " << target << " (" << done << "; companion " << r.companionFrom
                   << " not copied: " << r.companionError << ")\n";
        else
            io.out << "wrote " << target << " (" << done << ")\n";
        return 0;
    } catch (const FormFileError& e) {
        const std::string& file = e.role() == FormRole::Source ? source : target;
        std::string reason = ReasonOf(io, file, e);
        if (e.number() == err::FileAlreadyExists)
            reason += " (--force replaces it)";
        return Failed(io, file, e, reason);
    }
}

int RunCopyControls(Io& io, Args args) {
    std::vector<std::string> controls = TakeRepeated(args, "--control");
    bool menus = TakeFlag(args, "--menus");
    bool pictures = TakeFlag(args, "--with-pictures");
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 2)
        return UsageError(io, "expected SRC and TARGET");
    if (controls.empty() && !menus)
        return UsageError(io, "nothing to copy: give --control NAME or --menus");
    if (HasEmpty(controls))
        return UsageError(io, "a control name is empty");
    const std::string& source = args[0];
    const std::string& target = args[1];
    FileSystem& fs = io.fs;
    FormFileEngine engine;
    engine.CopyMenus = menus;
    engine.CopyPictures = pictures;
    engine.SelectedControls = ControlsNamed(controls);
    try {
        CopyControlsFile(fs, engine, source, target, Unmatched::Refuse);
    } catch (const FormFileError& e) {
        return Failed(io, e.role() == FormRole::Source ? source : target, e);
    }
    std::string what = NameList(controls);
    if (menus)
        what += what.empty() ? "the menus" : " and the menus";
    io.out << "wrote " << target << " (copied " << what << (pictures ? " with their pictures" : "")
           << " from " << source << ")\n";
    return 0;
}

int RunDeleteControls(Io& io, Args args) {
    std::vector<std::string> controls = TakeRepeated(args, "--control");
    bool codeOnly = TakeFlag(args, "--code-only");
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 1 || controls.empty())
        return UsageError(io, "expected one FORM and at least one --control NAME");
    if (HasEmpty(controls))
        return UsageError(io, "a control name is empty");
    const std::string& form = args[0];
    FileSystem& fs = io.fs;
    FormFileEngine engine;
    engine.KeepControls = codeOnly;
    engine.SelectedControls = ControlsNamed(controls);
    try {
        DeleteControlsFile(fs, engine, form, Unmatched::Refuse);
    } catch (const FormFileError& e) {
        return Failed(io, form, e);
    }
    io.out << "wrote " << form << " (deleted " << (codeOnly ? "the code of " : "")
           << NameList(controls) << ")\n";
    return 0;
}

} // namespace tk::cli
