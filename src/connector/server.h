#pragma once
// The add-in's server process: its program-wide state and its connector.
// Making one runs the start-up routine.

#include "addin/addin.h"
#include "connector/connector.h"

namespace tk {

class TinkerlyServer {
public:
    TinkerlyServer(Runtime& runtime, AddInPaths paths)
        : addin_(runtime, std::move(paths)), connector_(addin_) {
        ServerStartup(addin_);
    }
    static constexpr const char* ProgId = "Tinkerly.Connector";

    AddIn& addin() { return addin_; }
    Connector& connector() { return connector_; }

private:
    AddIn addin_;
    Connector connector_;
};

} // namespace tk
