#include "platform/qt/form_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>

#include <set>

#include "platform/qt/control_view.h"
#include "platform/qt/menu_bar_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

// The order matters: the menu bar and client_ must exist before syncControls and layoutClient use
// them, and syncWindow comes last because it may show the window. flags_ is set first, so
// syncWindow does not set the same flags again.
FormView::FormView(Form& form, QtViews& views)
    : QWidget(nullptr, Qt::Window), form_(form), views_(views) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QString::fromStdString(form.name()));
    setProperty("windowClass", QString::fromStdString(form.className()));
    menu_ = std::make_unique<MenuBarView>(*this, this);
    client_ = new QWidget(this);
    client_->setObjectName("client");
    content_ = views.makeContent(form, client_);
    ++syncing_;
    flags_ = wantedFlags();
    setWindowFlags(flags_);
    --syncing_;
    syncControls();
    menu_->update();
    layoutClient();
    syncWindow();
}

// The views are destroyed here, while the other members still exist. Left to member destruction,
// parts_ would go before controls_, since it is declared after it.
FormView::~FormView() {
    detached_ = true;
    controls_.clear();
}

ControlView* FormView::view(const Control& c) const {
    auto it = controls_.find(&c);
    return it == controls_.end() ? nullptr : it->second.get();
}

void FormView::registerPart(QWidget* part, ControlView* v) {
    parts_[part] = v;
}

void FormView::unregister(ControlView* v) {
    // A view may have registered several widgets, so the search is by view and removes all its
    // entries.
    std::erase_if(parts_, [v](const auto& p) { return p.second == v; });
}

ControlView* FormView::ownerOf(const QWidget* w) const {
    auto it = parts_.find(w);
    return it == parts_.end() ? nullptr : it->second;
}

Qt::WindowFlags FormView::wantedFlags() const {
    Qt::WindowFlags f = Qt::Window;
    if (form_.caption().empty())
        f |= Qt::FramelessWindowHint;
    if (form_.topmost())
        f |= Qt::WindowStaysOnTopHint;
    // A modal form is a dialog: a title and a close box, nothing to
    // minimise or maximise.
    if (form_.modal() && !(f & Qt::FramelessWindowHint))
        f |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // A modal form comes above every toolbar that stays on top: the user
    // must reach its buttons.
    if (form_.modal())
        f |= Qt::WindowStaysOnTopHint;
    return f;
}

void FormView::syncWindow() {
    if (detached_)
        return;
    ++syncing_;
    QString title = FromWindows1252(form_.caption());
    if (windowTitle() != title)
        setWindowTitle(title);
    // Qt adds hints of its own to the flags, so compare with what was asked.
    if (Qt::WindowFlags f = wantedFlags(); f != flags_) {
        flags_ = f;
        setWindowFlags(f); // hides the window; shown again below
    }
    const Desktop& d = form_.desktop();
    QPoint p(form_.left() / d.twipsPerPixelX(), form_.top() / d.twipsPerPixelY());
    sizedFor_ = frame();
    QSize s = clientSize(sizedFor_);
    Qt::WindowStates state = form_.windowState() == WindowState::Minimized   ? Qt::WindowMinimized
                             : form_.windowState() == WindowState::Maximized ? Qt::WindowMaximized
                                                                             : Qt::WindowNoState;
    if (windowState() != state)
        setWindowState(state);
    if (state == Qt::WindowNoState) {
        // Moved at least once, so the window manager keeps the form's
        // place rather than choosing one.
        if (pos() != p || !testAttribute(Qt::WA_Moved))
            move(p);
        if (size() != s)
            resize(s);
    }
    bool shown = form_.loaded() && form_.visible();
    // Modality only takes hold at a show; set before the first one, the
    // window is never mapped, unmapped and mapped again in one go, which
    // some window managers lose track of (the dialog then never appears).
    if (shown && !isVisible() && form_.modal() && windowModality() != Qt::ApplicationModal)
        setWindowModality(Qt::ApplicationModal);
    if (shown && !isVisible())
        show();
    else if (!shown && isVisible())
        hide();
    --syncing_;
}

QMargins FormView::frame() const {
    if (flags_ & Qt::FramelessWindowHint)
        return {};
    QRect outer = frameGeometry(), inner = geometry();
    if (isVisible() && outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom()};
    return views_.knownFrame();
}

QSize FormView::clientSize(QMargins m) const {
    const Desktop& d = form_.desktop();
    return {std::max(1, form_.width() / d.twipsPerPixelX() - m.left() - m.right()),
            std::max(1, form_.height() / d.twipsPerPixelY() - m.top() - m.bottom())};
}

void FormView::checkFrame(bool onScreen) {
    if (detached_ || !isVisible() || (flags_ & Qt::FramelessWindowHint))
        return;
    bool framed = frameGeometry() != geometry();
    if (!framed && !onScreen)
        return;
    QMargins m = framed ? frame() : QMargins();
    if (m == sizedFor_)
        return;
    views_.learnFrame(m);
    sizedFor_ = m;
    if (windowState() != Qt::WindowNoState)
        return;
    ++syncing_;
    resize(clientSize(m));
    --syncing_;
}

// Falls back to the client area when the container has no view at this moment. syncControls
// compares this answer with the widget's actual parent and makes the view again when they differ.
QWidget* FormView::parentFor(const Control& c) const {
    if (Control* box = c.container(); box && KindIsContainer(box->kind()))
        if (ControlView* v = view(*box); v && v->childArea())
            return v->childArea();
    return client_;
}

// The pointer serves only as a key and is never dereferenced, because the control may already be
// destroyed.
void FormView::dropView(const Control* c) {
    auto it = controls_.find(c);
    if (it == controls_.end())
        return;
    // Controls inside it move out first, so their widgets outlive it.
    if (QWidget* area = it->second->childArea())
        for (auto& [other, v] : controls_)
            if (v.get() != it->second.get() && v->widget() && v->widget()->parentWidget() == area)
                v->widget()->setParent(client_);
    // The parts_ entries go before the view is erased, or ownerOf could return a dangling pointer.
    unregister(it->second.get());
    it->second->detach();
    controls_.erase(it);
}

void FormView::syncControls() {
    if (detached_)
        return;
    std::set<const Control*> present;
    for (const auto& c : form_.controls())
        present.insert(c.get());
    // Collected first, because dropView erases from controls_ and would invalidate the loop's
    // iterator. Presence is tested before shows, so a pointer to a removed control is not
    // dereferenced.
    std::vector<const Control*> gone;
    for (const auto& [c, v] : controls_)
        if (!present.count(c) || !v->shows(*c))
            gone.push_back(c);
    for (const Control* c : gone)
        dropView(c);
    for (const auto& c : form_.controls()) {
        QWidget* parent = parentFor(*c);
        // Also rebuilds a view whose widget has been deleted, or whose widget dropView moved to
        // the client area when its container's view was replaced.
        if (ControlView* v = view(*c); v && (!v->widget() || v->widget()->parentWidget() != parent))
            dropView(c.get());
        if (view(*c))
            continue;
        std::unique_ptr<ControlView> v = MakeControlView(*this, *c, parent);
        if (!v)
            continue;
        ControlView* raw = v.get();
        // Stored before the first sync, so that view() already finds it while sync runs.
        controls_[c.get()] = std::move(v);
        raw->sync();
    }
    // The menu bar is built again once this event is done: a program that
    // rebuilds its menus adds and removes lines one by one, and may still
    // arrange what it just added (a line put into its submenu after it was
    // made).
    if (!resyncQueued_) {
        // Many calls within one event queue a single rebuild. The window is the call's context
        // object, so Qt discards the call if the window is destroyed first.
        resyncQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                resyncQueued_ = false;
                if (!detached_)
                    syncMenus();
            },
            Qt::QueuedConnection);
    }
}

void FormView::syncMenus() {
    if (detached_)
        return;
    bool had = !menu_->empty();
    menu_->update();
    // The client area moves only when the bar appears or disappears, so other menu changes need no
    // new layout.
    if (had != !menu_->empty())
        layoutClient();
}

void FormView::syncControl(const Control& c) {
    if (detached_)
        return;
    if (c.kind() == ControlKind::Menu) {
        menu_->sync(c);
        return;
    }
    if (ControlView* v = view(c))
        v->sync();
}

void FormView::layoutClient() {
    int top = 0;
    if (menu_->empty()) {
        menu_->bar()->hide();
    } else {
        top = menu_->bar()->sizeHint().height();
        menu_->bar()->setGeometry(0, 0, width(), top);
        menu_->bar()->show();
    }
    // The height stops at zero: a window 10 pixels high under a bar of 20 gives an empty client
    // area, not a negative one.
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
    if (content_)
        content_->setGeometry(0, 0, client_->width(), client_->height());
}

// Changing the modality of a visible window takes effect only after it is hidden and shown again.
// When flags and modality already match, this is skipped and a modal window is just activated. The
// flags follow form_.modal(), not the argument.
void FormView::setModal(bool modal) {
    Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (wantedFlags() == flags_ && windowModality() == modality) {
        if (modal && isVisible())
            activateWindow();
        return;
    }
    ++syncing_;
    // Read before hide(), and needed afterwards to decide whether to show the window again.
    bool shown = isVisible();
    hide();
    if (Qt::WindowFlags f = wantedFlags(); f != flags_) {
        flags_ = f;
        setWindowFlags(f);
    }
    setWindowModality(modality);
    if (shown)
        show();
    --syncing_;
    if (modal && shown)
        activateWindow();
}

void FormView::detach() {
    detached_ = true;
    menu_->detach();
    for (auto& [c, v] : controls_)
        v->detach();
}

void FormView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    painted_ = false;
    checkFrame();
}

void FormView::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    checkFrame();
    if (syncing_ || detached_ || !isVisible() || isMinimized() || isMaximized())
        return;
    const Desktop& d = form_.desktop();
    QPoint p = pos();
    if (p.x() == form_.left() / d.twipsPerPixelX() && p.y() == form_.top() / d.twipsPerPixelY())
        return;
    int left = p.x() * d.twipsPerPixelX(), top = p.y() * d.twipsPerPixelY();
    views_.run([this, left, top] { form_.move(left, top, form_.width(), form_.height()); });
}

void FormView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutClient();
    checkFrame();
    if (syncing_ || detached_ || !isVisible() || isMinimized() || isMaximized())
        return;
    if (size() == clientSize(sizedFor_))
        return;
    // The user's new size, frame included, as the form's.
    const Desktop& d = form_.desktop();
    QMargins m = sizedFor_;
    int w = (width() + m.left() + m.right()) * d.twipsPerPixelX();
    int h = (height() + m.top() + m.bottom()) * d.twipsPerPixelY();
    views_.run([this, w, h] { form_.move(form_.left(), form_.top(), w, h); });
}

void FormView::closeEvent(QCloseEvent* e) {
    // The form decides: it may hide, unload, or refuse in QueryUnload.
    e->ignore();
    if (!detached_)
        views_.run([this] { form_.RequestClose(); });
}

void FormView::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (detached_)
        return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Activation is passed on even while syncing_ is raised, unlike the state changes below.
        views_.userActivated(*this);
    } else if (e->type() == QEvent::WindowStateChange && !syncing_) {
        WindowState s = isMinimized()   ? WindowState::Minimized
                        : isMaximized() ? WindowState::Maximized
                                        : WindowState::Normal;
        // A modal form cannot be minimised (some window managers offer it):
        // the program would wait on a window nobody sees.
        if (s == WindowState::Minimized && form_.modal()) {
            // Queued, so the window is restored after the current state change has been handled;
            // detached_ is checked again because the form may go in between.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!detached_)
                        showNormal();
                },
                Qt::QueuedConnection);
            return;
        }
        if (s != form_.windowState())
            views_.run([this, s] { form_.setWindowState(s); });
    }
}

void FormView::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc that no control took go to the default and cancel buttons.
    int ascii = 0;
    // The Enter key of the number pad carries KeypadModifier, so that modifier is let through as
    // well.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            ascii = 13;
        else if (e->key() == Qt::Key_Escape)
            ascii = 27;
    }
    if (ascii == 0 || detached_) {
        QWidget::keyPressEvent(e);
        return;
    }
    bool answered = false;
    views_.run([this, ascii, &answered] { answered = form_.UserKey(ascii); });
    // A key no button answered continues along Qt's usual path.
    if (!answered)
        QWidget::keyPressEvent(e);
}

void FormView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // A window is painted once its window manager has framed it, if any.
    if (!painted_) {
        painted_ = true;
        QMetaObject::invokeMethod(
            this, [this] { checkFrame(true); }, Qt::QueuedConnection);
    }
    if (!(flags_ & Qt::FramelessWindowHint))
        return;
    // A window without a frame still shows its edge.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace tk::qt
