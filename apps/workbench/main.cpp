// tinkerly-workbench [PROJECT] [--app-dir DIR] [--windows-dir DIR]
//                    [--screenshot FILE.png]

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ide/ide.h"
#include "platform/message_box_codes.h"
#include "platform/qt/qt_platform.h"
#include "text/basic_error.h"
#include "workbench.h"

namespace {

using tk::workbench::Shipped;

// A platform named in QT_QPA_PLATFORM counts as a display even when DISPLAY is unset. The prefix
// test also catches names with options, such as "offscreen:configfile=...".
bool HasDisplay() {
    std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    if (platform.rfind("offscreen", 0) == 0 || platform.rfind("minimal", 0) == 0)
        return false;
    if (!platform.empty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The offscreen screen, 1024 x 768 at 96 dots per inch.
bool UseOffscreenScreen(QTemporaryFile& config) {
    if (!config.open())
        return false;
    config.write(R"({"screens":[{"name":"Workbench","x":0,"y":0,"width":1024,"height":768,)"
                 R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // Qt opens the file by its name, so the bytes must have left the buffer before the
    // QApplication is made.
    config.flush();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.fileName()).toLocal8Bit());
    return true;
}

// Looks beside the executable first, then in the installed share directory, then, when
// TK_SOURCE_DIR is defined, in the source tree. The paths returned may still name files that do
// not exist.
Shipped FindShipped(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The resolved path is that of the real executable, even when it was started through a
    // symbolic link.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec)
        exe = fs::absolute(argv0);
    fs::path dir = exe.parent_path();
    Shipped s;
    s.helpFile = (dir / "tinkerly.hlp").string();
    s.sampleProject = (dir / "samples" / "Sample" / "Sample.vbp").string();
    // Installed: PREFIX/bin/tinkerly-workbench, its companions in PREFIX/share/tinkerly.
    fs::path shared = dir.parent_path() / "share" / "tinkerly";
    // The help file decides for both: /usr/bin/tinkerly-workbench without one beside it takes help
    // and sample from /usr/share/tinkerly.
    if (!fs::exists(s.helpFile) && fs::exists(shared / "tinkerly.hlp")) {
        s.helpFile = (shared / "tinkerly.hlp").string();
        s.sampleProject = (shared / "samples" / "Sample" / "Sample.vbp").string();
    }
#ifdef TK_SOURCE_DIR
    // Run from the build tree before the companions were copied.
    if (!fs::exists(s.helpFile))
        s.helpFile = std::string(TK_SOURCE_DIR) + "/docs/tinkerly.hlp";
    if (!fs::exists(s.sampleProject))
        s.sampleProject = std::string(TK_SOURCE_DIR) + "/samples/Sample/Sample.vbp";
#endif
    return s;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tk::workbench::ParsedArgs parsed = tk::workbench::ParseWorkbenchArgs(args);
    if (parsed.help) {
        std::printf("%s\n", tk::workbench::WorkbenchUsage());
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "tinkerly-workbench: %s (%s)\n", parsed.error.c_str(),
                     tk::workbench::WorkbenchUsage());
        return 2;
    }
    tk::workbench::WorkbenchOptions options = *parsed.options;
    bool screenshot = !options.screenshot.empty();
    // Declared before the QApplication, so it is destroyed after it; the file is removed with this
    // object.
    QTemporaryFile screenConfig(QDir::tempPath() + "/tinkerly-screen-XXXXXX.json");
    if (screenshot) {
        // Without the configuration file the offscreen platform still works, with its own default
        // screen. Either way the variable must be set before the QApplication reads it.
        if (!UseOffscreenScreen(screenConfig))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        // Tested here because Qt ends the process itself when it cannot start a platform, and this
        // message would never be seen.
        std::fprintf(
            stderr,
            "tinkerly-workbench: no display to show the windows on; run it in a desktop session "
            "(or under xvfb-run), or write a picture with --screenshot FILE.png\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tinkerly");
    tk::workbench::Workbench bench(options, FindShipped(argv[0]));
    try {
        bench.Start();
    } catch (const tk::BasicError& e) {
        // Nobody could answer a message box on the offscreen screen, so the reason goes to stderr
        // and no picture is written.
        if (screenshot) {
            std::fprintf(stderr, "tinkerly-workbench: %s\n", e.description().c_str());
            return 1;
        }
        bench.platform().runtime().dialogs().MsgBox(e.description(), tk::mb::Critical,
                                                    "Microsoft Visual Basic");
    }
    if (!screenshot)
        return app.exec();

    // The order matters: the toolbar is shown first, Settle then lets it be laid out and painted,
    // and only then is the picture taken.
    bench.ShowToolbar();
    bench.Settle();
    QImage image = bench.Screenshot();
    if (!image.save(QString::fromLocal8Bit(options.screenshot.c_str()), "PNG")) {
        std::fprintf(stderr, "tinkerly-workbench: cannot write %s\n", options.screenshot.c_str());
        return 1;
    }
    return 0;
}
