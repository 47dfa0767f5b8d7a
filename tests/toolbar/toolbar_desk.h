#pragma once
// A simulated desktop with the add-in's state and a settings file in a
// fresh directory.

#include <memory>
#include <string>

#include "addin/addin.h"
#include "commands/command_table.h"
#include "platform/form.h"
#include "platform/sim/sim_platform.h"
#include "support/temp_dir.h"

namespace tk::test {

struct ToolbarDesk {
    TempDir dir;
    SimPlatform sim;
    AddIn addin{sim.runtime(), AddInPaths{dir.path(), dir.path()}};

    ToolbarDesk() { addin.commands = CommandTable(); }

    Desktop& desktop() { return sim.desktop; }
    void pointAt(int x, int y) { sim.desktop.SetCursorPos({x, y}); }
    void advance(int ms) { sim.clock().Advance(ms); }
    std::string settingsFile() { return FileBytes(addin.settingsPath()); }
    void writeSettings(const std::string& bytes) { PutFile(addin.settingsPath(), bytes); }
};

} // namespace tk::test
