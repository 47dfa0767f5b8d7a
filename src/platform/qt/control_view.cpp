/*
 * Ties one control of the form's model to its Qt widget in both directions. sync copies place,
 * state, font, content and focus to the widget, while syncing_ lets the subclasses' signal
 * handlers ignore the changes this causes. Input goes the other way: the event filter that watch
 * installs turns mouse, key and focus events into run-time events, which user passes on until the
 * view is detached. echo_ holds sync back while an action that began in the widget is running. The
 * free functions translate Qt's codes and captions, and MakeControlView picks the view class for a
 * control's kind.
 */
#include "platform/qt/control_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/form.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_view.h"
#include "platform/qt/menu_bar_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

// Name, kind and index are copied because shows compares them later with whatever control then
// stands at this address. There is no widget until the subclass calls setWidget, and sync does
// nothing before that.
ControlView::ControlView(FormView& owner, Control& control)
    : owner_(owner), control_(control), name_(control.name()), kind_(control.kind()),
      index_(control.index()) {}

// The widget vanishes at once but is deleted from the event loop, since one of its own events may
// still be under way. widget_ is a QPointer, so it is null here if the widget's parent deleted it
// first.
ControlView::~ControlView() {
    if (widget_) {
        widget_->hide();
        widget_->deleteLater();
    }
}

// A control whose name, kind or index has changed no longer matches either, and the form then
// builds a new view for it.
bool ControlView::shows(const Control& c) const {
    return &c == &control_ && c.name() == name_ && c.kind() == kind_ && c.index() == index_;
}

void ControlView::setWidget(QWidget* w) {
    widget_ = w;
    w->setObjectName(QString::fromStdString(control_.displayName()));
    watch(w);
}

void ControlView::watch(QWidget* part) {
    part->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and MouseMove would
    // not fire for plain hovering.
    part->setMouseTracking(true);
    parts_.emplace_back(part);
    owner_.registerPart(part, this);
}

void ControlView::detach() {
    detached_ = true;
    // A part may already have been destroyed with its parent; its QPointer is then null and is
    // skipped.
    for (auto& p : parts_)
        if (p)
            p->removeEventFilter(this);
}

// The division drops the remainder: at 15 twips per pixel, 100 twips give 6 pixels.
int ControlView::pixelsX(int twips) const {
    return twips / control_.form().desktop().twipsPerPixelX();
}
int ControlView::pixelsY(int twips) const {
    return twips / control_.form().desktop().twipsPerPixelY();
}

void ControlView::sync() {
    if (!widget_ || detached_ || echo_ > 0)
        return;
    // A counter, not a flag, because syncs can nest: setFocus below may run a GotFocus handler
    // that changes the control again. syncing() stays true until the outermost sync ends.
    ++syncing_;
    {
        // This silences signals of the outer widget only. Inner parts such as a combo box's line
        // edit still emit theirs, and event filters still run, so handlers also test syncing().
        QSignalBlocker block(widget_.data());
        QRect r(pixelsX(control_.left()), pixelsY(control_.top()),
                std::max(0, pixelsX(control_.width())), std::max(0, pixelsY(control_.height())));
        if (widget_->geometry() != r)
            widget_->setGeometry(r);
        widget_->setEnabled(control_.enabled());
        QFont f = owner_.views().font(control_);
        if (widget_->font() != f)
            widget_->setFont(f);
        syncContent();
        owner_.views().style(control_, widget_);
        // isVisibleTo asks whether the widget would show if its parent did, so a control on a
        // hidden form is not taken for hidden itself. Visibility is settled before focus because a
        // hidden widget cannot take the focus.
        if (widget_->isVisibleTo(widget_->parentWidget()) != control_.visible())
            widget_->setVisible(control_.visible());
        // The model's focus (SetFocus in the program) moves the widget's.
        if (control_.form().activeControl() == &control_ && control_.visible() &&
            !widget_->hasFocus())
            widget_->setFocus(Qt::OtherFocusReason);
    }
    --syncing_;
}

void ControlView::user(const std::function<void()>& action) {
    if (detached_)
        return;
    owner_.views().run(action);
}

void ControlView::userEcho(const std::function<void()>& action) {
    // Counted so that an echo started within another keeps sync off until the outer one ends.
    ++echo_;
    user(action);
    --echo_;
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
    if (detached_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Mouse events are only observed: returning false lets the widget handle them as usual.
        // For keys the result of key decides.
        mouse(watched, event);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return key(watched, event);
    case QEvent::ShortcutOverride: {
        // A text box would keep Ctrl+Z, Ctrl+C, ... for itself; the form's
        // own menu line for the key comes first.
        auto* ke = static_cast<QKeyEvent*>(event);
        // True stops the event before the text box can accept it, so Qt goes on to treat the key
        // as a shortcut.
        return owner_.menuBar().hasShortcut(QKeySequence(ke->keyCombination()));
    }
    case QEvent::FocusIn:
        // There is no test of syncing() here, so focus moved by sync is reported just like focus
        // moved by the user.
        user([c = &control_] { c->form().Fire(*c, Event::GotFocus); });
        return false;
    case QEvent::FocusOut:
        user([c = &control_] { c->form().Fire(*c, Event::LostFocus); });
        return false;
    default:
        return false;
    }
}

void ControlView::mouse(QObject* watched, QEvent* event) {
    auto* me = static_cast<QMouseEvent*>(event);
    auto* part = static_cast<QWidget*>(watched);
    QPoint p = me->position().toPoint();
    // The position is relative to the part that got the event; mapping it makes x and y count from
    // the control's own corner.
    if (part != widget_.data() && widget_)
        p = part->mapTo(widget_.data(), p);
    const Desktop& d = control_.form().desktop();
    EventArgs args;
    // A move event has no single causing button, so the held buttons are reported; a press or
    // release reports the one that changed.
    args.button = BasicButton(event->type() == QEvent::MouseMove ? me->buttons() : me->button());
    args.shift = BasicShift(me->modifiers());
    args.x = p.x() * d.twipsPerPixelX();
    args.y = p.y() * d.twipsPerPixelY();
    Control* c = &control_;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressed_ = me->button() == Qt::LeftButton;
        user([c, args]() mutable { c->form().Fire(*c, Event::MouseDown, args); });
        break;
    case QEvent::MouseButtonRelease: {
        // A click needs a left press and a left release inside the widget, so dragging off cancels
        // it. It is worked out before MouseUp runs, and UserClick follows MouseUp.
        bool click =
            pressed_ && me->button() == Qt::LeftButton && widget_ && widget_->rect().contains(p);
        pressed_ = false;
        user([c, args]() mutable { c->form().Fire(*c, Event::MouseUp, args); });
        if (click && clickOnRelease())
            user([c] { c->form().UserClick(*c); });
        break;
    }
    // pressed_ stays false here, so the release that ends a double click does not count as a
    // second click.
    case QEvent::MouseButtonDblClick:
        user([c, args]() mutable { c->form().Fire(*c, Event::DblClick, args); });
        break;
    default:
        user([c, args]() mutable { c->form().Fire(*c, Event::MouseMove, args); });
        break;
    }
}

// Fires KeyDown, then KeyPress for keys that yield a character, and returns true when the widget
// must not see the key. Releases fire KeyUp and are not withheld.
bool ControlView::key(QObject* watched, QEvent* event) {
    auto* ke = static_cast<QKeyEvent*>(event);
    Control* c = &control_;
    EventArgs code;
    code.keyAscii = BasicKeyCode(ke->key());
    code.shift = BasicShift(ke->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        if (code.keyAscii)
            user([c, code]() mutable { c->form().Fire(*c, Event::KeyUp, code); });
        return false;
    }
    // The two codes are independent: a comma has no entry in BasicKeyCode, so it skips KeyDown but
    // still reaches KeyPress as 44.
    if (code.keyAscii)
        user([c, code]() mutable { c->form().Fire(*c, Event::KeyDown, code); });
    if (detached_)
        return true;
    int ascii = 0;
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ascii = 13;
        break;
    case Qt::Key_Backspace:
        ascii = 8;
        break;
    case Qt::Key_Escape:
        ascii = 27;
        break;
    default:
        if (!ke->text().isEmpty())
            ascii = UnicodeToWindows1252(ke->text().at(0).unicode());
        break;
    }
    // Keys without a character, such as the arrows, end here and go on to the widget.
    if (ascii <= 0)
        return false;
    // Shared so that a handler's change to keyAscii can be read after user returns. KeyDown above
    // works on the lambda's own copy, so changes made there are lost.
    auto args = std::make_shared<EventArgs>();
    args->keyAscii = ascii;
    args->shift = code.shift;
    user([c, args] { c->form().Fire(*c, Event::KeyPress, *args); });
    if (detached_ || args->keyAscii == 0)
        return true; // the handler swallowed the key
    if (args->keyAscii == ascii)
        return false;
    // The handler changed the key: the widget gets that one instead.
    QChar ch(Windows1252ToUnicode(static_cast<unsigned char>(args->keyAscii)));
    // Qt's letter key codes are those of the capitals, hence toUpper for the key while the text
    // keeps its case: a key changed to "b" is sent as key 66 with text "b".
    QKeyEvent replaced(QEvent::KeyPress, ch.toUpper().unicode(), ke->modifiers(), QString(ch));
    // With the filter in place the replacement would come back through key and fire KeyPress
    // again.
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, &replaced);
    if (!detached_)
        watched->installEventFilter(this);
    return true;
}

// Qt's codes for A to Z and 0 to 9 already equal Basic's and pass unchanged. Function keys are
// shifted to start at 112, so F5 gives 116.
int BasicKeyCode(int k) {
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F16)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_NumLock:
        return 144;
    default:
        return 0;
    }
}

// The bits add up: Shift with Ctrl gives 3.
int BasicShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

// Takes a set, so left and right held together during a move give 3.
int BasicButton(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

// "&File" becomes "File" and "A && B" becomes "A & B"; a single ampersand at the very end is
// dropped.
QString PlainCaption(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                // Skips the second of the pair, which would otherwise be read as the start of
                // another access key.
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return FromWindows1252(out);
}

std::unique_ptr<ControlView> MakeControlView(FormView& owner, Control& c, QWidget* parent) {
    switch (c.kind()) {
    case ControlKind::TextBox:
        // Single-line and multi-line boxes share a kind but need different Qt widgets, so the
        // choice is made when the view is built.
        if (c.multiLine())
            return std::make_unique<MemoView>(owner, c, parent);
        return std::make_unique<TextView>(owner, c, parent);
    case ControlKind::Label:
        return std::make_unique<LabelView>(owner, c, parent);
    case ControlKind::CheckBox:
        return std::make_unique<CheckView>(owner, c, parent);
    case ControlKind::OptionButton:
        return std::make_unique<OptionView>(owner, c, parent);
    case ControlKind::Frame:
        return std::make_unique<FrameView>(owner, c, parent);
    case ControlKind::CommandButton:
        return std::make_unique<ButtonView>(owner, c, parent);
    case ControlKind::ComboBox:
        return std::make_unique<ComboView>(owner, c, parent);
    case ControlKind::ListBox:
        return std::make_unique<ListView>(owner, c, parent);
    case ControlKind::PictureBox:
    case ControlKind::Image:
    case ControlKind::Panel:
        return std::make_unique<PictureView>(owner, c, parent);
    case ControlKind::DriveList:
        return std::make_unique<DriveView>(owner, c, parent);
    case ControlKind::DirList:
        return std::make_unique<DirView>(owner, c, parent);
    case ControlKind::FileList:
        return std::make_unique<FileView>(owner, c, parent);
    case ControlKind::Timer:
    case ControlKind::CommonDialog:
    case ControlKind::Menu:
        // The form skips a null result and keeps no view for these kinds.
        return nullptr;
    }
    return nullptr;
}

} // namespace tk::qt
