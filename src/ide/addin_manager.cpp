/*
 * Keeps the add-in servers by ProgID and connects them to the IDE or disconnects them. Register
 * must come before ConnectFromIni, which looks up marks only for registered servers. SetMarked
 * changes just the stored mark, not the present connection.
 */
#include "ide/addin_manager.h"

#include "files/profile.h"
#include "ide/addin_manager_window.h"
#include "platform/runtime.h"
#include "text/basic_error.h"

namespace tk::ide {

AddInManager::AddInManager(Runtime& runtime, host::Application& ide, std::string vbIniPath)
    : runtime_(runtime), ide_(ide), vbIniPath_(std::move(vbIniPath)) {}

// Defined here because the header only declares Form, and destroying window_ needs the complete
// type.
AddInManager::~AddInManager() = default;

// Keeps a pointer without owning the server, which must therefore outlive its use here; a repeated
// ProgID replaces the earlier server.
void AddInManager::Register(const std::string& progId, host::AddInServer& server) {
    servers_[progId] = &server;
}

std::vector<std::string> AddInManager::progIds() const {
    std::vector<std::string> ids;
    for (const auto& entry : servers_)
        ids.push_back(entry.first);
    return ids;
}

void AddInManager::ConnectFromIni() {
    for (const std::string& progId : progIds()) {
        std::string value;
        ResumeNext([&] {
            value = GetPrivateProfileString("Add-Ins16", progId, "0", 255, vbIniPath_,
                                            runtime_.files());
        });
        if (value == "1")
            Connect(progId);
    }
}

void AddInManager::Connect(const std::string& progId) {
    auto it = servers_.find(progId);
    if (it == servers_.end())
        Raise(err::CantCreateObject, "ActiveX component can't create object: " + progId);
    if (connected(progId))
        return;
    it->second->ConnectAddIn(ide_);
    // Set only after ConnectAddIn returns, so an exception leaves the add-in unconnected.
    connected_[progId] = true;
}

void AddInManager::Disconnect(const std::string& progId) {
    auto it = servers_.find(progId);
    if (it == servers_.end() || !connected(progId))
        return;
    // Cleared before the call, so a nested Disconnect for the same add-in returns at once.
    connected_[progId] = false;
    it->second->DisconnectAddIn(1);
}

bool AddInManager::connected(const std::string& progId) const {
    auto it = connected_.find(progId);
    return it != connected_.end() && it->second;
}

void AddInManager::SetMarked(const std::string& progId, bool loadAtStart) {
    WritePrivateProfileString("Add-Ins16", progId, loadAtStart ? "1" : "0", vbIniPath_,
                              runtime_.files());
}

void AddInManager::ShowWindow() {
    // The open window may be running its modal loop: replacing it would
    // pull the form out from under that loop.
    if (window_ && window_->loaded()) {
        runtime_.desktop().Activate(*window_);
        return;
    }
    window_ = std::make_unique<AddInManagerWindow>(*this);
    window_->Show(true);
}

} // namespace tk::ide
