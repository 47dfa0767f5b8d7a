// tinkerly lsp: the language server on standard input and output, for
// editors that speak the Language Server Protocol (see docs/editors.md).

#include <unistd.h>

#include <ostream>

#include "cli.h"
#include "lsp/server.h"

namespace tk::cli {

int RunLsp(Io& io, Args args) {
    TakeFlag(args, "--stdio"); // what most editors pass; stdio is the only transport
    if (auto bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "lsp: unknown option " + bad);
    if (!args.empty())
        return UsageError(io, "usage: tinkerly lsp [--stdio]");
    io.out.flush();
    return lsp::RunServer(STDIN_FILENO, STDOUT_FILENO);
}

} // namespace tk::cli
