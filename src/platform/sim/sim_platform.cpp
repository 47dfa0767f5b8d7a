#include "platform/sim/sim_platform.h"

#include "files/real_file_system.h"
#include "platform/form.h"

namespace tk {

SimPlatform::SimPlatform(FileSystem* files)
    : ownFiles_(files ? nullptr : std::make_unique<RealFileSystem>()),
      files_(files ? files : ownFiles_.get()), user_(*files_), clock_(user_),
      runtime_(desktop, Services{clipboard, user_, clock_, screen, printer, *files_, watcher}) {
    clock_.attach(runtime_);
    // The pointer finds the windowed controls of forms, as on the desktop.
    desktop.setChildHitTest([](const Window& w, Point p) -> Hwnd {
        const auto* f = dynamic_cast<const Form*>(&w);
        return f ? f->ControlHwndAt(p) : 0;
    });
}

} // namespace tk
