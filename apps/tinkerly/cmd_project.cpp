// tinkerly project FILE: opens a project as the IDE does and lists what it
// found: its files, each form's controls, and where a file stopped parsing.

#include <ostream>

#include "cli.h"
#include "ide/workspace.h"
#include "text/basic_error.h"

namespace tk::cli {

int RunProject(Io& io, Args args) {
    if (std::string bad = UnknownOption(args); !bad.empty())
        return UsageError(io, "unknown option '" + bad + "'");
    if (args.size() != 1)
        return UsageError(io, "expected one FILE");
    // Only a listing: each file's model goes once it is counted, so the
    // memory needed does not grow with the project.
    ide::ProjectListing listing;
    try {
        listing = ide::ListWorkspace(io.fs, args[0]);
    } catch (const BasicError& e) {
        return Fail(io, args[0], e);
    }
    io.out << "project " << listing.title << "\n";
    for (const auto& [item, controls] : listing.items) {
        const char* kind = item.kind == ide::ItemKind::Form     ? "form"
                           : item.kind == ide::ItemKind::Module ? "module"
                           : item.kind == ide::ItemKind::Class  ? "class"
                                                                : "other";
        io.out << kind << " " << item.name << " " << item.path;
        if (controls)
            io.out << " (" << *controls << " controls)";
        io.out << "\n";
    }
    // Warnings on standard error, so a listing sent to a file still says
    // why it failed.
    io.out.flush();
    for (const auto& w : listing.warnings)
        io.err << "warning " << w << "\n";
    return listing.warnings.empty() ? kNothingToReport : kFindings;
}

} // namespace tk::cli
