#pragma once
// Where the standard boxes and dialogs open: centred on the screen (the
// input box centred across and a third of the way down), never under a
// window that stays on top, and without minimise and maximise buttons.

#include <QRect>

#include <vector>

class QWidget;

namespace tk::qt {

enum class Placement { Centred, ThirdDown };

// The top-left corner of a window of `frame` size (its frame included) on
// `screen`. When it would overlap one of the `keepClear` rectangles it
// goes below it, and it is kept on the screen.
QPoint DialogPosition(QSize frame, QRect screen, const std::vector<QRect>& keepClear,
                      Placement placement);

// Title bar and close button only, and the position above, for a dialog
// about to be shown.
void PrepareDialog(QWidget* dialog, const std::vector<QRect>& keepClear, Placement placement);

} // namespace tk::qt
