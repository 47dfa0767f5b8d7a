// tinkerly: runs Tinkerly's file engines from the command line.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG, which the file layer
    // reports and cleans up after, instead of the signal ending the run.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    tk::RealFileSystem files;
    tk::cli::Io io{std::cin, std::cout, std::cerr, files};
    return Finish(tk::cli::Dispatch(io, tk::cli::Args(argv + 1, argv + argc)));
}
