#pragma once
// A form's menu bar, built from its menu controls: a menu whose container
// is another menu is a line of that menu; a menu with lines of its own is a
// submenu. A caption of "-" is a separator. Choosing a line is the user's
// click on that menu control; opening a menu raises its Click, as the
// run time does for a menu title.

#include <QKeySequence>

#include <map>
#include <vector>

#include "platform/control.h"

class QAction;
class QMenuBar;
class QWidget;

namespace tk::qt {

class FormView;

class MenuBarView {
public:
    MenuBarView(FormView& owner, QWidget* parent);
    ~MenuBarView();

    QMenuBar* bar() const { return bar_; }
    bool empty() const { return actions_.empty(); }
    // Builds the bar again when the form's menu controls changed.
    void update();
    void sync(const Control& menu);
    QAction* action(const Control& menu) const;
    // Whether an enabled line of the menu answers this key: such a key goes
    // to the line before any control sees it, as accelerators do.
    bool hasShortcut(const QKeySequence& key) const;
    void detach() { detached_ = true; }

private:
    struct Shape {
        const Control* control;
        std::string name;
        int index;
        const Control* container;
        bool operator==(const Shape&) const = default;
    };
    std::vector<Shape> shape() const;
    void rebuild();
    FormView& owner_;
    QMenuBar* bar_;
    std::vector<Shape> built_;
    std::map<const Control*, QAction*> actions_;
    bool detached_ = false;
};

// The keystroke notation of a menu shortcut ("^C", "{F2}", "+{DEL}") as a
// key sequence; empty when it is none.
QKeySequence ShortcutSequence(const std::string& shortcut);

} // namespace tk::qt
