#pragma once
// The widget of one control. The view shows the control's model state
// (sync) and turns what the user does to the widget into the run time's
// user actions and events: clicks, typing, choices, mouse and keys.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"

namespace tk::qt {

class FormView;

class ControlView : public QObject {
public:
    ControlView(FormView& owner, Control& control);
    ~ControlView() override;

    Control& control() const { return control_; }
    FormView& owner() const { return owner_; }
    QWidget* widget() const { return widget_; }
    // Where the controls this one contains are placed.
    virtual QWidget* childArea() const { return widget_; }
    // Still the view of this control (a control made at the same address
    // after another was removed is a different one).
    bool shows(const Control& c) const;

    // Model to widget.
    void sync();
    // No more user actions go to the model; the widget is on its way out.
    void detach();
    bool detached() const { return detached_; }

protected:
    // The widget, made by the subclass; its input becomes the control's.
    void setWidget(QWidget* w);
    // A part of the widget (viewport, inner line edit) whose mouse and keys
    // count as the control's.
    void watch(QWidget* part);
    virtual void syncContent() = 0;
    // Kinds whose widget has no click signal of its own get Click when the
    // left button is released over them.
    virtual bool clickOnRelease() const { return false; }

    // Runs a user action against the model, unless detached.
    void user(const std::function<void()>& action);
    // The same for an action whose source is the widget's own state (typed
    // text, a moved caret): the model's echo is not copied back while it
    // runs, so the caret stays where the user put it; sync afterwards.
    void userEcho(const std::function<void()>& action);
    bool syncing() const { return syncing_ > 0; }
    int pixelsX(int twips) const;
    int pixelsY(int twips) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouse(QObject* watched, QEvent* event);
    bool key(QObject* watched, QEvent* event);
    FormView& owner_;
    Control& control_;
    std::string name_;
    ControlKind kind_;
    int index_;
    QPointer<QWidget> widget_;
    std::vector<QPointer<QWidget>> parts_;
    bool detached_ = false;
    int syncing_ = 0;
    int echo_ = 0;
    bool pressed_ = false;
};

// The view for a control, or nullptr for kinds with nothing to show (timers,
// common dialogs, menus: the form's menu bar shows those).
std::unique_ptr<ControlView> MakeControlView(FormView& owner, Control& control, QWidget* parent);

// Basic's key code for a Qt key (65 for A, 13 Enter, 112 F1...), 0 for none.
int BasicKeyCode(int qtKey);
// Basic's shift mask (1 Shift, 2 Ctrl, 4 Alt) and mouse button (1, 2, 4).
int BasicShift(Qt::KeyboardModifiers m);
int BasicButton(Qt::MouseButtons b);

// A caption's access-key ampersands removed ("&&" shows one "&").
QString PlainCaption(const std::string& caption);

} // namespace tk::qt
