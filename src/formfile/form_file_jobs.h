#pragma once
// The three tools run on files: read the inputs, run the engine, and write
// the result through the file system's safe replace, so that after any
// failure every file holds exactly the bytes it held before. Every failure
// is a FormFileError naming the input at fault (Source: the form read or,
// for delete, rewritten; Target: the file written by clone or copy).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "formfile/copy_plan.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_tools.h"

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
    // Where the form the clone replaced is kept; "" when it replaced none.
    std::string backupPath;
};

// What a clone does to a form or pictures file already at its new name:
// the IDE's dialogue overwrites it; the command line refuses unless told.
enum class Existing { Replace, Refuse };

// The companion is looked for in the folder of clone.companionFrom as
// given, its name compared without regard to case; the new one is written
// beside the new form with the old one's extension spelling (or over a
// file of that name in another case).
CloneFileResult CloneFormFile(FileSystem& fs, const std::string& sourcePath,
                              const std::string& newPath, const std::string& newName,
                              Existing existing = Existing::Replace,
                              const std::string& backup = {});

// The path of the file in `path`'s folder (used as given) whose name is
// `path`'s own without regard to case, the exact spelling first; "" when
// there is none.
std::string FindNameNoCase(FileSystem& fs, const std::string& path);

// A selected name that matches nothing in the form: the IDE's selection
// always names real controls, so the dialogues go on; the command line,
// where a name is typed, refuses the run before anything is written.
enum class Unmatched { Ignore, Refuse };

// Copies what the engine's selection and CopyMenus ask for; the engine's
// selection grows with nested names as in any copy run. With CopyPictures,
// the pictures the copied blocks refer to in the source's pictures file
// are appended to the target's (created when missing) and the references
// rewritten to it; a reference that does not fit the source's file refuses
// the copy. After any failure every file holds the bytes it held before.
// With `backup` given, the target as it was read under its lock is kept
// there (see CommitWithBackup).
//
// A selected control inside a container that is not selected is left out
// (the engine takes only blocks placed on the form) and so is its code; a
// copy that would leave out everything is refused. A name the copy brings
// that the target has already is refused unless `rename` agrees to the
// next free names, which the copied blocks and procedures then take.
struct CopyReport {
    NamePairs leftOut; // a selected name and the container that holds it
    NamePairs renamed; // a name in the source and the one it took in the target
    bool picturesCopied = false;
    std::set<std::string> otherPictureFiles; // named by copied blocks and left as they are
};
using RenameConsent = std::function<bool(const NamePairs& renames)>;
CopyReport CopyControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& sourcePath,
                            const std::string& targetPath, Unmatched unmatched = Unmatched::Ignore,
                            const std::string& backup = {}, const RenameConsent& rename = {});

// Deletes what the engine's selection and KeepControls ask for; `backup`
// as for CopyControlsFile. A selected control array's event procedures
// serve all its elements: unless `allElements` agrees, given the arrays
// and their sizes, the run is refused.
using SharedCodeConsent = std::function<bool(const std::vector<SharedCode>& arrays)>;
void DeleteControlsFile(FileSystem& fs, FormFileEngine& engine, const std::string& path,
                        Unmatched unmatched = Unmatched::Ignore, const std::string& backup = {},
                        const SharedCodeConsent& allElements = {});

} // namespace tk
