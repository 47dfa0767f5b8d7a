#pragma once
// One entry point per subcommand; each lives in its own cmd_*.cpp file.

#include "cli.h"

namespace tk::cli {

struct Subcommand {
    const char* name;
    const char* usage;    // arguments, for --help
    const char* summary;  // one line, for --help
    int (*run)(Io& io, Args args);
};

// The table, in the order --help lists it.
const std::vector<Subcommand>& Subcommands();

} // namespace tk::cli
