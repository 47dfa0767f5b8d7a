#pragma once
// One entry point per subcommand; each lives in its own cmd_*.cpp file.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli.h"

namespace tk::cli {

struct Subcommand {
    const char* name;
    const char* usage;   // arguments, for --help
    const char* summary; // one line, for --help
    int (*run)(Io& io, Args args);
    const char* options = ""; // "  --name VALUE  what it does\n" lines, for SUB --help
    const char* example = ""; // one command line, for SUB --help
};

// "Usage: tinkerly SUB ARGS", the first line of its help and of its usage
// errors.
std::string UsageLine(const Subcommand& sub);

// What `tinkerly SUB --help` prints.
void PrintSubcommandHelp(std::ostream& out, const Subcommand& sub);

// The table, in the order --help lists it.
const std::vector<Subcommand>& Subcommands();

} // namespace tk::cli
