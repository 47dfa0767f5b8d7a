/*
 * Runs timers and modal forms on simulated time. Advance jumps from one due tick to the next,
 * firing the timer's event and delivering queued keys, and RunModal repeats the scripted user's
 * actions until the form closes. Keys are delivered only once a run time is attached.
 */
#include "platform/sim/virtual_clock.h"

#include "platform/form.h"
#include "platform/runtime.h"
#include "platform/sim/scripted_user.h"

namespace tk {

void VirtualClock::DoEvents() {
    if (runtime_)
        runtime_->DeliverPendingKeys();
}

void VirtualClock::ArmTimer(Control& timer, int ms) {
    if (ms <= 0) {
        DisarmTimer(timer);
        return;
    }
    // Arming again restarts the full interval; the fresh order number puts this timer last among
    // those due at the same time.
    timers_[&timer] = Entry{now_ + ms, ms, nextOrder_++};
}

void VirtualClock::DisarmTimer(Control& timer) {
    timers_.erase(&timer);
}

void VirtualClock::Advance(std::int64_t ms) {
    std::int64_t target = now_ + (ms > 0 ? ms : 0);
    if (runtime_)
        runtime_->DeliverPendingKeys();
    while (true) {
        Control* next = nullptr;
        Entry best{};
        // Searched afresh for each tick, because handlers may arm or stop timers. Intervals of 100
        // and 250 from time 0 with Advance(300) tick at 100, 200, 250 and 300.
        for (auto& [timer, e] : timers_) {
            if (e.due > target)
                continue;
            if (!next || e.due < best.due || (e.due == best.due && e.order < best.order)) {
                next = timer;
                best = e;
            }
        }
        if (!next)
            break;
        now_ = best.due;
        // Periodic, as a timer control is; a handler that stops or
        // restarts the timer replaces this entry.
        timers_[next] = Entry{best.due + best.interval, best.interval, nextOrder_++};
        next->form().Fire(*next, Event::Timer);
        if (runtime_)
            runtime_->DeliverPendingKeys();
    }
    now_ = target;
}

void VirtualClock::RunModal(Form& form) {
    while (form.loaded() && form.visible()) {
        if (runtime_)
            runtime_->DeliverPendingKeys();
        if (!user_.driveModal(form))
            throw UnansweredModal{form.name()};
    }
}

} // namespace tk
