#include "platform/sim/sim_platform.h"

#include "platform/real_file_system.h"

namespace tk {

SimPlatform::SimPlatform(FileSystem* files)
    : ownFiles_(files ? nullptr : std::make_unique<RealFileSystem>()),
      files_(files ? files : ownFiles_.get()),
      user_(*files_),
      clock_(user_),
      runtime_(desktop, Services{clipboard, user_, clock_, screen, printer, *files_}) {
    clock_.attach(runtime_);
}

} // namespace tk
