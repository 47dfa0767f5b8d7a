#pragma once
// The workbench: the Qt platform, the substitute IDE on a project and the
// Tinkerly add-in connected to it, as a person runs them.

#include <QImage>

#include <memory>
#include <string>

#include "workbench_options.h"

namespace tk {
class TinkerlyServer;
namespace ide {
class Ide;
}
namespace qt {
class QtPlatform;
}
} // namespace tk

namespace tk::workbench {

// What ships beside the executable.
struct Shipped {
    std::string helpFile;      // tinkerly.hlp
    std::string sampleProject; // samples/Sample/Sample.vbp
};

class Workbench {
public:
    // Needs a QApplication.
    Workbench(WorkbenchOptions options, Shipped shipped);
    ~Workbench();
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    // Makes the directories, puts the help file in the program directory,
    // copies the sample project to the work directory the first time (the
    // shipped one is never changed), starts the IDE, opens the project and
    // connects the add-in. Raises BasicError when the project cannot be
    // opened; the IDE is running then, with no project.
    void Start();
    const std::string& projectPath() const { return project_; }

    // Shows the Hot Button toolbar if it is hidden.
    void ShowToolbar();
    // Runs the event loop until its queue is empty, so windows are laid out
    // and queued work is done.
    void Settle();
    // Every visible window at its place on a picture of the whole screen,
    // the lowest first, frames drawn for windows that have one.
    QImage Screenshot() const;

    qt::QtPlatform& platform() { return *platform_; }
    ide::Ide& ide() { return *ide_; }
    TinkerlyServer& server() { return *server_; }

private:
    std::string prepareProject();
    WorkbenchOptions options_;
    Shipped shipped_;
    std::string project_;
    std::unique_ptr<qt::QtPlatform> platform_;
    std::unique_ptr<TinkerlyServer> server_;
    std::unique_ptr<ide::Ide> ide_;
};

} // namespace tk::workbench
