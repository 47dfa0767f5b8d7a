#pragma once
// The add-in's front door: the IDE connects and disconnects it, and it
// answers the About line itself.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "commands/command.h"
#include "connector/menu_table.h"
#include "host/host.h"

namespace tk {

class AddIn;

class Connector : public host::AddInServer, public host::ClickHandler {
public:
    explicit Connector(AddIn& addin) : addin_(addin) {}

    void ConnectAddIn(host::Application& VBDriverInstance) override;
    void DisconnectAddIn(int mode) override;
    // The About line.
    void AfterClick() override;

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
