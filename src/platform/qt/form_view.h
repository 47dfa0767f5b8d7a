#pragma once
// The top-level window of one shown form: its menu bar, its client area
// with a widget per control, kept in step with the form both ways. The
// window's position and size are the form's, in pixels, frame included:
// the client area is what the window manager's frame leaves (the frame it
// gave the last window it framed, until it frames this one); a form
// without a caption has no frame, a topmost form stays on top, and no window takes
// the focus by being shown: the desktop's activation decides that.

#include <QWidget>

#include <map>
#include <memory>

#include "platform/form.h"

namespace tk::qt {

class ControlView;
class MenuBarView;
class QtViews;

class FormView : public QWidget {
public:
    FormView(Form& form, QtViews& views);
    ~FormView() override;

    Form& form() const { return form_; }
    QtViews& views() const { return views_; }
    QWidget* client() const { return client_; }
    // The widget a client factory put in the client area, if any.
    QWidget* content() const { return content_; }
    MenuBarView& menuBar() const { return *menu_; }
    ControlView* view(const Control& c) const;

    void syncWindow();
    void syncControl(const Control& c);
    // Adds and removes control views to match the form's controls; the
    // menu bar follows when the current event is done, or at syncMenus.
    void syncControls();
    void syncMenus();
    void setModal(bool modal);
    // The form is gone: nothing more reaches it from here.
    void detach();
    bool detached() const { return detached_; }
    // The frame around the client area: the real one once the window
    // manager has framed the window, else the last one it gave.
    QMargins frame() const;

    // Widgets that belong to a control (the control's own and its parts).
    void registerPart(QWidget* part, ControlView* view);
    void unregister(ControlView* view);
    ControlView* ownerOf(const QWidget* w) const;

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Qt::WindowFlags wantedFlags() const;
    QWidget* parentFor(const Control& c) const;
    void dropView(const Control* c);
    void layoutClient();
    QSize clientSize(QMargins frame) const;
    // Sizes the window again when its real frame turns out other than
    // the one it was sized for. Once it is on the screen, a window still
    // without a frame has none (no window manager).
    void checkFrame(bool onScreen = false);

    Form& form_;
    QtViews& views_;
    std::unique_ptr<MenuBarView> menu_;
    QWidget* client_;
    QWidget* content_ = nullptr;
    std::map<const Control*, std::unique_ptr<ControlView>> controls_;
    std::map<const QWidget*, ControlView*> parts_;
    Qt::WindowFlags flags_;
    QMargins sizedFor_;
    bool painted_ = false;
    int syncing_ = 0;
    bool detached_ = false;
    bool resyncQueued_ = false;
};

} // namespace tk::qt
