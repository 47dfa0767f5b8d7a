#include "platform/qt/dialog_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "platform/qt/qt_screen.h"

namespace tk::qt {

namespace {

// Some window managers offer a minimise button whatever a dialog asks for;
// a modal dialog minimised would leave the program waiting for a window
// nobody sees, so it comes straight back.
class StayRestored : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isMinimized())
                QMetaObject::invokeMethod(
                    w, [w] { w->showNormal(); }, Qt::QueuedConnection);
        return false;
    }
};

// A window manager's frame around the client area, as far as it can be
// known before the window is first shown.
constexpr int kFrameTop = kCaptionAllowance;
constexpr int kFrameSide = kEdgeAllowance;

} // namespace

QPoint DialogPosition(QSize frame, QRect screen, const std::vector<QRect>& keepClear,
                      Placement placement) {
    int x = screen.left() + (screen.width() - frame.width()) / 2;
    int y = placement == Placement::ThirdDown
                ? screen.top() + (screen.height() - frame.height()) / 3
                : screen.top() + (screen.height() - frame.height()) / 2;
    // Each move down may meet another window that stays on top.
    for (std::size_t tries = 0; tries <= keepClear.size(); ++tries) {
        QRect r(QPoint(x, y), frame);
        auto hit = std::find_if(keepClear.begin(), keepClear.end(),
                                [&](const QRect& k) { return k.intersects(r); });
        if (hit == keepClear.end())
            break;
        y = hit->bottom() + 1;
    }
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()));
    return {x, y};
}

void PrepareDialog(QWidget* dialog, const std::vector<QRect>& keepClear, Placement placement) {
    Qt::WindowFlags f = dialog->windowFlags();
    f &= ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    f |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // Above any toolbar that stays on top, wherever the user moved it.
    f |= Qt::WindowStaysOnTopHint;
    dialog->setWindowFlags(f);
    if (!dialog->findChild<StayRestored*>(QString(), Qt::FindDirectChildrenOnly))
        dialog->installEventFilter(new StayRestored(dialog));
    QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog->adjustSize();
    QSize frame = dialog->size() + QSize(2 * kFrameSide, kFrameTop + kFrameSide);
    QPoint corner = DialogPosition(frame, screen->geometry(), keepClear, placement);
    // Moving it also keeps Qt from centring it over its parent.
    dialog->move(corner);
}

} // namespace tk::qt
