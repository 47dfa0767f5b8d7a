#include "platform/qt/qt_views.h"
#include "platform/qt/menu_bar_view.h"
#include "platform/qt/windows1252.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cstdio>

#include "platform/form.h"
#include "platform/qt/control_view.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_view.h"
#include "text/basic_error.h"

namespace tk::qt {

namespace {

// The deepest widget at `pos` (in `parent`'s coordinates) that belongs to a
// control with a window, or to no control at all; windowless controls are
// looked through to what lies beneath them.
const QWidget* HitWindowed(const FormView& form, const QWidget* parent, QPoint pos) {
    const QObjectList& kids = parent->children();
    // Later children lie on top of earlier ones, so the search runs backwards and the first match
    // is the one the user sees.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* w = qobject_cast<const QWidget*>(*it);
        if (!w || !w->isVisible() || w->isWindow() || !w->geometry().contains(pos))
            continue;
        ControlView* v = form.ownerOf(w);
        // Skips the control with its whole subtree; the loop goes on to the siblings beneath it.
        if (v && !KindHasWindow(v->control().kind()))
            continue;
        // The position is shifted into the child's coordinates: (50, 40) over a child at (30, 10)
        // becomes (20, 30).
        if (const QWidget* deeper = HitWindowed(form, w, pos - w->pos()))
            return deeper;
        return w;
    }
    return nullptr;
}

} // namespace

QtViews::QtViews(Runtime& runtime) : runtime_(runtime) {
    clock_.start();
    SetShownCodePage(runtime_.codePage());
    runtime_.addObserver(this);
    runtime_.desktop().addObserver(this);
}

QtViews::~QtViews() {
    runtime_.removeObserver(this);
    runtime_.desktop().removeObserver(this);
    for (auto& [w, v] : views_) {
        v->detach();
        delete v;
    }
}

FormView* QtViews::view(const Window& w) const {
    auto it = views_.find(&w);
    return it == views_.end() ? nullptr : it->second;
}

QWidget* QtViews::widget(const Control& c) const {
    FormView* f = view(c.form());
    ControlView* v = f ? f->view(c) : nullptr;
    return v ? v->widget() : nullptr;
}

// Prefers the model's active window if its view is showing, else takes Qt's active window, which
// can be a dialog or null.
QWidget* QtViews::activeWidget() const {
    if (Window* w = desktop().active())
        if (FormView* v = view(*w); v && v->isVisible())
            return v;
    // A window of a form that has gone is on its way out: nothing belongs to it.
    QWidget* active = QApplication::activeWindow();
    if (auto* v = dynamic_cast<FormView*>(active); v && v->detached())
        return nullptr;
    return active;
}

std::vector<QRect> QtViews::topmostRects() const {
    std::vector<QRect> out;
    for (const Window* w : desktop().windows())
        if (w->topmost() && w->visible())
            if (FormView* v = view(*w); v && v->isVisible() && !v->isMinimized())
                out.push_back(v->frameGeometry());
    return out;
}

void QtViews::run(const std::function<void()>& action) {
    syncCursor();
    Runtime::Action one(runtime_);
    try {
        action();
    } catch (const BasicError& e) {
        report(e.number(), e.description().empty() ? ErrorText(e.number()) : e.description());
    } catch (const std::exception& e) {
        report(0, e.what());
    }
    // After every action, also inside a modal loop: what the user does there
    // may change a design.
    refreshContents();
}

void QtViews::refreshContents() {
    for (auto& [w, v] : views_) {
        if (QWidget* c = v->content())
            c->update();
        v->syncMenus(); // containers changed without notice
    }
}

// The first rule that returns a font wins, so the order of the rules matters; without a match the
// control's own font is used.
QFont QtViews::font(Control& control) const {
    for (const auto& r : fontRules_)
        if (std::optional<QFont> f = r(control))
            return *f;
    return ToQFont(control.font());
}

void QtViews::report(int number, const std::string& description) {
    if (reporting_)
        return; // an error while reporting one is dropped
    // A handler that shows a box runs a nested loop, where more code can fail while this flag is
    // set. A std::exception from the handler is swallowed so the flag is still cleared.
    reporting_ = true;
    try {
        if (onError_)
            onError_(number, description);
        else
            std::fprintf(stderr, "Run-time error %d: %s\n", number, description.c_str());
    } catch (const std::exception&) {
    }
    reporting_ = false;
}

QWidget* QtViews::makeContent(Form& form, QWidget* client) const {
    for (const auto& f : factories_)
        if (QWidget* w = f(form, client))
            return w;
    return nullptr;
}

// Unlike the factories, where the first widget ends the search, all stylers run in order, so a
// later one can override an earlier one.
void QtViews::style(const Control& control, QWidget* widget) const {
    for (const auto& s : stylers_)
        s(control, widget);
}

QPixmap QtViews::picture(const std::string& name, QSize size) const {
    if (pictures_) {
        QPixmap p = pictures_(name, size);
        if (!p.isNull())
            return p;
    }
    return DrawPicture(name, size);
}

Hwnd QtViews::hitTest(const Window& w, Point p) const {
    FormView* v = view(w);
    if (!v || !v->isVisible())
        return 0;
    // An open menu lies over the window: no control of it is under the
    // pointer (a tool tip there would close the menu).
    if (QWidget* popup = QApplication::activePopupWidget();
        popup && popup->frameGeometry().contains(QPoint(p.x, p.y)))
        return 0;
    QPoint local = v->mapFromGlobal(QPoint(p.x, p.y));
    for (const QWidget* hit = HitWindowed(*v, v, local); hit && hit != v; hit = hit->parentWidget())
        if (ControlView* cv = v->ownerOf(hit))
            return cv->control().hwnd();
    return 0;
}

void QtViews::syncCursor() {
    QPoint g = QCursor::pos();
    desktop().SetCursorPos({g.x(), g.y()});
}

void QtViews::setModal(Form& form, bool modal) {
    if (FormView* v = view(form))
        v->setModal(modal);
}

void QtViews::userActivated(FormView& v) {
    Form& f = v.form();
    // A request older than a second was refused or lost on the way.
    std::erase_if(requested_, [this](const auto& r) { return clock_.elapsed() - r.second > 1000; });
    auto asked = std::find_if(requested_.begin(), requested_.end(),
                              [&](const auto& r) { return r.first == &f; });
    if (asked != requested_.end()) {
        // Older requests go along with the answered one: with A and B requested, the activation of
        // B clears both.
        requested_.erase(requested_.begin(), asked + 1);
        return;
    }
    if (desktop().active() == &f || !f.loaded() || !f.visible())
        return;
    // The window manager raised it already; the model follows.
    std::erase(stack_, &f);
    // The form goes on top, but a form that isn't topmost stays below the topmost ones. With A, B
    // and topmost T, a click on A gives B, A, T. Recording this before Show() lets
    // reconcileZOrder() find the order already matching and raise nothing.
    auto pos = stack_.end();
    if (!f.topmost())
        while (pos != stack_.begin() && (*(pos - 1))->topmost())
            --pos;
    stack_.insert(pos, &f);
    // Showing a visible form activates it and raises its Activate event.
    run([&f] { f.Show(); });
}

// The view leaves the map and the stack before it is taken down, so later notifications for this
// window find nothing, and a second drop returns at once. Deletion is deferred because the call
// can come from within one of the view's own events.
void QtViews::drop(const Window& w) {
    auto it = views_.find(&w);
    if (it == views_.end())
        return;
    FormView* v = it->second;
    views_.erase(it);
    std::erase(stack_, &w);
    v->detach();
    v->hide();
    v->deleteLater();
}

void QtViews::FormUnloaded(Form& f) {
    drop(f);
}

void QtViews::WindowClosed(Window& w) {
    drop(w);
}

void QtViews::ControlChanged(Control& c) {
    if (FormView* v = view(c.form()))
        v->syncControl(c);
}

void QtViews::CodePageChanged() {
    SetShownCodePage(runtime_.codePage());
    // Every caption and text is shown again in the new page.
    for (auto& [w, v] : views_) {
        v->syncWindow();
        for (const auto& c : v->form().controls())
            v->syncControl(*c);
        v->menuBar().update();
        if (QWidget* content = v->content())
            content->update();
    }
}

void QtViews::ControlsChanged(Form& f) {
    if (FormView* v = view(f))
        v->syncControls();
}

void QtViews::WindowChanged(Window& w) {
    FormView* v = view(w);
    // A view is made the first time a loaded, visible form reports a change. Hiding the form keeps
    // the view for the next showing; windows that aren't forms get none.
    if (!v) {
        auto* f = dynamic_cast<Form*>(&w);
        if (!f || !f->loaded() || !f->visible())
            return;
        v = new FormView(*f, *this);
        views_[&w] = v;
    } else {
        v->syncWindow();
    }
    bool listed = std::find(stack_.begin(), stack_.end(), &w) != stack_.end();
    if (v->isVisible() && !listed)
        stack_.push_back(&w); // a window shown appears on top
    if (!v->isVisible() && listed)
        std::erase(stack_, &w);
    reconcileZOrder();
}

void QtViews::ZOrderChanged() {
    for (auto& [w, v] : views_)
        v->syncWindow(); // topmost may have changed
    reconcileZOrder();
}

void QtViews::reconcileZOrder() {
    std::vector<const Window*> model;
    const auto& order = desktop().windows(); // topmost first
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (FormView* v = view(**it); v && v->isVisible())
            model.push_back(*it);
    if (model == stack_)
        return;
    // The matching bottom part stays untouched and the rest is raised in order, each above the one
    // before. From A, B, C to A, C, B, C is raised and then B. If the top window merely went away,
    // nothing is raised.
    std::size_t same = 0;
    while (same < model.size() && same < stack_.size() && model[same] == stack_[same])
        ++same;
    for (std::size_t i = same; i < model.size(); ++i)
        raiseWindow(view(*model[i]));
    stack_ = model;
}

void QtViews::raiseWindow(QWidget* w) const {
    // Without a window system there is no stacking to change.
    static const bool stacks = QGuiApplication::platformName() != "offscreen" &&
                               QGuiApplication::platformName() != "minimal";
    if (stacks)
        w->raise();
}

void QtViews::ActiveChanged(Window* w) {
    if (!w)
        return;
    FormView* v = view(*w);
    // A window already active would leave a request unanswered, and that could swallow a real
    // click within the next second.
    if (!v || !v->isVisible() || v->isActiveWindow())
        return;
    raiseWindow(v);
    // Noted before the activation is asked for, so userActivated() recognizes it even if Qt
    // reports it during the call.
    requested_.emplace_back(w, clock_.elapsed());
    v->activateWindow();
}

} // namespace tk::qt
