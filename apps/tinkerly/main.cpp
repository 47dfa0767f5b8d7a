// tinkerly: runs Tinkerly's file engines from the command line.

#include <cerrno>
#include <csignal>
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

#include "files/real_file_system.h"
#include "subcommands.h"

namespace {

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
    // An error has been reported already; findings printed to nowhere
    // must not pass for a report.
    if (!failed || rc == tk::cli::kError)
        return rc;
    std::cerr << "tinkerly: standard output: " << (error ? std::strerror(error) : "write failed")
              << "\n";
    return tk::cli::kError;
}

int Run(const tk::cli::Args& args) {
    std::ios::sync_with_stdio(false);
    tk::RealFileSystem files;
    tk::cli::Io io{std::cin, std::cout, std::cerr, files};
    return Finish(tk::cli::Dispatch(io, args));
}

} // namespace

#ifdef _WIN32
// Windows hands the arguments over in UTF-16; inside they are UTF-8, as
// the names on disk are to the file layer. No line end is translated on
// the standard streams.
int wmain(int argc, wchar_t** argv) {
    tk::cli::Args args;
    for (int i = 1; i < argc; ++i)
        args.push_back(tk::Utf8FromWide(argv[i]));
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    return Run(args);
}
#else
int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which the file layer
    // reports and cleans up after, instead of the signal ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that stops early (`| head`) makes writes fail with EPIPE,
    // reported on the way out, instead of a signal ending the run.
    std::signal(SIGPIPE, SIG_IGN);
    return Run(tk::cli::Args(argv + 1, argv + argc));
}
#endif
