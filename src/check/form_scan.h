#pragma once
// One pass over a form's description that keeps only what the checks need:
// the blocks (ControlTable), the .frx references and the warnings, read
// line by line by the very rules of the form model's parser (see
// ide/model/form_parser.cpp), so a form of hundreds of megabytes costs its
// bytes and a few words a control, not a model of every line.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "check/control_table.h"
#include "files/file_bytes.h"
#include "ide/model/form_file.h"

namespace tk::check {

// "name.frx":0000 or NAME.FRX:0000 on a property line.
struct FrxUse {
    std::string name; // the companion as written, quotes taken off
    unsigned long offset;
    long line;
};

struct FormScan {
    // As FormFile::warnings() gives them for the description (those of
    // code lines are CheckCodeLines' refused lines); when `stopped`, the
    // last one is the line that stopped the parse.
    std::vector<ide::FormWarning> warnings;
    bool stopped = false;
    ControlTable blocks;
    // Control by control in file order, each one's own property lines
    // before those of its BeginProperty groups: the order the model's
    // walk over controls and their groups meets them.
    std::vector<FrxUse> frx;
    // Where the code section starts (after the form's End): its offset and
    // line. Only when the parse did not stop.
    std::size_t codeAt = 0;
    long codeLine = 0;
};

// `pages`, when given, holds `bytes` and may let the pages read go.
FormScan ScanForm(std::string_view bytes, const FileBytes* pages = nullptr);

} // namespace tk::check
