#pragma once
// Message boxes from a Basic style number: buttons (0..5), icon (16, 32,
// 48, 64), default button (256, 512) and system-modal (4096, shown
// application-modal and above every window).

#include <QMessageBox>
#include <QRect>

#include <string>
#include <vector>

class QWidget;

namespace tk::qt {

struct MsgBoxLayout {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<int> answers; // the buttons as Basic answers, in order
    int defaultAnswer = 0;
    int escapeAnswer = 0; // 0: neither Escape nor the close box dismisses it
    bool systemModal = false;
};

MsgBoxLayout LayoutForStyle(int style);
QMessageBox::StandardButton ButtonForAnswer(int answer);

// Line ends the way the box shows them: CR LF, LF CR, lone CR or LF each
// break the line once.
QString MessageText(const std::string& text);

// Shows the box modally and returns the answer 1..7.
// It opens centred on the screen, clear of the `keepClear` rectangles.
int ShowMessageBox(QWidget* parent, const std::string& text, int style, const std::string& title,
                   const std::vector<QRect>& keepClear = {});

} // namespace tk::qt
