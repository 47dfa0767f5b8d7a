/*
 * Draws small tool pictures with a painter, in coordinates that run from 0 to 16 each way, instead
 * of loading image files. ToolPicture hands a drawing callback to DrawOnGrid16, and the callback
 * runs DrawTool, which picks one branch by name. DrawTool's result says whether the name was
 * known. Within a branch shapes are painted back to front, so the order of calls decides what
 * covers what.
 */
#include "ide/qt/toolbox_pictures.h"

#include <QPainter>

#include "platform/qt/pictures.h"
#include "text/strings.h"

namespace tk::ide::qt {

namespace {

bool DrawTool(const std::string& tool, QPainter& p) {
    p.setPen(QPen(Qt::black, 0.8));
    // This is a copy of the painter's font, so a branch that changes its size must call setFont
    // again for the change to show.
    QFont f = p.font();
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    auto is = [&](const char* name) { return EqualsNoCase(tool, name); };
    if (is("Pointer")) {
        p.setBrush(Qt::white);
        p.drawPolygon(
            QPolygonF({QPointF(5, 2), QPointF(5, 13), QPointF(7.5, 10.5), QPointF(9.5, 14.5),
                       QPointF(11, 13.8), QPointF(9, 10), QPointF(12, 10)}));
    } else if (is("PictureBox")) {
        p.setBrush(QColor(0xA0, 0xD0, 0xFF));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setBrush(QColor(0x20, 0x90, 0x20));
        p.drawPolygon(QPolygonF(
            {QPointF(2, 13), QPointF(6, 7), QPointF(9, 11), QPointF(11, 9), QPointF(14, 13)}));
        // The sun comes after the sky and the hills, because the sky's filled rectangle would
        // paint over it.
        p.setBrush(Qt::yellow);
        p.drawEllipse(QRectF(10, 4, 3, 3));
    } else if (is("Label")) {
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "A");
    } else if (is("TextBox")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        p.drawText(QRectF(2, 3.5, 10, 9), Qt::AlignCenter, "ab");
        p.drawLine(QPointF(12.5, 5), QPointF(12.5, 11));
    } else if (is("Frame")) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 4.5, 13, 10));
        // Wipes a gap in the frame's top edge: the edge lies at y 4.5 and the fill covers y 2 to
        // 7. The caption must be drawn after this.
        p.fillRect(QRectF(3, 2, 7, 5), QColor(0xC0, 0xC0, 0xC0));
        f.setPixelSize(6);
        p.setFont(f);
        p.drawText(QRectF(3, 1.5, 7, 6), Qt::AlignCenter, "xyz");
    } else if (is("CommandButton")) {
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.5, 1.5);
        // The pen turns white only after the outline is drawn, so the highlight lies one unit
        // inside a black border.
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QPointF(2.5, 5.5), QPointF(13.5, 5.5));
    } else if (is("CheckBox")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        p.setPen(QPen(Qt::black, 1.6));
        p.drawLine(QPointF(5, 8), QPointF(7.5, 10.5));
        p.drawLine(QPointF(7.5, 10.5), QPointF(11, 5));
    } else if (is("OptionButton")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        p.setBrush(Qt::black);
        // Ring and dot share the centre (8, 8): 3.5 + 9/2 and 6.5 + 3/2 both give 8.
        p.drawEllipse(QRectF(6.5, 6.5, 3, 3));
    } else if (is("ComboBox")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 4.5, 13, 7));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(9.5, 4.5, 5, 7));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(10.5, 7), QPointF(13.5, 7), QPointF(12, 9)}));
    } else if (is("ListBox")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        // Runs for y = 4, 7 and 10, giving three text rows at 4.5, 7.5 and 10.5.
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(QPointF(4, y + 0.5), QPointF(12, y + 0.5));
    } else if (is("Timer")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9));
    } else if (is("Shape")) {
        p.setBrush(QColor(0xFF, 0xC0, 0x40));
        p.drawRect(QRectF(1.5, 6.5, 7, 7));
        p.setBrush(QColor(0x40, 0x80, 0xFF));
        p.drawEllipse(QRectF(6.5, 1.5, 8, 8));
    } else if (is("Open Project")) {
        // A folder opening.
        p.setBrush(QColor(0xF0, 0xD0, 0x60));
        p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(6, 4.5), QPointF(7.5, 6),
                                 QPointF(12.5, 6), QPointF(12.5, 13.5), QPointF(1.5, 13.5)}));
        p.setBrush(QColor(0xFF, 0xE8, 0x90));
        p.drawPolygon(QPolygonF(
            {QPointF(3.5, 8.5), QPointF(15, 8.5), QPointF(12.5, 13.5), QPointF(1.5, 13.5)}));
    } else if (is("Save Project")) {
        // A diskette.
        p.setBrush(QColor(0x30, 0x30, 0x90));
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 2.5, 7, 4));
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(5, 9.5, 6, 4));
    } else if (is("Add Form")) {
        // A window with a plus.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 11, 9));
        // Spans x 2 to 12 and y 3 to 5, just inside the outline, so the title bar leaves the
        // border visible.
        p.fillRect(QRectF(2, 3, 10, 2), QColor(0x00, 0x00, 0x80));
        // Qt's default square cap adds half the pen width, so arms ending at 15 reach 16, the edge
        // of the grid.
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    } else if (is("Add Module")) {
        // A page of code with a plus.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 9, 12));
        for (int y = 4; y <= 10; y += 2)
            p.drawLine(QPointF(4, y + 0.5), QPointF(10, y + 0.5));
        // The green pen is set after the loop, since the lines of code use the black one.
        p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    } else if (is("Add-In Manager")) {
        // A plug.
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawRect(QRectF(3.5, 5.5, 9, 6));
        p.drawLine(QPointF(5.5, 2), QPointF(5.5, 5.5));
        p.drawLine(QPointF(10.5, 2), QPointF(10.5, 5.5));
        p.drawLine(QPointF(8, 11.5), QPointF(8, 15));
    } else {
        // No shape has been drawn at this point; only the pen and font were touched.
        return false;
    }
    return true;
}

} // namespace

QPixmap ToolPicture(const std::string& tool, QSize size) {
    return tk::qt::DrawOnGrid16(size, [&](QPainter& p) { return DrawTool(tool, p); });
}

} // namespace tk::ide::qt
