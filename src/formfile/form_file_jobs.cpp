#include "formfile/form_file_jobs.h"

#include "formfile/form_paths.h"
#include "platform/file_bytes.h"
#include "platform/replace_session.h"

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

} // namespace

CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName) {
    FormFileEngine engine;
    engine.CloneMode = true;
    // The same file under another spelling would be overwritten by its clone.
    if (fs.SameFile(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    FormFileEngine::CheckCloneNames(sourcePath, newPath, newName);
    CloneResult clone;
    AsRole(FormRole::Target, [&] {
        fs.ReplaceFile(newPath, [&](FileHandle& out) {
            WriteInto(out, engine,
                      [&] { clone = engine.Clone(source.view(), sourcePath, newPath, newName); });
        });
        return 0;
    });

    CloneFileResult result;
    result.newPath = fs.Resolve(newPath);
    if (!clone.copyCompanion)
        return result;
    // The companion copy is best effort, as in the IDE: the form stands
    // without it. Its bytes are replaced safely all the same.
    result.companionFrom = fs.Resolve(clone.companionFrom);
    result.companionTo = fs.Resolve(clone.companionTo);
    try {
        std::string pictures = fs.ReadAll(result.companionFrom);
        fs.ReplaceFile(result.companionTo, pictures);
        result.companionCopied = true;
    } catch (const BasicError& e) {
        result.companionError = e.description();
    }
    return result;
}

void CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                      const std::string& targetPath) {
    if (SameFormPath(sourcePath, targetPath) || fs.SameFile(sourcePath, targetPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Output Form Name can't be the same as the original!");
    FileBytes source = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, sourcePath); });
    // The target stays locked from its read to its rewrite.
    auto session =
        AsRole(FormRole::Target, [&] { return std::make_unique<ReplaceSession>(fs, targetPath); });
    FileBytes target =
        AsRole(FormRole::Target, [&] { return ReadFileBytes(fs, session->target()); });
    AsRole(FormRole::Target, [&] {
        session->Commit([&](FileHandle& out) {
            WriteInto(out, engine, [&] { engine.Copy(source.view(), target.view()); });
        });
        return 0;
    });
}

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path) {
    auto session =
        AsRole(FormRole::Source, [&] { return std::make_unique<ReplaceSession>(fs, path); });
    FileBytes form = AsRole(FormRole::Source, [&] { return ReadFileBytes(fs, session->target()); });
    AsRole(FormRole::Source, [&] {
        session->Commit(
            [&](FileHandle& out) { WriteInto(out, engine, [&] { engine.Delete(form.view()); }); });
        return 0;
    });
}

} // namespace tk
