#include "platform/qt/message_box.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "platform/qt/dialog_placement.h"
#include "platform/qt/windows1252.h"
#include "platform/services.h"

namespace tk::qt {

namespace {

// Keeps a box without a Cancel button open against Escape and the close box,
// so the program always gets one of the answers it offered.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    // Returning true stops the event before the box sees it; a close is also ignored, so that the
    // window stays open.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            e->ignore();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            return true;
        return false;
    }
};

} // namespace

// Each group of bits is decoded on its own. Style 292 is 4 + 32 + 256: Yes and No, the question
// icon, and the second button, No, as default. Unlisted button or icon values give a lone OK or no
// icon.
MsgBoxLayout LayoutForStyle(int style) {
    MsgBoxLayout l;
    using namespace answer;
    switch (style & 0xF) {
    case 1:
        l.answers = {OK, Cancel};
        break;
    case 2:
        l.answers = {Abort, Retry, Ignore};
        break;
    case 3:
        l.answers = {Yes, No, Cancel};
        break;
    case 4:
        l.answers = {Yes, No};
        break;
    case 5:
        l.answers = {Retry, Cancel};
        break;
    default:
        l.answers = {OK};
        break;
    }
    switch (style & 0x70) {
    case 16:
        l.icon = QMessageBox::Critical;
        break;
    case 32:
        l.icon = QMessageBox::Question;
        break;
    case 48:
        l.icon = QMessageBox::Warning;
        break;
    case 64:
        l.icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    // The default can point past the buttons: 512 asks for the third, and with OK and Cancel only
    // it falls back to the first.
    std::size_t def = (style & 0x300) == 0x100 ? 1 : (style & 0x300) == 0x200 ? 2 : 0;
    if (def >= l.answers.size())
        def = 0;
    l.defaultAnswer = l.answers[def];
    // Escape means Cancel where it is offered, or the only button there is. Yes/No and
    // Abort/Retry/Ignore keep 0, so the user has to choose.
    for (int a : l.answers)
        if (a == Cancel)
            l.escapeAnswer = Cancel;
    if (l.answers.size() == 1)
        l.escapeAnswer = l.answers[0];
    l.systemModal = (style & 0x1000) != 0;
    return l;
}

QMessageBox::StandardButton ButtonForAnswer(int a) {
    switch (a) {
    case answer::OK:
        return QMessageBox::Ok;
    case answer::Cancel:
        return QMessageBox::Cancel;
    case answer::Abort:
        return QMessageBox::Abort;
    case answer::Retry:
        return QMessageBox::Retry;
    case answer::Ignore:
        return QMessageBox::Ignore;
    case answer::Yes:
        return QMessageBox::Yes;
    case answer::No:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QString MessageText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Only two different characters form a pair, so CR LF gives one break while LF LF
            // gives two and keeps the blank line.
            char other = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == other)
                ++i;
            out += '\n';
        } else {
            out += c;
        }
    }
    return FromWindows1252(out);
}

// Room a title bar keeps for its buttons and edges.
constexpr int kTitleBarButtons = 110;

int ShowMessageBox(QWidget* parent, const std::string& text, int style, const std::string& title,
                   const std::vector<QRect>& keepClear) {
    MsgBoxLayout l = LayoutForStyle(style);
    // On the heap: the window it belongs to may go while it is open.
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setObjectName("MsgBox");
    box->setIcon(l.icon);
    box->setTextFormat(Qt::PlainText);
    box->setText(MessageText(text));
    box->setWindowTitle(title.empty() ? QCoreApplication::applicationName()
                                      : FromWindows1252(title));
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (int a : l.answers) {
        QPushButton* b = box->addButton(ButtonForAnswer(a));
        buttons.emplace_back(b, a);
        if (a == l.defaultAnswer)
            box->setDefaultButton(b);
        if (a == l.escapeAnswer)
            box->setEscapeButton(b);
    }
    // Wide enough for its title as well as its text: a window manager cuts
    // a title the frame cannot hold ("No Op... dows").
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
        QFont bold = box->font();
        bold.setBold(true);
        int title = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + kTitleBarButtons;
        int icon = box->iconPixmap().isNull() ? 0 : box->iconPixmap().width() + 24;
        // A minimum width set on the label replaces the one its text asks
        // for, so it is set only where the title needs more than the text.
        int text = label->fontMetrics().size(0, label->text()).width();
        if (title - icon > text)
            label->setMinimumWidth(title - icon);
    }
    PrepareDialog(box, keepClear, Placement::Centred);
    auto* guard = new NoEscape(box);
    if (l.escapeAnswer == 0) {
        box->installEventFilter(guard);
        box->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    box->setWindowModality(Qt::ApplicationModal);
    // Every box stays on top (a system-modal one had to): no toolbar that
    // stays on top may cover its buttons.
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->exec();
    int answer = l.escapeAnswer ? l.escapeAnswer : l.defaultAnswer;
    if (!box)
        return answer;
    QAbstractButton* clicked = box->clickedButton();
    for (auto& [b, a] : buttons)
        if (b == clicked)
            answer = a;
    delete box;
    return answer;
}

} // namespace tk::qt
