// tinkerly: runs Tinkerly's file engines from the command line.

#include <iostream>
#include <string>

#include "subcommands.h"

namespace {

constexpr const char* kVersion = "2.0";

void PrintHelp(std::ostream& out) {
    out << "Usage: tinkerly SUBCOMMAND [ARGS...]\n"
           "       tinkerly --help | --version\n\n"
           "Subcommands:\n";
    for (const auto& sub : tk::cli::Subcommands()) {
        std::string head = std::string("  ") + sub.name + " " + sub.usage;
        out << head << "\n      " << sub.summary << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    tk::cli::Io io{std::cin, std::cout, std::cerr};
    if (argc < 2) {
        PrintHelp(std::cerr);
        return 2;
    }
    std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    if (first == "--version") {
        std::cout << "tinkerly " << kVersion << "\n";
        return 0;
    }
    for (const auto& sub : tk::cli::Subcommands()) {
        if (first == sub.name) {
            tk::cli::Args args(argv + 2, argv + argc);
            io.command = sub.name;
            io.usage = tk::cli::UsageLine(sub);
            bool help = args.size() == 1 && args[0] == "-h";
            for (const auto& a : args)
                help = help || a == "--help";
            if (help) {
                tk::cli::PrintSubcommandHelp(std::cout, sub);
                return 0;
            }
            int rc = sub.run(io, std::move(args));
            std::cout.flush();
            return rc;
        }
    }
    return tk::cli::UsageError(io, "unknown subcommand '" + first + "' (see tinkerly --help)");
}
