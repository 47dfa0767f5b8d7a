#pragma once
// The IDE's add-in manager: the add-in servers it knows by ProgID, which of
// them are connected, the Add-Ins16 section of VB.INI that marks the ones
// to connect at start, and the Add-In Manager window.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace tk {
class Runtime;
class Form;
} // namespace tk

namespace tk::ide {

class AddInManager {
public:
    AddInManager(Runtime& runtime, host::Application& ide, std::string vbIniPath);
    ~AddInManager();

    Runtime& runtime() const { return runtime_; }

    void Register(const std::string& progId, host::AddInServer& server);
    std::vector<std::string> progIds() const;
    // Connects the ones VB.INI's Add-Ins16 section marks with 1.
    void ConnectFromIni();
    // Raises 429 for a ProgID no server answers to.
    void Connect(const std::string& progId);
    void Disconnect(const std::string& progId);
    bool connected(const std::string& progId) const;
    // Writes 1 or 0 for the add-in in VB.INI's Add-Ins16 section.
    void SetMarked(const std::string& progId, bool loadAtStart);

    // Shows the Add-In Manager window, modal; when it is already open it
    // only comes forward.
    void ShowWindow();

private:
    Runtime& runtime_;
    host::Application& ide_;
    std::string vbIniPath_;
    std::map<std::string, host::AddInServer*> servers_;
    std::map<std::string, bool> connected_;
    std::unique_ptr<Form> window_;
};

} // namespace tk::ide
