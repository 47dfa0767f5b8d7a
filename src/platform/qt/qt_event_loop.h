#pragma once
// The event loop of the Qt backend: one QTimer per armed timer control,
// DoEvents as processEvents, modal forms as nested QEventLoops that end
// when the form is hidden or unloaded, and the run time's queued
// keystrokes delivered whenever Qt has nothing else to do.

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <map>
#include <vector>

#include "platform/desktop.h"
#include "platform/runtime.h"
#include "platform/services.h"

class QEventLoop;
class QTimer;

namespace tk::qt {

class QtEventLoop : public QObject,
                    public EventLoop,
                    public RuntimeObserver,
                    public DesktopObserver {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    // Called once the run time exists; detach before it goes.
    void attach(Runtime& runtime);
    void detach();
    // Runs each call of the run time's code that Qt starts (timer ticks),
    // so errors are reported and the cursor position is current.
    using Dispatcher = std::function<void(const std::function<void()>&)>;
    void setDispatcher(Dispatcher d) { dispatch_ = std::move(d); }
    // Told when a form goes modal and back, so its window can block the others.
    void setModalHook(std::function<void(Form&, bool)> h) { modalHook_ = std::move(h); }

    std::int64_t Now() const override;
    void DoEvents() override;
    void ArmTimer(Control& timer, int ms) override;
    void DisarmTimer(Control& timer) override;
    void RunModal(Form& form) override;

    bool armed(const Control& timer) const;
    int modalDepth() const { return static_cast<int>(modal_.size()); }

    void FormUnloaded(Form& f) override;
    void WindowChanged(Window& w) override;
    void WindowClosed(Window& w) override;

private:
    void run(const std::function<void()>& f);
    void checkModal(const Window& w);
    void scheduleKeys();

    Runtime* runtime_ = nullptr;
    QElapsedTimer clock_;
    Dispatcher dispatch_;
    std::function<void(Form&, bool)> modalHook_;
    std::map<Control*, QTimer*> timers_;
    struct Modal {
        Form* form;
        QEventLoop* loop;
        bool closed = false; // its window is gone: unloaded or destroyed
    };
    std::vector<Modal*> modal_;
    bool keysScheduled_ = false;
};

} // namespace tk::qt
