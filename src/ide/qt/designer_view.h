#pragma once
// The drawing surface of a form designer: the designed form's controls at
// their positions and sizes with their captions, containers holding their
// children, the form's menu bar, and the selection's handles. A click
// selects a control, Ctrl+click adds it to the selection (or takes it out),
// a rubber band drawn from an empty spot selects what it touches, and
// dragging a selected control moves the selection. Double-clicking opens
// the form's code; Ctrl+Z and Ctrl+Y undo and redo the design's changes.

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "ide/workspace.h"

namespace tk::qt {
class QtViews;
}

namespace tk::ide {

class DesignerWindow;

namespace qt {

class DesignerView : public QWidget {
public:
    DesignerView(tk::qt::QtViews& views, DesignerWindow& window, QWidget* parent);

    // A control as drawn: its design and its rectangle in this widget.
    struct Item {
        DesignControl control;
        QRect rect;
        bool container = false;
    };
    std::vector<Item> items() const;
    // The height of the designed form's menu bar (0 without menus).
    int menuHeight() const;
    // The topmost control under a point, if any.
    std::optional<Item> itemAt(QPoint p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool selected(const std::string& name) const;
    void drawItem(QPainter& p, const Item& item) const;
    void moveSelection(QPoint delta);
    int tppX() const;
    int tppY() const;

    tk::qt::QtViews& views_;
    DesignerWindow& window_;
    enum class Drag { None, Band, Move } drag_ = Drag::None;
    QPoint press_, current_;
    bool moved_ = false;
};

} // namespace qt
} // namespace tk::ide
