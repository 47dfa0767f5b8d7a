#pragma once
// Follows the run time and the desktop and keeps a FormView for every form
// that is loaded and visible: made when the form is shown, kept in step
// with every change, dropped when it unloads. Also the other way round:
// what Qt reports (activation, stacking, the pointer) goes into the model,
// and every user action runs through run(), which reports run-time errors.

#include <QElapsedTimer>
#include <QFont>
#include <QMargins>
#include <QPixmap>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qt_screen.h"
#include "platform/runtime.h"

class QWidget;

namespace tk::qt {

class FormView;

class QtViews : public RuntimeObserver, public DesktopObserver {
public:
    explicit QtViews(Runtime& runtime);
    ~QtViews() override;
    QtViews(const QtViews&) = delete;
    QtViews& operator=(const QtViews&) = delete;

    Runtime& runtime() const { return runtime_; }
    Desktop& desktop() const { return runtime_.desktop(); }

    // The window of a shown form, or nullptr.
    FormView* view(const Window& w) const;
    // The widget of a control of a shown form, or nullptr.
    QWidget* widget(const Control& c) const;
    // The window dialogs belong to: the active form's.
    QWidget* activeWidget() const;
    // The screen rectangles of the shown windows that stay on top.
    std::vector<QRect> topmostRects() const;

    // Runs code of the run time for Qt (a click, a tick): the desktop's
    // cursor is brought up to date first, and a run-time error is reported
    // instead of unwinding through Qt.
    void run(const std::function<void()>& action);
    using ErrorHandler = std::function<void(int number, const std::string& description)>;
    void setErrorHandler(ErrorHandler h) { onError_ = std::move(h); }

    // A form whose window shows more than its controls (a designer) gets
    // the widget of the first factory that makes one, filling its client area.
    using ContentFactory = std::function<QWidget*(Form& form, QWidget* client)>;
    void addContentFactory(ContentFactory f) { factories_.push_back(std::move(f)); }
    QWidget* makeContent(Form& form, QWidget* client) const;

    // Adjusts a control's widget after each sync (a toolbox's pictures).
    using ControlStyler = std::function<void(const Control& control, QWidget* widget)>;
    void addControlStyler(ControlStyler s) { stylers_.push_back(std::move(s)); }
    void style(const Control& control, QWidget* widget) const;
    // The font a control is shown in: the first rule that has one (a code
    // window's fixed font), else the control's own.
    using FontRule = std::function<std::optional<QFont>(const Control& control)>;
    void addFontRule(FontRule r) { fontRules_.push_back(std::move(r)); }
    QFont font(Control& control) const;

    // Content widgets draw from models the run time does not watch (a
    // designed form): they are repainted after each action that run() ran.
    void refreshContents();

    void setPictureProvider(PictureProvider p) { pictures_ = std::move(p); }
    QPixmap picture(const std::string& name, QSize size) const;

    // The control window under a screen point of a form's window (labels
    // and images have none: the window beneath them counts).
    Hwnd hitTest(const Window& w, Point p) const;
    // The desktop's cursor position from the real pointer.
    void syncCursor();

    void setModal(Form& form, bool modal);
    // The user brought a form's window to the front.
    void userActivated(FormView& view);
    // The frame the window manager put around the last window it framed,
    // taken for windows it has not framed yet.
    QMargins knownFrame() const { return knownFrame_; }
    void learnFrame(QMargins m) { knownFrame_ = m; }

    void FormUnloaded(Form& f) override;
    void ControlChanged(Control& c) override;
    void ControlsChanged(Form& f) override;
    void CodePageChanged() override;
    void WindowClosed(Window& w) override;
    void WindowChanged(Window& w) override;
    void ZOrderChanged() override;
    void ActiveChanged(Window* w) override;

private:
    void drop(const Window& w);
    void reconcileZOrder();
    void report(int number, const std::string& description);
    void raiseWindow(QWidget* w) const;

    Runtime& runtime_;
    std::map<const Window*, FormView*> views_;
    QMargins knownFrame_{kEdgeAllowance, kCaptionAllowance, kEdgeAllowance, kEdgeAllowance};
    // The windows as they are stacked on screen, bottom first, as far as
    // this program raised them.
    std::vector<const Window*> stack_;
    // Activations this program asked Qt for and whose news has not come
    // back yet (with when they were asked): those are not the user's.
    std::vector<std::pair<const Window*, qint64>> requested_;
    QElapsedTimer clock_;
    ErrorHandler onError_;
    std::vector<ContentFactory> factories_;
    std::vector<ControlStyler> stylers_;
    std::vector<FontRule> fontRules_;
    PictureProvider pictures_;
    bool reporting_ = false;
};

} // namespace tk::qt
