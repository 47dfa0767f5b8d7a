#pragma once
// The text commands and the converter on whole files: the line ends each
// file had, the code part only of forms and classes, and --in-place /
// --check over many files (project files standing for their modules).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "text/code_part.h"

namespace tk::cli {

// What a command makes of CR LF text. `origins` may be filled with the
// input line each output line came from (see RestoreLineEnds); left empty,
// output line j came from input line j. Returns false with `error` set
// when the command failed; `out` then holds what it made so far.
using CrLfTransform = std::function<bool(std::string_view crlf, std::string& out,
                                         std::vector<long>& origins, std::string& error)>;

// Why a file of this kind whose header does not end is refused.
std::string HeaderNotEnded(HeaderKind kind);

// The command on one file's bytes, `path` deciding what part of it is code
// ("": all of it).
// The result keeps the file's line ends and its header and Attribute lines.
// On failure `result` holds what the command made before it stopped.
bool TransformFile(const std::string& path, std::string_view bytes, const CrLfTransform& transform,
                   std::string& result, std::string& error);

struct BatchOptions {
    bool inPlace = false;
    bool check = false;
    std::string backup; // suffix; "" for none

    bool any() const { return inPlace || check; }
};

// Takes --in-place / -i, --check and --backup SUFFIX out of args. Returns
// "" or what is wrong with them.
std::string TakeBatchOptions(Args& args, BatchOptions& options);

// Runs the command over every file (a .vbp or .mak for each form, module
// and class it lists): --check prints the names of the files it would
// change, --in-place rewrites them through the file system's safe replace
// (each holds its old bytes or all of the new ones). A file that fails is
// named with the reason and left as it was, and the run goes on. Exit code
// 1 when any file failed or, with --check, would change.
int RunOnFiles(Io& io, const BatchOptions& options, const std::vector<std::string>& paths,
               const CrLfTransform& transform);

} // namespace tk::cli
