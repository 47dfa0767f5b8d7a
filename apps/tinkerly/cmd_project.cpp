// tinkerly project FILE: opens a project as the IDE does and lists what it
// found: its files, each form's controls, and where a file stopped parsing.

#include <ostream>

#include "cli.h"
#include "ide/workspace.h"
#include "platform/basic_error.h"
#include "platform/real_file_system.h"

namespace tk::cli {

int RunProject(Io& io, Args args) {
    if (std::string bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 1)
        return UsageError(io, "expected one FILE");
    RealFileSystem files;
    std::unique_ptr<ide::Workspace> ws;
    try {
        ws = ide::OpenWorkspace(files, args[0]);
    } catch (const BasicError& e) {
        io.err << "tinkerly: " << e.description() << "\n";
        return 1;
    }
    io.out << "project " << ws->title() << "\n";
    for (const auto& item : ws->items()) {
        const char* kind = item.kind == ide::ItemKind::Form     ? "form"
                           : item.kind == ide::ItemKind::Module ? "module"
                           : item.kind == ide::ItemKind::Class  ? "class"
                                                                : "other";
        io.out << kind << " " << item.name << " " << item.path;
        if (ide::DesignForm* f = ws->form(item.name))
            io.out << " (" << f->controls().size() << " controls)";
        io.out << "\n";
    }
    for (const auto& w : ws->warnings())
        io.out << "warning " << w << "\n";
    int status = ws->warnings().empty() ? 0 : 1;
#if !defined(__SANITIZE_ADDRESS__)
    // The process ends after the listing: taking every form's model apart
    // one allocation at a time would only delay the exit. Leak checks (the
    // sanitizer builds) still see it freed.
    (void)ws.release();
#endif
    return status;
}

} // namespace tk::cli
