#pragma once
// The workbench's command line: tinkerly-workbench [PROJECT] [--app-dir DIR]
// [--windows-dir DIR] [--screenshot FILE.png], and the per-user places it
// uses when they are not given.

#include <optional>
#include <string>
#include <vector>

namespace tk::workbench {

struct WorkbenchOptions {
    std::string project;    // "" opens the project opened last, else the sample's working copy
    std::string appDir;     // the add-in's program directory (settings, help)
    std::string windowsDir; // where VB.INI lives
    std::string workDir;    // where the sample project is copied to
    std::string screenshot; // write the screen to this PNG and exit
};

struct ParsedArgs {
    std::optional<WorkbenchOptions> options;
    std::string error; // a usage error, when options is empty
    bool help = false;
};

// Directories left empty are filled with the per-user defaults below.
ParsedArgs ParseWorkbenchArgs(const std::vector<std::string>& args);

// <config>/tinkerly/app, <config>/tinkerly/windows, <data>/tinkerly/work,
// with <config> and <data> the user's configuration and data directories.
std::string DefaultAppDir();
std::string DefaultWindowsDir();
std::string DefaultWorkDir();

const char* WorkbenchUsage();

} // namespace tk::workbench
