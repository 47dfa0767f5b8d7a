// tinkerly: runs Tinkerly's file engines from the command line.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include "files/wide_path.h"
#endif

#include "subcommands.h"
#include "version.h"

namespace {

void PrintHelp(std::ostream& out) {
    out << "Usage: tinkerly SUBCOMMAND [ARGS...]\n"
           "       tinkerly --help | --version\n\n"
           "Subcommands:\n";
    for (const auto& sub : tk::cli::Subcommands()) {
        std::string head = std::string("  ") + sub.name + " " + sub.usage;
        out << head << "\n      " << sub.summary << "\n";
    }
}

// Every run ends here: output that could not be written (a full disk, a
// closed pipe) must not look like success.
int Finish(int rc) {
    errno = 0;
    std::cout.flush();
    bool failed = !std::cout;
    int error = errno;
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        error = errno;
    }
    // A command that failed already has said why.
    if (!failed || rc != 0)
        return rc;
    std::cerr << "tinkerly: standard output: " << (error ? std::strerror(error) : "write failed")
              << "\n";
    return 1;
}

int Dispatch(int argc, char** argv);

} // namespace

#ifdef _WIN32
// Windows hands the arguments over in UTF-16; inside they are UTF-8, as
// the names on disk are to the file layer. No line end is translated on
// the standard streams.
int wmain(int argc, wchar_t** wargv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i)
        args.push_back(tk::Utf8FromWide(wargv[i]));
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    return Finish(Dispatch(argc, argv.data()));
}
#else
int main(int argc, char** argv) {
    return Finish(Dispatch(argc, argv));
}
#endif

namespace {

int Dispatch(int argc, char** argv) {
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
        std::cout << "tinkerly " << TINKERLY_VERSION << "\n";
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
            return sub.run(io, std::move(args));
        }
    }
    return tk::cli::UsageError(io, "unknown subcommand '" + first + "' (see tinkerly --help)");
}

} // namespace
