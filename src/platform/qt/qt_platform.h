#pragma once
// Everything the Qt backend is made of, wired together: the desktop (sized
// from the real screen), the run time, the system clipboard, Qt dialogs,
// the Qt event loop and timers, the mouse pointer, the printer, and the
// views that show every visible form as a window. A QApplication must
// exist first.

#include <memory>
#include <string>

#include "files/file_system.h"
#include "platform/desktop.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_file_watcher.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/qt_views.h"
#include "platform/runtime.h"

namespace tk::qt {

struct QtSettings {
    // Where printing goes when the machine has no printer.
    std::string pdfPath;
    // The title of boxes shown without one, and of run-time error reports.
    std::string appTitle = "Tinkerly";
};

class QtPlatform {
public:
    // Uses `files` when given, else the real file system.
    explicit QtPlatform(QtSettings settings = {}, FileSystem* files = nullptr);
    ~QtPlatform();
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    Desktop desktop;

    FileSystem& files() { return *files_; }
    QtClipboard& clipboard() { return clipboard_; }
    QtDialogs& dialogs() { return dialogs_; }
    QtEventLoop& loop() { return loop_; }
    QtScreen& screen() { return screen_; }
    QtPrinter& printer() { return printer_; }
    QtFileWatcher& watcher() { return watcher_; }
    Runtime& runtime() { return runtime_; }
    QtViews& views() { return *views_; }
    const QtSettings& settings() const { return settings_; }

private:
    QtSettings settings_;
    std::unique_ptr<FileSystem> ownFiles_;
    FileSystem* files_;
    QtClipboard clipboard_;
    QtDialogs dialogs_;
    QtEventLoop loop_;
    QtScreen screen_;
    QtPrinter printer_;
    QtFileWatcher watcher_;
    Runtime runtime_;
    std::unique_ptr<QtViews> views_;
};

} // namespace tk::qt
