#include "formfile/form_file_jobs.h"

#include "formfile/form_paths.h"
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

} // namespace

CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName) {
    FormFileEngine engine;
    engine.CloneMode = true;
    // The same file under another spelling would be overwritten by its clone.
    if (fs.SameFile(sourcePath, newPath))
        throw FormFileError(FormRole::Target, err::InvalidProcedureCall,
                            "Cloned Form Name can't be the same as the original!");
    std::string source = AsRole(FormRole::Source, [&] { return fs.ReadAll(sourcePath); });
    CloneResult clone = engine.Clone(source, sourcePath, newPath, newName);
    AsRole(FormRole::Target, [&] {
        fs.ReplaceFile(newPath, clone.bytes);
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
    std::string source = AsRole(FormRole::Source, [&] { return fs.ReadAll(sourcePath); });
    // The target stays locked from its read to its rewrite.
    auto session =
        AsRole(FormRole::Target, [&] { return std::make_unique<ReplaceSession>(fs, targetPath); });
    std::string target = AsRole(FormRole::Target, [&] { return session->Read(); });
    std::string merged = engine.Copy(source, target);
    AsRole(FormRole::Target, [&] {
        session->Commit(merged);
        return 0;
    });
}

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path) {
    auto session =
        AsRole(FormRole::Source, [&] { return std::make_unique<ReplaceSession>(fs, path); });
    std::string form = AsRole(FormRole::Source, [&] { return session->Read(); });
    std::string kept = engine.Delete(form);
    AsRole(FormRole::Source, [&] {
        session->Commit(kept);
        return 0;
    });
}

} // namespace tk
