#pragma once
// The three tools run on files: read the inputs, run the engine, and write
// the result through the file system's safe replace, so that after any
// failure every file holds exactly the bytes it held before. Every failure
// is a FormFileError naming the input at fault (Source: the form read or,
// for delete, rewritten; Target: the file written by clone or copy).

#include <string>
#include <vector>

#include "formfile/form_file_engine.h"
#include "formfile/form_tools.h"
#include "platform/file_system.h"

namespace tk {

struct CloneFileResult {
    // The paths as they exist on disk.
    std::string newPath;
    bool companionCopied = false;
    std::string companionFrom;
    std::string companionTo;
    // Why the companion was not copied although the form refers to one
    // (the form itself is written all the same); "" otherwise.
    std::string companionError;
};

CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName);

// Copies what the engine's selection and CopyMenus ask for; the engine's
// selection grows with nested names as in any copy run.
void CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                      const std::string& targetPath);

// Deletes what the engine's selection and KeepControls ask for.
void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path);

} // namespace tk
