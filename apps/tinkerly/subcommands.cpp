#include "subcommands.h"

namespace tk::cli {

// Subcommand entry points, defined in the cmd_*.cpp files.

const std::vector<Subcommand>& Subcommands() {
    static const std::vector<Subcommand> table = {
    };
    return table;
}

} // namespace tk::cli
