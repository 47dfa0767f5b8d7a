#pragma once
// The simulation's event loop: a clock that only moves when told to, timers
// that tick when the clock passes them, and modal loops driven by the
// scripted user. Nothing here sleeps or reads the wall clock.

#include <cstdint>
#include <map>
#include <string>

#include "platform/services.h"

namespace tk {

class Runtime;
class ScriptedUser;

// Raised when a modal form opens and the scripted user has nothing to do
// with it. Not a std::exception, so "errors ignored" steps let it pass.
struct UnansweredModal {
    std::string form;
};

class VirtualClock : public EventLoop {
public:
    explicit VirtualClock(ScriptedUser& user) : user_(user) {}
    void attach(Runtime& runtime) { runtime_ = &runtime; }

    std::int64_t Now() const override { return now_; }
    void DoEvents() override;
    void ArmTimer(Control& timer, int ms) override;
    void DisarmTimer(Control& timer) override;
    void RunModal(Form& form) override;

    // Moves the clock forward, ticking every timer whose time comes, in
    // time order; queued keystrokes are delivered before each tick.
    void Advance(std::int64_t ms);
    int armedCount() const { return static_cast<int>(timers_.size()); }

private:
    struct Entry {
        std::int64_t due;
        int interval;
        std::uint64_t order;
    };
    ScriptedUser& user_;
    Runtime* runtime_ = nullptr;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<Control*, Entry> timers_;
};

} // namespace tk
