#include "formfile/form_file_jobs.h"

#include "formfile/form_paths.h"
#include "formfile/picture_carrier.h"
#include "platform/basic_error.h"
#include "platform/file_bytes.h"
#include "platform/path.h"
#include "platform/replace_session.h"
#include "text/line_ends.h"
#include "text/strings.h"

namespace tk {

namespace {

// Runs one file step and gives its failure the role of the file.
template <class Step> auto AsRole(FormRole role, Step&& step) {
    try {
        return step();
    } catch (const FormFileError&) {
        throw;
    } catch (const BasicError& e) {
        throw FormFileError(role, e.number(), e.description());
    }
}

// The first selected name that would change nothing: no block placed on
// the form and no procedure is tied to it. Copy ties blocks by exact name,
// delete by containment, as the engine's runs do.
std::string FirstUnmatched(const std::vector<std::string>& names, std::string_view form,
                           std::string_view target, bool copy) {
    for (const auto& name : names) {
        bool matched;
        if (copy) {
            // The merge may have used the collected blocks up: look at
            // them as they were collected.
            FormFileEngine probe;
            probe.SelectedControls = ControlsNamed({name});
            bool blocks = false;
            probe.RewriteCopiedBlocks = [&](std::string& controls, std::string&) {
                blocks = !TrimView(controls).empty();
            };
            probe.Copy(form, target);
            matched = blocks || !TrimView(probe.CopiedCodeText).empty();
        } else {
            matched = DeleteControls(form, {name}, DeleteScope::ControlsAndCode) !=
                      DeleteControls(form, {}, DeleteScope::ControlsAndCode);
        }
        if (!matched)
            return name;
    }
    return {};
}

// The pictures files of a copy with pictures.
struct PictureCopy {
    std::unique_ptr<PictureCarrier> carrier;
    std::string targetPath; // the target's pictures file, found or to be made
    bool targetExisted = false;
    std::string targetBytes;
};

PictureCopy PreparePictures(FileSystem& fs, const std::string& sourcePath,
                            const std::string& targetPath) {
    PictureCopy copy;
    std::optional<std::string> sourceBytes;
    std::string sourceFrx = FindNameNoCase(fs, CompanionPathFor(sourcePath));
    if (!sourceFrx.empty())
        sourceBytes = AsRole(FormRole::Source, [&] { return fs.ReadAll(sourceFrx); });
    copy.targetPath = FindNameNoCase(fs, CompanionPathFor(targetPath));
    copy.targetExisted = !copy.targetPath.empty();
    if (copy.targetExisted)
        copy.targetBytes = AsRole(FormRole::Target, [&] { return fs.ReadAll(copy.targetPath); });
    else
        copy.targetPath = CompanionPathFor(targetPath);
    copy.carrier =
        std::make_unique<PictureCarrier>(StemOf(sourcePath), std::move(sourceBytes),
                                         StemOf(copy.targetPath), copy.targetBytes.size());
    return copy;
}

// Whether every line of the text that ends ends in CR LF, as the engine
// writes them.
bool EndsAreCrLf(std::string_view text) {
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1))
        if (lf == 0 || text[lf - 1] != '\r')
            return false;
    return true;
}

// The engine writes CR LF lines; a rewritten file keeps its own line ends,
// so one checked out with LF lines does not change on every line.
std::string KeepLineEnds(std::string_view before, const std::string& crlfAfter) {
    if (EndsAreCrLf(before))
        return crlfAfter;
    std::vector<long> origins = MatchLines(before, crlfAfter);
    return RestoreLineEnds(before, crlfAfter, &origins);
}

// Runs the engine with its new text going straight into the temporary file
// as it is produced.
template <class Run> void WriteInto(FileHandle& out, FormFileEngine& engine, Run run) {
    engine.Output = [&](std::string_view piece) { out.Write(piece); };
    try {
        run();
    } catch (...) {
        engine.Output = nullptr;
        throw;
    }
    engine.Output = nullptr;
}

std::vector<std::string> Names(const ControlList& controls) {
    std::vector<std::string> names;
    for (const auto& c : controls)
        names.push_back(c.ControlName);
    return names;
}

} // namespace

std::string FindNameNoCase(FileSystem& fs, const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    std::string dir = sep == std::string::npos ? std::string() : path.substr(0, sep);
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    std::string found;
    try {
        for (const auto& entry : fs.List(sep == std::string::npos ? "."
                                         : dir.empty()            ? "/"
                                                                  : dir,
                                         "*")) {
            if (entry == name)
                return path;
            if (found.empty() && EqualsNoCase(entry, name))
                found = entry;
        }
    } catch (const BasicError&) {
        return {};
    }
    if (found.empty())
        return {};
    return sep == std::string::npos ? found : path.substr(0, sep + 1) + found;
}

CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName,
                              Existing existing) {
    FormFileEngine engine;
    engine.CloneMode = true;
    // The same file under another spelling would be overwritten by its clone.
    if (fs.SameFile(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    CloneResult clone = engine.Clone(source.view(), sourcePath, newPath, newName);

    CloneFileResult result;
    std::string companionFrom, companionTo;
    if (clone.copyCompanion) {
        companionFrom = FindNameNoCase(fs, clone.companionFrom);
        companionTo = clone.companionTo;
        if (!companionFrom.empty()) {
            // The new companion's extension is spelt as the old one's is.
            std::string ext = companionFrom.substr(companionFrom.size() - 3);
            companionTo = companionTo.substr(0, companionTo.size() - 3) + ext;
        }
        if (std::string there = FindNameNoCase(fs, companionTo); !there.empty())
            companionTo = there;
    }
    if (existing == Existing::Refuse) {
        if (!FindNameNoCase(fs, newPath).empty())
            throw FormFileError(FormRole::Target, err::FileAlreadyExists, "File already exists");
        if (!companionFrom.empty() && fs.Exists(companionTo))
            throw FormFileError(FormRole::Target, err::FileAlreadyExists,
                                "File already exists: " + companionTo);
    }
    AsRole(FormRole::Target, [&] {
        fs.ReplaceFile(newPath, clone.bytes);
        return 0;
    });

    result.newPath = fs.Resolve(newPath);
    if (!clone.copyCompanion)
        return result;
    // The companion copy is best effort, as in the IDE: the form stands
    // without it. Its bytes are replaced safely all the same.
    result.companionFrom = companionFrom.empty() ? clone.companionFrom : companionFrom;
    result.companionTo = companionTo;
    try {
        if (companionFrom.empty())
            Raise(err::FileNotFound);
        if (fs.Exists(companionTo) && fs.SameFile(companionFrom, companionTo))
            return result;
        std::string pictures = fs.ReadAll(companionFrom);
        fs.ReplaceFile(companionTo, pictures);
        result.companionCopied = true;
    } catch (const BasicError& e) {
        result.companionError = e.description();
    }
    return result;
}

void CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                      const std::string& targetPath, Unmatched unmatched) {
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    if (SameFormPath(sourcePath, targetPath) || fs.SameFile(sourcePath, targetPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Output Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    // The target stays locked from its read to its rewrite.
    auto session =
        AsRole(FormRole::Target, [&] { return std::make_unique<ReplaceSession>(fs, targetPath); });
    std::string target = AsRole(FormRole::Target, [&] { return session->Read(); });
    if (unmatched == Unmatched::Refuse)
        if (std::string name = FirstUnmatched(asked, source.view(), target, true); !name.empty())
            throw FormFileError(FormRole::Source, err::InvalidProcedureCall,
                                "No control named " + name + " (nothing copied)");
    if (!engine.CopyPictures && EndsAreCrLf(target)) {
        // Nothing to restore or to write first: the merge goes straight to disk.
        AsRole(FormRole::Target, [&] {
            session->Commit([&](FileHandle& out) {
                WriteInto(out, engine, [&] { engine.Copy(source.view(), target); });
            });
            return 0;
        });
        return;
    }
    PictureCopy pictures;
    if (engine.CopyPictures)
        pictures = PreparePictures(fs, sourcePath, targetPath);
    std::string merged;
    {
        // The hook points at this run's pictures only while it runs.
        struct Unhook {
            FormFileEngine& engine;
            ~Unhook() { engine.RewriteCopiedBlocks = nullptr; }
        } unhook{engine};
        if (pictures.carrier)
            engine.RewriteCopiedBlocks = [&](std::string& controls, std::string& menus) {
                pictures.carrier->Rewrite(controls);
                pictures.carrier->Rewrite(menus);
            };
        merged = engine.Copy(source.view(), target);
    }
    auto commitForm = [&] {
        AsRole(FormRole::Target, [&] {
            session->Commit(KeepLineEnds(target, merged));
            return 0;
        });
    };
    if (!pictures.carrier || pictures.carrier->appended().empty()) {
        commitForm();
        return;
    }
    // The pictures go first: until the form refers to them, the records
    // appended are harmless. A form that cannot be written takes them back.
    AsRole(FormRole::Target, [&] {
        fs.ReplaceFile(pictures.targetPath, pictures.targetBytes + pictures.carrier->appended());
        return 0;
    });
    try {
        commitForm();
    } catch (...) {
        try {
            if (pictures.targetExisted)
                fs.ReplaceFile(pictures.targetPath, pictures.targetBytes);
            else
                fs.Kill(pictures.targetPath);
        } catch (const std::exception&) {
            // The form's own failure is the one to report.
        }
        throw;
    }
}

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path,
                        Unmatched unmatched) {
    const std::vector<std::string> asked = Names(engine.SelectedControls);
    auto session =
        AsRole(FormRole::Source, [&] { return std::make_unique<ReplaceSession>(fs, path); });
    FileBytes form = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, session->target()); });
    if (unmatched == Unmatched::Refuse)
        if (std::string name = FirstUnmatched(asked, form.view(), {}, false); !name.empty())
            throw FormFileError(FormRole::Source, err::InvalidProcedureCall,
                                "No control or code named " + name + " (nothing deleted)");
    if (EndsAreCrLf(form.view())) {
        AsRole(FormRole::Source, [&] {
            session->Commit([&](FileHandle& out) {
                WriteInto(out, engine, [&] { engine.Delete(form.view()); });
            });
            return 0;
        });
        return;
    }
    std::string kept = engine.Delete(form.view());
    AsRole(FormRole::Source, [&] {
        session->Commit(KeepLineEnds(form.view(), kept));
        return 0;
    });
}

} // namespace tk
