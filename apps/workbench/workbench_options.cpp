/*
 * Turns the command line into options whose directories are filled in. ParseWorkbenchArgs walks
 * the arguments once and stops at the first error or help request; it sets options only at its
 * end, so their presence marks a usable result. Directories still empty after the walk come from
 * the Default functions, which build on Under.
 */
#include "workbench_options.h"

#include <QStandardPaths>

namespace tk::workbench {

namespace {

// Only builds the path; the directory itself is made when the workbench starts.
std::string Under(QStandardPaths::StandardLocation where, const char* leaf) {
    QString base = QStandardPaths::writableLocation(where);
    return (base + "/tinkerly/" + leaf).toStdString();
}

} // namespace

std::string DefaultAppDir() {
    return Under(QStandardPaths::GenericConfigLocation, "app");
}
std::string DefaultWindowsDir() {
    return Under(QStandardPaths::GenericConfigLocation, "windows");
}
std::string DefaultWorkDir() {
    return Under(QStandardPaths::GenericDataLocation, "work");
}

const char* WorkbenchUsage() {
    return "usage: tinkerly-workbench [PROJECT] [--app-dir DIR] [--windows-dir DIR] [--screenshot "
           "FILE.png]";
}

ParsedArgs ParseWorkbenchArgs(const std::vector<std::string>& args) {
    ParsedArgs out;
    WorkbenchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            // An empty value is refused, because further down empty means not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                out.error = a + " needs a value";
                return false;
            }
            // Stepping i keeps the loop from reading the value as an argument of its own.
            into = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
            return out;
        } else if (a == "--app-dir") {
            if (!value(o.appDir))
                return out;
        } else if (a == "--windows-dir") {
            if (!value(o.windowsDir))
                return out;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return out;
        } else if (a.size() > 1 && a[0] == '-') {
            out.error = "unknown option " + a;
            return out;
        } else if (o.project.empty()) {
            // A lone "-" also lands here, being too short for an option.
            o.project = a;
        } else {
            out.error = "only one project can be opened";
            return out;
        }
    }
    if (o.appDir.empty())
        o.appDir = DefaultAppDir();
    if (o.windowsDir.empty())
        o.windowsDir = DefaultWindowsDir();
    // No argument sets this one, so it gets the default.
    if (o.workDir.empty())
        o.workDir = DefaultWorkDir();
    out.options = o;
    return out;
}

} // namespace tk::workbench
