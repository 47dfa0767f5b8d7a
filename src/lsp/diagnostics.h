#pragma once
// The health report's findings as the protocol's diagnostics.

#include <map>
#include <string>
#include <vector>

#include "check/check.h"
#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tk::lsp {

// The whole project's report, by file (absolute paths); the project file
// has an entry even when it has no findings.
std::map<std::string, std::vector<check::Finding>> ProjectFindings(Workspace& workspace,
                                                                   ProjectState& project);

// One source file's findings, checked from its current text.
std::vector<check::Finding> FileFindings(Workspace& workspace, const std::string& path);

// Each finding on its line (the first line for the file as a whole).
Json ToDiagnostics(const TextDocument& doc, const std::vector<check::Finding>& findings);

} // namespace tk::lsp
