#pragma once
// Everything the simulated backend is made of, wired together: a desktop, a
// run time, the scripted user, the virtual clock, memory clipboard, screen
// and printer, over the real file system (or one a test injects).

#include <memory>

#include "files/file_system.h"
#include "platform/desktop.h"
#include "platform/runtime.h"
#include "platform/sim/scripted_user.h"
#include "platform/sim/sim_services.h"
#include "platform/sim/virtual_clock.h"

namespace tk {

class SimPlatform {
public:
    // Uses `files` when given, else the real file system.
    explicit SimPlatform(FileSystem* files = nullptr);

    Desktop desktop;
    SimClipboard clipboard;
    SimScreen screen;
    SimPrinter printer;
    // Changes on disk are told to it by the test (Notify).
    FileWatcher watcher;

    FileSystem& files() { return *files_; }
    ScriptedUser& user() { return user_; }
    VirtualClock& clock() { return clock_; }
    Runtime& runtime() { return runtime_; }

private:
    std::unique_ptr<FileSystem> ownFiles_;
    FileSystem* files_;
    ScriptedUser user_;
    VirtualClock clock_;
    Runtime runtime_;
};

} // namespace tk
