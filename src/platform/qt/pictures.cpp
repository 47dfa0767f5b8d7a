/*
 * Draws a picture for a name at a requested size. DrawPicture tries its sources in a fixed order:
 * the product icon, the built-in button drawings, an image file, and last a glyph made from the
 * name's initials. The button drawings share one 16 x 16 coordinate system that DrawOnGrid16 sets
 * up, and report an unknown name by returning false, which becomes a null pixmap and sends
 * DrawPicture on to the next source. The drawing helpers leave their pen and brush set on the
 * painter, so each step has to set those it depends on.
 */
#include "platform/qt/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <cctype>
#include <vector>

#include "platform/qt/windows1252.h"

namespace tk::qt {

namespace {

// Shapes are fractions of the size, so the icon scales freely and is stretched when the size is
// not square. The pen widths have lower limits: at 16 pixels w / 24 would be 0.67, and the outline
// is drawn 1 wide instead.
QPixmap ProductIcon(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    qreal w = size.width(), h = size.height();
    // A toolbox: a red box with a handle and a yellow spanner across it.
    p.setPen(QPen(Qt::black, std::max<qreal>(1, w / 24)));
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawRoundedRect(QRectF(w * 0.08, h * 0.38, w * 0.84, h * 0.52), w * 0.06, h * 0.06);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(w * 0.34, h * 0.2, w * 0.32, h * 0.2), w * 0.05, h * 0.05);
    p.setPen(
        QPen(QColor(0xF0, 0xC0, 0x20), std::max<qreal>(2, w / 8), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.22, h * 0.8), QPointF(w * 0.78, h * 0.5));
    return pm;
}

// The Hot Button pictures, drawn on a 16 x 16 grid.
void Page(QPainter& p) {
    p.setPen(QPen(Qt::black, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(Qt::darkGray, 1));
    for (int y = 4; y <= 12; y += 2)
        p.drawLine(QPointF(5, y + 0.5), QPointF(12, y + 0.5));
}
// Later rectangles cover earlier ones, so the list runs from the back window to the front one. The
// blue strip, 2 units high, is the title bar.
void Windows(QPainter& p, const std::vector<QRectF>& rects) {
    for (const QRectF& r : rects) {
        p.setPen(QPen(Qt::black, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.setBrush(QColor(0x00, 0x00, 0x80));
        p.drawRect(QRectF(r.left(), r.top(), r.width(), 2));
    }
}
void Arrow(QPainter& p, QPointF from, QPointF to, QColor c) {
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    // Runs backwards from the tip, so both barbs start at `to` and lean back along the shaft. For
    // an arrow pointing right this angle is 180 degrees and the barbs lie at 215 and 145. They are
    // 4 units long whatever the length of the shaft.
    QLineF l(to, from);
    QLineF a = l;
    a.setLength(4);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(4);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}
// The handle is drawn after the circle and starts at its lower right edge; the letter is centred
// in the same square as the circle.
void Lens(QPainter& p, const QString& letter) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0xE0, 0xF0, 0xFF));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(QColor(0x80, 0x40, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    QFont f = p.font();
    // The pixel size counts in grid units here, because the painter is scaled: 7 is a little under
    // half the picture's height.
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0x80));
    p.drawText(QRectF(1.5, 1.5, 9, 9), Qt::AlignCenter, letter);
}
void Apostrophe(QPainter& p, QColor c) {
    p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 3.5), QPointF(7, 7.5));
}

// The external editor's own toolbar pictures.
bool DrawEditorButton(const std::string& name, QPainter& p) {
    const QColor red(0xC0, 0x00, 0x00), navy(0x00, 0x00, 0x80), green(0x00, 0x80, 0x00);
    if (name == "edFindDifference") {
        // Two pages side by side and a not-equal sign between them.
        for (qreal x : {1.5, 9.5}) {
            p.setPen(QPen(Qt::black, 0.8));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(x, 2.5, 5, 11));
            p.setPen(QPen(Qt::darkGray, 0.8));
            for (int y = 5; y <= 11; y += 2)
                p.drawLine(QPointF(x + 1, y + 0.5), QPointF(x + 4, y + 0.5));
        }
        p.setPen(QPen(red, 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 6.5), QPointF(9, 6.5));
        p.drawLine(QPointF(7, 9.5), QPointF(9, 9.5));
        p.drawLine(QPointF(9, 5), QPointF(7, 11));
    } else if (name == "edConcatenate") {
        // A clipboard with a plus: the selection is added to what it holds.
        p.setPen(QPen(QColor(0x60, 0x30, 0x00), 0.8));
        p.setBrush(QColor(0xC0, 0x80, 0x40));
        p.drawRoundedRect(QRectF(1.5, 2.5, 11, 13), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 4.5, 8, 9.5));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRoundedRect(QRectF(4.5, 1, 5, 3), 1, 1);
        p.setPen(QPen(Qt::darkGray, 0.8));
        for (int y = 7; y <= 12; y += 2)
            p.drawLine(QPointF(4, y + 0.5), QPointF(9.5, y + 0.5));
        // Drawn last and over the right edge of the board, so the plus stays whole.
        p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 7.5), QPointF(12.5, 13.5));
        p.drawLine(QPointF(9.5, 10.5), QPointF(15, 10.5));
    } else if (name == "edPrint") {
        // A printer with a printed sheet coming out.
        p.setPen(QPen(Qt::black, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
        p.setBrush(green);
        p.drawRect(QRectF(12, 8, 1.5, 1.2));
        // The sheet comes after the printer's body because it has to cover its lower edge.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4.5));
        p.setPen(QPen(Qt::darkGray, 0.8));
        for (int y = 12; y <= 14; y += 2)
            p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    } else if (name == "edConvertXBase") {
        // "xB" turned into Basic: the letters over an arrow.
        Page(p);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Blanks the upper ruled lines that Page() drew, so that the letters stand on plain white.
        p.drawRect(QRectF(3, 2, 10, 6.5));
        QFont f = p.font();
        f.setPixelSize(7);
        f.setBold(true);
        p.setFont(f);
        p.setPen(red);
        p.drawText(QRectF(2.5, 1.5, 11, 7), Qt::AlignCenter, "xB");
        p.setBrush(Qt::white);
        // Clears the lower part of the page in the same way for the arrow.
        p.drawRect(QRectF(3, 9, 10, 5));
        Arrow(p, QPointF(4, 11.5), QPointF(12, 11.5), navy);
    } else {
        return false;
    }
    return true;
}

// Returns false only when DrawEditorButton does not know the name either; nothing has been drawn
// in that case.
bool DrawHotButton(const std::string& name, QPainter& p) {
    const QColor green(0x00, 0x80, 0x00), red(0xC0, 0x00, 0x00), navy(0x00, 0x00, 0x80);
    if (name == "hbComment") {
        Page(p);
        Apostrophe(p, green);
    } else if (name == "hbUncomment") {
        Page(p);
        Apostrophe(p, green);
        p.setPen(QPen(red, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 3), QPointF(12, 11));
        p.drawLine(QPointF(12, 3), QPointF(4, 11));
    } else if (name == "hbIndent") {
        p.setPen(QPen(Qt::black, 1));
        // Gives five lines, at y = 2, 5, 8, 11 and 14. The first and last start at the left edge;
        // the three between start at 7 and leave room for the arrow, whose tip is at 6.
        for (int y = 2; y <= 14; y += 3)
            p.drawLine(QPointF(y == 2 || y == 14 ? 1 : 7, y + 0.5), QPointF(15, y + 0.5));
        Arrow(p, QPointF(1, 8.5), QPointF(6, 8.5), navy);
    } else if (name == "hbCloseWindows") {
        Windows(p, {QRectF(1.5, 1.5, 9, 8), QRectF(5.5, 5.5, 9, 8)});
        p.setPen(QPen(red, 1.8, Qt::SolidLine, Qt::RoundCap));
        // The cross lies on the second rectangle, the front window.
        p.drawLine(QPointF(8, 9), QPointF(12, 12.5));
        p.drawLine(QPointF(12, 9), QPointF(8, 12.5));
    } else if (name == "hbTileVertical") {
        Windows(p, {QRectF(1.5, 1.5, 6, 13), QRectF(8.5, 1.5, 6, 13)});
    } else if (name == "hbTileHorizontal") {
        Windows(p, {QRectF(1.5, 1.5, 13, 6), QRectF(1.5, 8.5, 13, 6)});
    } else if (name == "hbCascade") {
        Windows(p, {QRectF(1.5, 1.5, 9, 8), QRectF(3.5, 3.5, 9, 8), QRectF(5.5, 5.5, 9, 8)});
    } else if (name == "hbLastPosition") {
        Page(p);
        Arrow(p, QPointF(14, 8), QPointF(4, 8), navy);
    } else if (name == "hbMove") {
        // All four arrows start at the centre, 8,8, so their shafts join into a cross.
        Arrow(p, QPointF(8, 8), QPointF(8, 1.5), Qt::black);
        Arrow(p, QPointF(8, 8), QPointF(8, 14.5), Qt::black);
        Arrow(p, QPointF(8, 8), QPointF(1.5, 8), Qt::black);
        Arrow(p, QPointF(8, 8), QPointF(14.5, 8), Qt::black);
    } else if (name == "hbToolbarOptions") {
        p.setPen(QPen(Qt::black, 0.8));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(1.5, 4.5, 13, 5));
        // Three buttons, at x = 2, 6 and 10, with the first in navy to stand out from the grey
        // ones.
        for (int x = 2; x <= 11; x += 4) {
            p.setBrush(x == 2 ? navy : QColor(0x80, 0x80, 0x80));
            p.drawRect(QRectF(x + 0.5, 5.5, 3, 3));
        }
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(9, 11.5), QPointF(15, 11.5), QPointF(12, 14.5)}));
    } else if (name == "hbFindDefinition") {
        Lens(p, "D");
    } else if (name == "hbFindModifiers") {
        Lens(p, "=");
    } else if (name == "hbIdeOptions") {
        p.setPen(QPen(Qt::black, 0.8));
        // Three rows, at y = 2, 7 and 12, each a box with a line beside it. The tick that follows
        // goes into the top box and reaches a little beyond it.
        for (int y = 2; y <= 12; y += 5) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(1.5, y + 0.5, 4, 4));
            p.drawLine(QPointF(7.5, y + 2.5), QPointF(14.5, y + 2.5));
        }
        p.setPen(QPen(green, 1.4));
        p.drawLine(QPointF(2, 4.5), QPointF(3.5, 6));
        p.drawLine(QPointF(3.5, 6), QPointF(6, 2));
    } else if (name == "hbToolbox") {
        p.setPen(QPen(Qt::black, 0.8));
        const QColor fills[] = {QColor(0xFF, 0xFF, 0x80), QColor(0x80, 0xC0, 0xFF),
                                QColor(0xFF, 0xA0, 0xA0), QColor(0xA0, 0xE0, 0xA0)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(fills[i]);
            // The remainder gives the column and the quotient the row: i = 2 lands at 1.5, 8.5 and
            // i = 3 at 8.5, 8.5.
            p.drawRect(QRectF(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6));
        }
    } else if (name == "hbDebugWindow" || name == "hbClearDebug") {
        Windows(p, {QRectF(1.5, 1.5, 13, 13)});
        p.setPen(QPen(Qt::black, 1.2));
        p.drawLine(QPointF(4, 6), QPointF(6.5, 8));
        p.drawLine(QPointF(6.5, 8), QPointF(4, 10));
        p.drawLine(QPointF(8, 10.5), QPointF(12, 10.5));
        // Both names share the window with its prompt; clearing adds a red stroke across it.
        if (name == "hbClearDebug") {
            p.setPen(QPen(red, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 13), QPointF(13, 4));
        }
    } else {
        return DrawEditorButton(name, p);
    }
    return true;
}

QPixmap HotButton(const std::string& name, QSize size) {
    return DrawOnGrid16(size, [&](QPainter& p) { return DrawHotButton(name, p); });
}

// The last resort of DrawPicture: it gives a picture for whatever name it gets, with "?" where the
// name holds no letter or digit.
QPixmap Glyph(const std::string& name, QSize size) {
    // Initials of the words in the name ("tbFindDefinition" gives "FD").
    std::string letters;
    std::string n = name;
    // Drops a two-letter lower-case prefix only when a capital follows, so "open" keeps its first
    // letters. The casts matter because the character functions are undefined for negative char
    // values.
    if (n.size() > 2 && std::islower(static_cast<unsigned char>(n[0])) &&
        std::islower(static_cast<unsigned char>(n[1])) &&
        std::isupper(static_cast<unsigned char>(n[2])))
        n.erase(0, 2);
    for (std::size_t i = 0; i < n.size() && letters.size() < 2; ++i) {
        unsigned char c = static_cast<unsigned char>(n[i]);
        // A word starts at the first character, at a capital, or after something that is neither
        // letter nor digit: "open file" gives "OF".
        bool start =
            i == 0 || std::isupper(c) || !std::isalnum(static_cast<unsigned char>(n[i - 1]));
        if (std::isalnum(c) && start)
            letters += static_cast<char>(std::toupper(c));
    }
    if (letters.empty())
        letters.push_back('?');
    // Hashes the whole name, prefix included, so a name has the same colour in every run and names
    // with equal initials can still differ. The arithmetic is unsigned because it is meant to wrap
    // around.
    unsigned hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    static const QColor palette[] = {QColor(0x00, 0x00, 0x80), QColor(0x00, 0x80, 0x00),
                                     QColor(0x80, 0x00, 0x00), QColor(0x80, 0x00, 0x80),
                                     QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x00)};
    QColor colour = palette[hash % 6];
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel centres the outline, 1 wide, on the outermost pixels, so it is not
    // cut off at the edge.
    QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    // A pale ground under dark letters: lighter() keeps a full colour full.
    QColor ground = colour;
    // Mixes one part colour with four parts white: navy 0, 0, 128 becomes 204, 204, 229.
    ground.setRgb((colour.red() + 4 * 255) / 5, (colour.green() + 4 * 255) / 5,
                  (colour.blue() + 4 * 255) / 5);
    p.setPen(colour.darker(150));
    p.setBrush(ground);
    p.drawRoundedRect(r, 2, 2);
    QFont f = p.font();
    f.setBold(true);
    // Two letters get half the height and a single one 0.7 of it: at 16 pixels that is 8 or 11.
    // Below 6 the text would be unreadable.
    f.setPixelSize(std::max(6, static_cast<int>(size.height() * (letters.size() > 1 ? 0.5 : 0.7))));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(letters));
    return pm;
}

} // namespace

// An empty size or name gives a null pixmap. `size` is not applied to image files, which come back
// in their own dimensions, so a caller that needs an exact fit has to scale them.
QPixmap DrawPicture(const std::string& name, QSize size) {
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (name.empty())
        return {};
    if (name == "tinkerly")
        return ProductIcon(size);
    // Built-in names are tried before the file system, so a file of the same name cannot replace a
    // button's drawing.
    if (QPixmap hb = HotButton(name, size); !hb.isNull())
        return hb;
    QString path = PathToQt(name);
    if (QFileInfo(path).isFile()) {
        QImageReader reader(path);
        QImage image = reader.read();
        // A file that cannot be read as an image falls through to the glyph.
        if (!image.isNull())
            return QPixmap::fromImage(image);
    }
    return Glyph(name, size);
}

QPixmap DrawOnGrid16(QSize size, const std::function<bool(QPainter&)>& draw) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale, so the grid stays square. For 48 x 32 the side is 32, the
    // origin moves 8 to the right and one unit is 2 pixels.
    qreal side = std::min(size.width(), size.height());
    // The shift has to come before the scaling; after it, the offset would be multiplied by the
    // scale as well.
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 16.0, side / 16.0);
    if (!draw(p))
        return {};
    return pm;
}

} // namespace tk::qt
