#pragma once
// Runs the real tinkerly binary (TINKERLY_BIN, set by the test's CMake
// target) as a user would, with its output caught in files of a directory
// of its own, apart from the files under test.

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tk::test {

struct CliRun {
    int code;
    std::string out, err;
};

// The argument quoted for sh.
inline std::string ShellQuoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `cwd` empty: the test's own working directory.
inline CliRun RunTinkerly(const std::vector<std::string>& args, const std::string& cwd = {}) {
    TempDir outputs;
    std::string command = cwd.empty() ? std::string() : "cd " + ShellQuoted(cwd) + " && ";
    command += ShellQuoted(TINKERLY_BIN);
    for (const auto& a : args)
        command += " " + ShellQuoted(a);
    std::string out = outputs / "stdout", err = outputs / "stderr";
    command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(out), FileBytes(err)};
}

} // namespace tk::test
