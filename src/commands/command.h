#pragma once
// A menu line's handler: one public operation, AfterClick, which runs the
// line's short prologue and starts its feature.

#include <memory>

#include "host/host.h"

namespace tk {

class AddIn;

class Command : public host::ClickHandler {
public:
    explicit Command(AddIn& addin) : addin_(addin) {}

protected:
    // The two prologue steps most commands share.
    void prepare();
    void findVBWindow();
    AddIn& addin_;
};

// The handler of a menu line (every line but the About line, which the
// connector answers itself).
std::unique_ptr<Command> MakeCommand(AddIn& addin, int line);

} // namespace tk
