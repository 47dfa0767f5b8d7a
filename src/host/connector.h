#pragma once
// The add-in's front door: the IDE connects and disconnects it, and it
// answers the About line itself.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/command.h"
#include "host/host.h"
#include "host/menu_table.h"

namespace tk {

class AddIn;

class Connector : public host::AddInServer, public host::ClickHandler {
public:
    explicit Connector(AddIn& addin) : addin_(addin) {}

    void ConnectAddIn(host::Application& VBDriverInstance) override;
    void DisconnectAddIn(int mode) override;
    // The About line.
    void AfterClick() override;

    // What a test or a scenario looks at.
    host::SubMenu* subMenu(int i) const { return SubMenus[static_cast<std::size_t>(i)]; }
    std::int32_t connectionId(int line) const { return ConnectionIds[static_cast<std::size_t>(line)]; }

private:
    void addMenus();
    void createCommands();
    void connectLines();
    void showToolbar();

    AddIn& addin_;
    host::Application* VBInstance = nullptr;
    std::array<host::SubMenu*, kSubMenuCount> SubMenus{};
    std::array<host::MenuLine*, kMenuLineCount> MenuLines{};
    std::array<std::int32_t, kMenuLineCount> ConnectionIds{};
    std::array<std::unique_ptr<Command>, kMenuLineCount> commands_;
};

// Runs once when the server starts: registers the add-in in VB.INI and
// makes sure the settings file exists.
void ServerStartup(AddIn& addin);

} // namespace tk
