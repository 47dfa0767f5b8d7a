#pragma once
// Document symbols (a module's sections; a form's control tree) and
// workspace symbols (procedures, controls and modules of every project).

#include <functional>
#include <string>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tk::lsp {

Json DocumentSymbols(const TextDocument& doc, const std::string& path);

// Symbols whose name holds `query` in any case; all for an empty query.
// Stops early, returning what it has, when `cancelled` says so.
// As JSON text, which may hold every symbol of the project.
std::string WorkspaceSymbols(Workspace& workspace, const std::string& query,
                             const std::function<bool()>& cancelled);

// The module's name: its VB_Name attribute, else the file's stem.
std::string ModuleNameOf(const TextDocument& doc, const std::string& path);

} // namespace tk::lsp
