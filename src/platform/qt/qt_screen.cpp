/*
 * Applies pointer numbers as Qt's application-wide cursor, measures captions, and passes the
 * primary screen's metrics to the desktop. The pointer number is kept apart from overridden_,
 * which records whether this object has a cursor on Qt's override stack. At most one such entry is
 * held, and the destructor takes it back.
 */
#include "platform/qt/qt_screen.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "platform/desktop.h"
#include "platform/qt/control_view.h"
#include "platform/qt/fonts.h"

namespace tk::qt {

namespace {

// Numbers without a case of their own, such as 1 or 99, give the arrow.
Qt::CursorShape ShapeFor(int pointer) {
    switch (pointer) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

QtScreen::~QtScreen() {
    // The override can only be restored while the application object still exists.
    if (overridden_ && QGuiApplication::instance())
        QGuiApplication::restoreOverrideCursor();
}

void QtScreen::SetMousePointer(int pointer) {
    pointer_ = pointer;
    if (pointer == 0) {
        if (overridden_)
            QGuiApplication::restoreOverrideCursor();
        overridden_ = false;
        return;
    }
    // Changing replaces the top entry instead of stacking another: 11, then 2, then 0 makes one
    // set, one change and one restore, and leaves nothing behind.
    if (overridden_)
        QGuiApplication::changeOverrideCursor(QCursor(ShapeFor(pointer)));
    else
        QGuiApplication::setOverrideCursor(QCursor(ShapeFor(pointer)));
    overridden_ = true;
}

TextExtent QtScreen::MeasureText(const std::string& text, const FontChoice& font) const {
    QFontMetrics metrics(ToQFont(font));
    QSize size = metrics.size(Qt::TextSingleLine, PlainCaption(text));
    return {size.width() + 2, size.height() + 2};
}

void QtScreen::Measure(Desktop& desktop) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the desktop keeps the sizes it already has.
    if (!screen)
        return;
    QRect g = screen->geometry();
    desktop.setScreenSize(g.width(), g.height());
    // A window's place and size include its frame, so nothing is added
    // above a window for its title bar.
    desktop.setCaptionHeight(0);
    auto tpp = [](double dpi) {
        // Rounded to whole twips: 120 dpi gives 12, and 110 dpi gives 13 from 13.09. A dpi of zero
        // or less falls back to 15, which avoids the division.
        return dpi > 0 ? static_cast<int>(std::lround(1440.0 / dpi)) : 15;
    };
    desktop.setTwipsPerPixel(tpp(screen->logicalDotsPerInchX()),
                             tpp(screen->logicalDotsPerInchY()));
}

} // namespace tk::qt
