/*
 * Draws a form's design and turns mouse and key input into selection, moves, undo and redo.
 * Painting and hit testing both go through items(), which works out the rectangles afresh from the
 * design on each call, so there is no stored layout to keep in step. A drag runs from press to
 * release: press picks the kind in drag_, move updates current_ and moved_, and release changes
 * the selection or the design. Design positions are in twips and widget positions in pixels,
 * converted by tppX and tppY.
 */
#include "ide/qt/designer_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>
#include <map>

#include "ide/ide.h"
#include "ide/ide_windows.h"
#include "platform/qt/control_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::ide::qt {

namespace {

using tk::qt::FromWindows1252;
using tk::qt::PlainCaption;

// "VB.CommandButton" and "CommandButton" alike.
std::string TypeOf(const DesignControl& c) {
    // Only the part after the last dot counts; a name without a dot is used whole.
    std::size_t dot = c.className.rfind('.');
    return dot == std::string::npos ? c.className : c.className.substr(dot + 1);
}

bool Is(const DesignControl& c, std::initializer_list<const char*> types) {
    std::string t = TypeOf(c);
    for (const char* k : types)
        if (EqualsNoCase(t, k))
            return true;
    return false;
}

bool IsMenu(const DesignControl& c) {
    return Is(c, {"Menu"});
}

// Controls that are only an icon at design time.
bool IsIconOnly(const DesignControl& c) {
    return Is(c, {"Timer", "CommonDialog", "Data", "OLE"});
}

// At 15 twips per pixel an icon tile is 28 pixels wide and the grid dots are 8 pixels apart.
constexpr int kIconTwips = 420;
constexpr int kGridTwips = 120;

} // namespace

DesignerView::DesignerView(tk::qt::QtViews& views, DesignerWindow& window, QWidget* parent)
    : QWidget(parent), views_(views), window_(window) {
    setObjectName("designer");
    // The view must be able to take the focus, or the undo and redo keys would not reach
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
}

int DesignerView::tppX() const {
    return window_.desktop().twipsPerPixelX();
}
int DesignerView::tppY() const {
    return window_.desktop().twipsPerPixelY();
}

// One top-level menu is enough to give the bar its height. The same value is the top offset of the
// controls in items(), so drawing and hit testing shift together.
int DesignerView::menuHeight() const {
    for (const DesignControl& c : window_.design().controls())
        if (IsMenu(c) && c.parent.empty())
            return fontMetrics().height() + 6;
    return 0;
}

std::vector<DesignerView::Item> DesignerView::items() const {
    std::vector<Item> out;
    std::map<std::string, QRect> placed; // containers by name (lower case)
    int top = menuHeight();
    for (const DesignControl& c : window_.design().controls()) {
        if (IsMenu(c))
            continue;
        // A control's position is relative to its container. At 15 twips per pixel, a frame at
        // Left 600 starts at pixel 40, and a button in it at Left 120 starts at 40 + 8 = 48. A
        // parent that has not been placed earlier in the list leaves the form's own origin in use.
        QPoint origin(0, top);
        if (!c.parent.empty())
            if (auto it = placed.find(LCase(c.parent)); it != placed.end())
                origin = it->second.topLeft();
        int w = c.width, h = c.height;
        // A control with no size at all gets the icon tile so that it can be seen and picked. One
        // with only a single side missing keeps its other side.
        if (IsIconOnly(c) || (w <= 0 && h <= 0))
            w = h = kIconTwips;
        Item item;
        item.control = c;
        // Division drops the fraction, so a side under one pixel would become 0 and the rectangle
        // would contain no point; the minimum of 1 prevents that.
        item.rect = QRect(origin.x() + c.left / tppX(), origin.y() + c.top / tppY(),
                          std::max(1, w / tppX()), std::max(1, h / tppY()));
        item.container = Is(c, {"Frame", "SSFrame", "PictureBox", "SSPanel"});
        // Stored under the lower-case name because a child's parent is looked up without regard to
        // case.
        if (item.container)
            placed[LCase(c.name)] = item.rect;
        out.push_back(item);
    }
    return out;
}

std::optional<DesignerView::Item> DesignerView::itemAt(QPoint p) const {
    std::vector<Item> all = items();
    // Controls are painted in list order, so the last one that contains the point is the one seen
    // on top. Searching backwards finds a child before a container listed ahead of it.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->rect.contains(p))
            return *it;
    return std::nullopt;
}

// Expects a control's key, the form in which this view puts controls into the selection.
bool DesignerView::selected(const std::string& name) const {
    for (const auto& n : window_.selection())
        if (EqualsNoCase(n, name))
            return true;
    return false;
}

void DesignerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The layers are painted from back to front: grid, menu bar, controls, handles, then the
    // drag's outline. Handles come after the controls so that a neighbour cannot cover them.
    int top = menuHeight();
    // The grid the controls snap to in the original.
    p.setPen(palette().color(QPalette::Dark));
    for (int y = top; y < height(); y += kGridTwips / tppY())
        for (int x = 0; x < width(); x += kGridTwips / tppX())
            p.drawPoint(x, y);
    if (top > 0) {
        QRect bar(0, 0, width(), top);
        p.fillRect(bar, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(bar.bottomLeft(), bar.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
        int x = 6;
        for (const DesignControl& c : window_.design().controls()) {
            if (!IsMenu(c) || !c.parent.empty())
                continue;
            QString text = PlainCaption(c.caption);
            p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(text) + 4, top), Qt::AlignCenter,
                       text);
            x += fontMetrics().horizontalAdvance(text) + 14;
        }
    }
    // One list serves the controls, the handles and the outlines, so they agree within a single
    // paint.
    std::vector<Item> all = items();
    for (const Item& item : all)
        drawItem(p, item);

    // Handles: black on the first control picked, grey on the others.
    const auto& sel = window_.selection();
    for (const Item& item : all) {
        auto pos = std::find_if(sel.begin(), sel.end(), [&](const std::string& n) {
            return EqualsNoCase(n, item.control.key());
        });
        if (pos == sel.end())
            continue;
        QColor colour = pos == sel.begin() ? Qt::black : Qt::darkGray;
        // The handles sit just outside the control. For a rectangle from (40,20), 80 by 20 pixels,
        // the corner points are (37,17) and (121,41), and each handle is a 5 by 5 square centred
        // on its point: four corners and four edge middles.
        QRect r = item.rect.adjusted(-3, -3, 2, 2);
        for (QPoint c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
                         QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                         QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())})
            p.fillRect(QRect(c.x() - 2, c.y() - 2, 5, 5), colour);
    }
    // Both outlines are only a preview; the selection and the design change on release. The move
    // outline waits for moved_, so a plain click shows none.
    if (drag_ == Drag::Band) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(press_, current_).normalized());
    } else if (drag_ == Drag::Move && moved_) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        for (const Item& item : all)
            if (selected(item.control.key()))
                p.drawRect(item.rect.translated(current_ - press_));
    }
}

void DesignerView::drawItem(QPainter& p, const Item& item) const {
    const DesignControl& c = item.control;
    const QRect r = item.rect;
    QString caption = PlainCaption(c.caption);
    QStyle* st = style();
    // Paired with restore() at the end, so one control's pen, brush and clip do not carry over to
    // the next. The clip keeps long captions from spilling over neighbours.
    p.save();
    p.setClipRect(r.adjusted(0, 0, 1, 1));
    p.setPen(palette().color(QPalette::WindowText));
    if (Is(c, {"CommandButton", "SSCommand"})) {
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = r;
        o.text = caption;
        // Set after initFrom, which copies the designer widget's own state; the drawn button
        // should look enabled whatever state the designer is in.
        o.state = QStyle::State_Enabled | QStyle::State_Raised;
        st->drawControl(QStyle::CE_PushButton, &o, &p, this);
    } else if (Is(c, {"CheckBox", "SSCheck"}) || Is(c, {"OptionButton", "SSOption"})) {
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = r;
        o.text = caption;
        std::string value;
        // property() raises when the design has no Value; the text then stays empty and the
        // control is drawn as off. A set check box is "1", and True as a number is "-1".
        ResumeNext([&] { value = window_.design().property(c.name, "Value"); });
        bool on = value == "1" || value == "-1" || EqualsNoCase(value, "True");
        o.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        st->drawControl(Is(c, {"CheckBox", "SSCheck"}) ? QStyle::CE_CheckBox
                                                       : QStyle::CE_RadioButton,
                        &o, &p, this);
    } else if (Is(c, {"Frame", "SSFrame"})) {
        int text = fontMetrics().height();
        p.setPen(palette().color(QPalette::Dark));
        // The border starts half a text line down so that the title is centred on its top edge.
        // The title's background is filled first to interrupt the line behind the text.
        p.drawRect(r.adjusted(0, text / 2, -1, -1));
        QRect title(r.left() + 8, r.top(), fontMetrics().horizontalAdvance(caption) + 4, text);
        p.fillRect(title, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(title, Qt::AlignCenter, caption);
    } else if (Is(c, {"TextBox", "ListBox", "FileListBox", "DirListBox", "ComboBox",
                      "DriveListBox"})) {
        p.fillRect(r, palette().color(QPalette::Base));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        // A text box shows its text, the lists their name, as at design time.
        QString shown = Is(c, {"TextBox"}) ? FromWindows1252(c.caption) : FromWindows1252(c.name);
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   shown);
        if (Is(c, {"ComboBox", "DriveListBox"})) {
            // The arrow button is a square as high as the control, flush with its right edge: with
            // r.right() at 119 and a height of 20 it covers pixels 100 to 119.
            QRect button(r.right() - r.height() + 1, r.top(), r.height(), r.height());
            QStyleOption o;
            o.initFrom(this);
            o.rect = button;
            st->drawPrimitive(QStyle::PE_PanelButtonCommand, &o, &p, this);
            o.rect = button.adjusted(3, 3, -3, -3);
            st->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, &p, this);
        }
    } else if (Is(c, {"Label"})) {
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
    } else if (Is(c, {"SSPanel"})) {
        qDrawShadePanel(&p, r, palette(), false, 2);
        p.drawText(r, Qt::AlignCenter, caption);
    } else if (Is(c, {"PictureBox", "Image", "Shape"})) {
        p.setPen(QPen(palette().color(QPalette::Dark), 1,
                      Is(c, {"Image"}) ? Qt::DashLine : Qt::SolidLine));
        p.setBrush(Is(c, {"PictureBox"}) ? palette().color(QPalette::Base) : QBrush(Qt::NoBrush));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (Is(c, {"Line"})) {
        // A line's ends are X1/Y1/X2/Y2, which the design does not give.
    } else {
        // Icon-only and unknown controls: a tile with the type's initials.
        qDrawShadePanel(&p, r, palette(), false, 1, &palette().brush(QPalette::Button));
        QString type = FromWindows1252(TypeOf(c));
        QString initials;
        // At most two capitals are taken: "CommonDialog" gives "CD" and "Timer" gives "T". A type
        // name without capitals shows its first two characters.
        for (QChar ch : type)
            if (ch.isUpper() && initials.size() < 2)
                initials += ch;
        p.drawText(r, Qt::AlignCenter, initials.isEmpty() ? type.left(2) : initials);
    }
    p.restore();
}

void DesignerView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // Both points start equal, so a release without any movement gives a zero distance.
    press_ = current_ = e->position().toPoint();
    moved_ = false;
    std::optional<Item> hit = itemAt(press_);
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    views_.run([&] {
        window_.Show(); // the designer comes to the front as the user works in it
        if (!hit) {
            drag_ = Drag::Band;
            return;
        }
        const std::string name = hit->control.key();
        // Ctrl+click toggles one control and starts no drag, so a small slip of the mouse cannot
        // move the selection.
        if (ctrl) {
            if (selected(name)) {
                std::vector<std::string> rest;
                for (const auto& n : window_.selection())
                    if (!EqualsNoCase(n, name))
                        rest.push_back(n);
                window_.Select(rest);
                if (rest.empty())
                    window_.ClearSelection();
            } else {
                window_.AddToSelection(name);
            }
            drag_ = Drag::None;
            return;
        }
        // Pressing on a control that is already selected keeps the whole selection, so that a drag
        // moves the group and not just this control.
        if (!selected(name))
            window_.Select({name});
        drag_ = Drag::Move;
    });
    update();
}

void DesignerView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Drag::None)
        return;
    current_ = e->position().toPoint();
    // Under 3 pixels of travel, across plus down, still counts as a click: (1,1) does not move
    // anything, (2,1) does. Once set, moved_ stays set until the next press, even if the mouse
    // returns to its start.
    if ((current_ - press_).manhattanLength() >= 3)
        moved_ = true;
    update();
}

void DesignerView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || drag_ == Drag::None)
        return;
    current_ = e->position().toPoint();
    Drag was = drag_;
    // Cleared before the work below, so a repaint from here on no longer draws the band or the
    // outline.
    drag_ = Drag::None;
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (was == Drag::Band) {
        QRect band = QRect(press_, current_).normalized();
        std::vector<std::string> names;
        // A press and release on an empty spot leaves names empty, which clears the selection, or
        // with Ctrl keeps it. A real band takes in controls it merely touches.
        if (moved_)
            for (const Item& item : items())
                if (item.rect.intersects(band))
                    names.push_back(item.control.key());
        views_.run([&] {
            if (ctrl) {
                for (const auto& n : names)
                    window_.AddToSelection(n);
            } else if (names.empty()) {
                window_.ClearSelection();
            } else {
                window_.Select(names);
            }
        });
    } else if (was == Drag::Move && moved_) {
        moveSelection(current_ - press_);
    }
    update();
}

void DesignerView::moveSelection(QPoint delta) {
    DesignForm& form = window_.design();
    // Pixels back to twips: 8 pixels at 15 twips each add 120 to Left.
    int dx = delta.x() * tppX(), dy = delta.y() * tppY();
    views_.run([&] {
        // Children of a moved container need no change of their own, since their positions are
        // relative to it.
        for (const std::string& name : window_.selection()) {
            int left = std::stoi(form.property(name, "Left"));
            int top = std::stoi(form.property(name, "Top"));
            form.setProperty(name, "Left", std::to_string(left + dx));
            form.setProperty(name, "Top", std::to_string(top + dy));
        }
        window_.ide().SelectionChanged(window_); // the properties window shows the new values
    });
}

void DesignerView::keyPressEvent(QKeyEvent* e) {
    // The keypad flag is ignored, but another modifier such as Shift makes the test fail, so
    // Ctrl+Shift+Z goes to the base class.
    bool ctrl = (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_Z) {
        views_.run([this] { window_.ide().EditUndo(); });
        return;
    }
    if (ctrl && e->key() == Qt::Key_Y) {
        views_.run([this] { window_.ide().EditRedo(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

void DesignerView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so drag_ is still None and the release
    // that follows does nothing.
    if (e->button() != Qt::LeftButton || !itemAt(e->position().toPoint()))
        return;
    views_.run([this] { window_.ide().ShowCodeWindow(window_.design().name()); });
}

} // namespace tk::ide::qt
