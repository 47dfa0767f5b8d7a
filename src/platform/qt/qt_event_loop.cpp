/*
 * Drives the run time from Qt: timer ticks and the dispatcher's idle signal become calls made
 * through run(), which uses the dispatcher when one is set. attach() registers the loop with the
 * run time and its desktop, whose notifications then end modal loops. detach() has to come while
 * the run time still exists, since it unregisters there.
 */
#include "platform/qt/qt_event_loop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "platform/control.h"
#include "platform/form.h"

namespace tk::qt {

QtEventLoop::QtEventLoop() {
    clock_.start();
}

QtEventLoop::~QtEventLoop() {
    detach();
    for (auto& [control, timer] : timers_)
        delete timer;
}

// Timers are stopped but stay in the map for the destructor to delete. A second call finds
// runtime_ null and returns, so the destructor can follow an explicit detach.
void QtEventLoop::detach() {
    if (!runtime_)
        return;
    runtime_->removeObserver(this);
    runtime_->desktop().removeObserver(this);
    runtime_ = nullptr;
    for (auto& [control, timer] : timers_)
        timer->stop();
}

void QtEventLoop::attach(Runtime& runtime) {
    runtime_ = &runtime;
    runtime.addObserver(this);
    runtime.desktop().addObserver(this);
    // Keystrokes sent without waiting arrive when the loop next goes idle.
    if (auto* d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] { scheduleKeys(); });
}

void QtEventLoop::scheduleKeys() {
    if (keysScheduled_ || !runtime_ || !runtime_->keysPending())
        return;
    // One delivery is queued at a time, however often Qt is about to block. The flag drops before
    // delivery, so keys sent meanwhile can queue another.
    keysScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            keysScheduled_ = false;
            run([this] { runtime_->DeliverPendingKeys(); });
        },
        Qt::QueuedConnection);
}

void QtEventLoop::run(const std::function<void()>& f) {
    if (dispatch_)
        dispatch_(f);
    else
        f();
}

std::int64_t QtEventLoop::Now() const {
    return clock_.elapsed();
}

void QtEventLoop::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (runtime_)
        runtime_->DeliverPendingKeys();
}

void QtEventLoop::ArmTimer(Control& control, int ms) {
    if (ms <= 0) {
        DisarmTimer(control);
        return;
    }
    // A new control gets a null entry here, filled below. Arming again reuses the QTimer and its
    // connection: 500 then 200 leaves one timer, restarted at 200 ms.
    QTimer*& timer = timers_[&control];
    if (!timer) {
        timer = new QTimer;
        Control* c = &control;
        connect(timer, &QTimer::timeout, this, [this, c] {
            run([this, c] {
                c->form().Fire(*c, Event::Timer);
                if (runtime_)
                    runtime_->DeliverPendingKeys();
            });
        });
    }
    timer->start(ms);
}

void QtEventLoop::DisarmTimer(Control& control) {
    auto it = timers_.find(&control);
    if (it == timers_.end())
        return;
    it->second->stop();
    // The tick that stops its own timer is still running inside it.
    it->second->deleteLater();
    timers_.erase(it);
}

bool QtEventLoop::armed(const Control& timer) const {
    auto it = timers_.find(const_cast<Control*>(&timer));
    return it != timers_.end() && it->second->isActive();
}

void QtEventLoop::RunModal(Form& form) {
    if (!form.loaded() || !form.visible())
        return;
    QEventLoop loop;
    Modal modal{&form, &loop};
    modal_.push_back(&modal);
    if (modalHook_)
        modalHook_(form, true);
    loop.exec(QEventLoop::DialogExec);
    // The record lives in this call's frame, so its pointer must leave modal_ before the return. A
    // closed form gets no second hook call.
    std::erase(modal_, &modal);
    if (modalHook_ && !modal.closed)
        modalHook_(form, false);
}

void QtEventLoop::checkModal(const Window& w) {
    // The closed flag is tested first, so a form whose window is gone is not asked for its state.
    for (Modal* m : modal_)
        if (!m->closed && static_cast<const Window*>(m->form) == &w &&
            (!m->form->loaded() || !m->form->visible()))
            m->loop->quit();
}

void QtEventLoop::FormUnloaded(Form& f) {
    checkModal(f);
}
void QtEventLoop::WindowChanged(Window& w) {
    checkModal(w);
}
void QtEventLoop::WindowClosed(Window& w) {
    for (Modal* m : modal_)
        if (static_cast<const Window*>(m->form) == &w) {
            m->closed = true;
            m->loop->quit();
        }
}

} // namespace tk::qt
