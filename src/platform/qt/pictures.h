#pragma once
// Pictures of picture boxes, images and picture buttons. A picture is named
// by the form; a name that is an image file is that file, "tinkerly" is the
// product's icon, and any other name is drawn as a small glyph of its
// initials, so each picture stays recognisable.

#include <QPainter>
#include <QPixmap>

#include <functional>
#include <string>

namespace tk::qt {

using PictureProvider = std::function<QPixmap(const std::string& name, QSize size)>;

QPixmap DrawPicture(const std::string& name, QSize size);

// A transparent picture of `size` whose centred square is a 16 x 16 grid
// for `draw`; an empty pixmap when `draw` returns false (nothing to draw).
QPixmap DrawOnGrid16(QSize size, const std::function<bool(QPainter&)>& draw);

} // namespace tk::qt
