#pragma once
// The lookup behind definition, references, hover and rename: the word at
// a position and where it is defined.

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/workspace.h"

namespace tk::lsp {

struct Lookup {
    std::string word;      // "" when the cursor is on no word
    std::string qualifier; // "Form1" in Form1.cmdOK
    long line = 0;
    std::size_t column = 0; // the word's start, bytes
};

Lookup LookUp(Workspace& workspace, const std::string& path, Position position);

enum class TargetKind { Control, Procedure, Variable, Module };

struct Target {
    std::string path;
    long line = 0;
    std::size_t column = 0, length = 0;
    TargetKind kind = TargetKind::Variable;
};

// Where the word is defined: a control's Begin line; for an event
// procedure's header, its control; a procedure's own parameters and
// declarations; the module's; then the project's public ones.
std::vector<Target> FindDefinitions(Workspace& workspace, const std::string& path,
                                    const Lookup& at);

} // namespace tk::lsp
