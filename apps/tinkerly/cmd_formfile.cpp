// tinkerly clone-form | copy-controls | delete-controls: the form-file
// tools on saved forms. Results are written through a temporary file and
// renamed over the old one, so a failure leaves every file as it was.

#include "cli.h"

#include <algorithm>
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
int Failed(Io& io, const std::string& file, const FormFileError& e,
           const std::string& reason = {}) {
    // A caller that has added a hint to the reason passes the whole text in. With none given, the
    // plain reason for the error is looked up here.
    Fail(io, file, reason.empty() ? ReasonOf(io, file, e) : reason);
    // The status goes by the error's number and not by the text told, so a hint added to the
    // reason leaves the exit code alone.
    return e.number() == err::FileAlreadyExists || e.number() == formfile_err::Refused ? kFindings
                                                                                       : kError;
}

// Joins with a comma and a blank: A and B give "A, B". An empty list gives an empty string, which
// RunCopyControls relies on to word its message when only menus were copied.
std::string NameList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + names[i];
    return list;
}

// --backup SUFFIX: the form as it was is kept as FORM plus SUFFIX.
bool TakeBackup(Io& io, Args& args, std::string& suffix, int& failed) {
    // The flag is looked for only when no value was taken, which catches a bare --backup. An empty
    // value is refused too, because the callers read an empty suffix as "no backup wanted".
    bool given = TakeOption(args, "--backup", suffix);
    if ((!given && TakeFlag(args, "--backup")) || (given && suffix.empty())) {
        // The return value only says whether to go on, so the exit status travels back through
        // `failed`.
        failed = UsageError(io, "--backup needs a SUFFIX");
        return false;
    }
    return true;
}

// An empty list has no empty name and gives false, so the callers test for missing names
// separately.
bool HasEmpty(const std::vector<std::string>& names) {
    for (const auto& n : names)
        if (n.empty())
            return true;
    return false;
}

} // namespace

// Options are taken out of the arguments first. What still looks like an option is then unknown,
// and what is left must be exactly the two paths; the order of these checks matters.
int RunCloneForm(Io& io, Args args) {
    std::string name;
    bool named = TakeOption(args, "--name", name);
    bool force = TakeFlag(args, "--force");
    std::string backup;
    if (int failed = 0; !TakeBackup(io, args, backup, failed))
        return failed;
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 2 || !named)
        return UsageError(io, "expected SRC and NEW, and --name NAME");
    // Without --force an existing target is refused, so there would be no replaced form for the
    // backup to hold.
    if (!backup.empty() && !force)
        return UsageError(io, "--backup goes with --force (only a replaced form is kept)");
    const std::string& source = args[0];
    const std::string& target = args[1];
    FileSystem& fs = io.fs;
    try {
        // An empty backup path asks for none. Otherwise the suffix goes on the end of the whole
        // target path: New.frm with .bak is kept as New.frm.bak.
        CloneFileResult r =
            CloneFormFile(fs, source, target, name, force ? Existing::Replace : Existing::Refuse,
                          backup.empty() ? backup : target + backup);
        std::string done = "cloned from " + source + " as " + name;
        // This goes by the path the result reports and not by the option, since --force may be
        // given when there was no form to replace.
        if (!r.backupPath.empty())
            done += "; the form it replaced is in " + r.backupPath;
        // A companion that could not be copied is mentioned in the message but does not fail the
        // command: the form itself is written, and the status stays 0.
        if (r.companionCopied)
            io.out << "wrote " << target << " and " << r.companionTo << " (" << done << ")\n";
        else if (!r.companionError.empty())
            io.out << "wrote " << target << " (" << done << "; companion " << r.companionFrom
                   << " not copied: " << r.companionError << ")\n";
        else
            io.out << "wrote " << target << " (" << done << ")\n";
        return 0;
    } catch (const FormFileError& e) {
        // The error's role tells which of the two paths to name; whatever is not about the source
        // is told of the target.
        const std::string& file = e.role() == FormRole::Source ? source : target;
        std::string reason = ReasonOf(io, file, e);
        if (e.number() == err::FileAlreadyExists)
            reason += " (--force replaces it)";
        return Failed(io, file, e, reason);
    }
}

// Takes the options, checks them, runs the engine once and then builds one line of output from its
// report. The checks come before the engine runs, so a usage error touches no form.
int RunCopyControls(Io& io, Args args) {
    std::vector<std::string> controls = TakeRepeated(args, "--control");
    bool menus = TakeFlag(args, "--menus");
    bool pictures = TakeFlag(args, "--with-pictures");
    bool rename = TakeFlag(args, "--rename");
    std::string backup;
    if (int failed = 0; !TakeBackup(io, args, backup, failed))
        return failed;
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 2)
        return UsageError(io, "expected SRC and TARGET");
    // Either kind of selection is enough: --menus alone is a valid job with no control named.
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
    CopyReport report;
    try {
        // The callback is handed the name pairs but does not look at them: --rename is one answer
        // for all of them.
        report = CopyControlsFile(fs, engine, source, target, Unmatched::Refuse,
                                  backup.empty() ? backup : target + backup,
                                  [rename](const NamePairs&) { return rename; });
    } catch (const FormFileError& e) {
        const std::string& file = e.role() == FormRole::Source ? source : target;
        std::string reason = ReasonOf(io, file, e);
        // Only a refusal about the target gets the hint, since new names for the copies would not
        // help with a refusal about the source.
        if (e.number() == formfile_err::Refused && e.role() == FormRole::Target)
            reason += " (--rename gives the copies the next free names)";
        return Failed(io, file, e, reason);
    }
    // The report lists what was left out, so the copied names are those asked for minus these.
    // Asked for A and B, with B left out, the message says "copied A", and B is explained further
    // on.
    std::vector<std::string> copied;
    for (const std::string& name : controls)
        if (std::none_of(report.leftOut.begin(), report.leftOut.end(),
                         [&](const auto& l) { return l.first == name; }))
            copied.push_back(name);
    std::string what = NameList(copied);
    // Gives "the menus" alone, or "A, B and the menus" after control names.
    if (menus)
        what += what.empty() ? "the menus" : " and the menus";
    // The parenthesis opened here is closed by the last write below; each part between adds itself
    // with its own separator.
    io.out << "wrote " << target << " (copied " << what
           << (report.picturesCopied ? " with their pictures" : "") << " from " << source;
    for (const auto& [from, to] : report.renamed)
        io.out << "; " << from << " as " << to;
    for (const auto& [name, container] : report.leftOut)
        io.out << "; " << name << " not copied: it is inside " << container
               << ", which is not selected";
    // Said only when pictures were asked for, so a plain copy does not mention that they stayed
    // behind.
    if (pictures && !report.picturesCopied) {
        io.out << "; no pictures copied";
        for (const std::string& other : report.otherPictureFiles)
            io.out << ", " << other << " is not " << source << "'s pictures file";
    }
    if (!backup.empty())
        io.out << "; the target as it was is in " << target + backup;
    io.out << ")\n";
    return 0;
}

// Works on one form in place, with the same order of option checks as the copy, but at least one
// control name is required.
int RunDeleteControls(Io& io, Args args) {
    std::vector<std::string> controls = TakeRepeated(args, "--control");
    bool codeOnly = TakeFlag(args, "--code-only");
    bool allElements = TakeFlag(args, "--all-elements");
    std::string backup;
    if (int failed = 0; !TakeBackup(io, args, backup, failed))
        return failed;
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 1 || controls.empty())
        return UsageError(io, "expected one FORM and at least one --control NAME");
    if (HasEmpty(controls))
        return UsageError(io, "a control name is empty");
    const std::string& form = args[0];
    FileSystem& fs = io.fs;
    FormFileEngine engine;
    // With --code-only the controls stay on the form and only their code goes.
    engine.KeepControls = codeOnly;
    engine.SelectedControls = ControlsNamed(controls);
    std::vector<SharedCode> arrays;
    try {
        // The callback does two jobs: it keeps a copy of the shared arrays for the message written
        // after the call, and it answers whether code shared by a whole control array may go.
        DeleteControlsFile(fs, engine, form, Unmatched::Refuse,
                           backup.empty() ? backup : form + backup,
                           [&](const std::vector<SharedCode>& a) {
                               arrays = a;
                               return allElements;
                           });
    } catch (const FormFileError& e) {
        // Only one file is involved, so the error's role is not consulted.
        std::string reason = ReasonOf(io, form, e);
        if (e.number() == formfile_err::Refused)
            reason += " (--all-elements deletes them for every element)";
        return Failed(io, form, e, reason);
    }
    io.out << "wrote " << form << " (deleted " << (codeOnly ? "the code of " : "")
           << NameList(controls);
    // Says how far the deletion reached beyond the name given: an array Command1 of 3 adds
    // "Command1: all 3 elements".
    for (const SharedCode& a : arrays)
        io.out << "; " << a.name << ": all " << a.elements << " elements";
    if (!backup.empty())
        io.out << "; the form as it was is in " << form + backup;
    io.out << ")\n";
    return 0;
}

} // namespace tk::cli
