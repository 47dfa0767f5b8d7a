#pragma once
// The requests beyond synchronisation and diagnostics, one function each.
// Every function works on the workspace's current texts and returns the
// protocol's result; a request that cannot be served raises ProtocolError.

#include <functional>
#include <string>
#include <vector>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tk::lsp {

using CancelCheck = std::function<bool()>;

Json Definition(Workspace& workspace, const std::string& path, Position position);
// As JSON text: the list may hold every line of the project.
std::string References(Workspace& workspace, const std::string& path, Position position,
                       bool withDeclaration, const CancelCheck& cancelled);
Json Hover(Workspace& workspace, const std::string& path, Position position);

Json FoldingRanges(const TextDocument& doc, const std::string& path);

// Whole-file formatting by `width` blanks a level, or with `range` the
// edits on the lines it covers.
Json Formatting(const TextDocument& doc, const std::string& path, int width, const Range* range);

Json PrepareRename(Workspace& workspace, const std::string& path, Position position);
// `newName` in the code page's bytes.
Json Rename(Workspace& workspace, const std::string& path, Position position,
            const std::string& newName);

// Indent works by `indentWidth` blanks a level, as the add-in's command.
Json CodeActions(Workspace& workspace, const std::string& path, Range range, const Json& context,
                 int indentWidth);

// The form tools as commands.
const std::vector<const char*>& FormCommandNames();

// A file the editor does not hold, written once the edit is applied.
struct PendingWrite {
    enum Kind { Copy, Replace } kind = Replace;
    std::string path;
    std::string from;  // Copy: the file whose bytes it gets
    std::string bytes; // Replace: the new content
};
// NOLINTNEXTLINE(bugprone-exception-escape): its moves are the members' own
struct FormCommandResult {
    std::string label;
    Json edit; // a WorkspaceEdit; null when there is nothing to apply
    std::vector<PendingWrite> writes;
};
FormCommandResult RunFormCommand(Workspace& workspace, const std::string& command,
                                 const Json& arguments);
// Through the file system's safe replace.
void CommitWrite(Workspace& workspace, const PendingWrite& write);

} // namespace tk::lsp
