#pragma once
// The add-in's front door: the IDE connects and disconnects it. Connecting
// builds the submenus from the command table and wires each line to its
// row's handler.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "addin/command_row.h"
#include "host/host.h"

namespace tk {

class AddIn;

class Connector : public host::AddInServer {
public:
    // Gives the add-in the command table the menu and the toolbar read.
    explicit Connector(AddIn& addin);

    void ConnectAddIn(host::Application& VBDriverInstance) override;
    void DisconnectAddIn(int mode) override;

private:
    // A row's click: runs its handler on the add-in.
    class RowClick : public host::ClickHandler {
    public:
        RowClick(AddIn& addin, const CommandRow& row) : addin_(addin), row_(row) {}
        void AfterClick() override { row_.run(addin_); }

    private:
        AddIn& addin_;
        const CommandRow& row_;
    };
    // One menu row as connected: its line (none when adding it failed), its
    // connection and its handler.
    struct Line {
        const CommandRow* row = nullptr;
        host::MenuLine* menuLine = nullptr;
        std::int32_t connection = 0;
        std::unique_ptr<RowClick> click;
    };

    void addMenus();
    void connectLines();
    void showToolbar();

    AddIn& addin_;
    host::Application* VBInstance = nullptr;
    std::array<host::SubMenu*, kSubMenuCount> SubMenus{};
    std::vector<Line> lines_;
};

// Runs once when the server starts: registers the add-in in VB.INI and
// makes sure the settings file exists.
void ServerStartup(AddIn& addin);

} // namespace tk
