#include "formfile/form_file_jobs.h"

#include "formfile/form_paths.h"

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

void ReplaceFormFile(FileSystem& fs, const std::string& path, std::string_view bytes) {
    fs.SafeReplace(path, TempPathFor(path), bytes);
}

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
        ReplaceFormFile(fs, newPath, clone.bytes);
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
        ReplaceFormFile(fs, result.companionTo, pictures);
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
    std::string target = AsRole(FormRole::Target, [&] { return fs.ReadAll(targetPath); });
    std::string merged = engine.Copy(source, target);
    AsRole(FormRole::Target, [&] {
        ReplaceFormFile(fs, targetPath, merged);
        return 0;
    });
}

void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path) {
    std::string form = AsRole(FormRole::Source, [&] { return fs.ReadAll(path); });
    std::string kept = engine.Delete(form);
    AsRole(FormRole::Source, [&] {
        ReplaceFormFile(fs, path, kept);
        return 0;
    });
}

} // namespace tk
