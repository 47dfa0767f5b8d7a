// Buttons, check boxes, option buttons, labels, frames and pictures.

#include "platform/form.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

// The caption, icon and default state are left to syncContent; only the click travels from the
// widget to the control.
ButtonView::ButtonView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    button_ = new QPushButton(parent);
    // In a dialog Qt would otherwise let whichever push button has the focus act as the default;
    // here only the control's isDefault decides that.
    button_->setAutoDefault(false);
    setWidget(button_);
    // Qt emits clicked for the mouse, the space bar and the caption's shortcut alike, so this one
    // connection covers them.
    QObject::connect(button_, &QPushButton::clicked, this, [this] {
        if (!syncing())
            user([c = &control()] { c->form().UserClick(*c); });
    });
}

void ButtonView::syncContent() {
    if (button_->isDefault() != control().isDefault())
        button_->setDefault(control().isDefault());
    // A picture button shows its picture; the caption stands in for it
    // only where there is none.
    QString text = control().picture().empty() ? FromWindows1252(control().caption()) : QString();
    if (button_->text() != text)
        button_->setText(text);
    if (control().picture().empty()) {
        button_->setIcon(QIcon());
        // Forgetting the name makes the same picture load again if the control gets it back later.
        shownPicture_.clear();
        return;
    }
    // The icon is square, 6 pixels less than the button's shorter side and at least 8: an 80 by 25
    // button gives 19, a 10 by 10 one gives 8. sync sets the geometry before this runs, so the
    // size is current.
    int side = std::max(8, std::min(button_->width(), button_->height()) - 6);
    QSize size(side, side);
    // The picture is fetched again only when its name or the icon size changes, not on each sync.
    if (button_->iconSize() != size || shownPicture_ != control().picture()) {
        shownPicture_ = control().picture();
        button_->setIconSize(size);
        button_->setIcon(QIcon(owner().views().picture(shownPicture_, size)));
    }
}

CheckView::CheckView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    box_ = new QCheckBox(parent);
    setWidget(box_);
    // Qt has already toggled the box when clicked arrives. If the handler detaches this view, the
    // sync that follows returns at once.
    QObject::connect(box_, &QCheckBox::clicked, this, [this] {
        if (syncing())
            return;
        user([c = &control()] { c->form().UserClick(*c); });
        sync(); // the model decides the state, whatever Qt toggled
    });
}

void CheckView::syncContent() {
    QString text = FromWindows1252(control().caption());
    if (box_->text() != text)
        box_->setText(text);
    int v = control().value();
    // Three states are on only while the value is 2. With 0 or 1, a click can then never toggle
    // the box into the partly checked state. Values other than 1 and 2 show as unchecked.
    box_->setTristate(v == 2);
    box_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

OptionView::OptionView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    button_ = new QRadioButton(parent);
    // The run time clears the other options of the container itself.
    button_->setAutoExclusive(false);
    setWidget(button_);
    // With exclusivity off, Qt unchecks a checked button that is clicked again. The sync after the
    // action puts back what the control's value says.
    QObject::connect(button_, &QRadioButton::clicked, this, [this] {
        if (syncing())
            return;
        user([c = &control()] { c->form().UserClick(*c); });
        sync();
    });
}

void OptionView::syncContent() {
    QString text = FromWindows1252(control().caption());
    if (button_->text() != text)
        button_->setText(text);
    // Every value but 0 counts as chosen, so 1 and -1 look the same.
    button_->setChecked(control().value() != 0);
}

LabelView::LabelView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    label_ = new QLabel(parent);
    // By default QLabel guesses whether a text is rich text; a caption that looks like markup must
    // appear as typed.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(label_);
}

void LabelView::syncContent() {
    // A QLabel without a buddy draws "&" as it is, so the markers are taken out first. Buttons and
    // group boxes get the raw caption because Qt reads the markers there.
    QString text = PlainCaption(control().caption());
    if (label_->text() != text)
        label_->setText(text);
}

FrameView::FrameView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    box_ = new QGroupBox(parent);
    // The caption sits on the top edge, as the run time draws a frame, so
    // controls placed below the caption's line stay clear of the edge.
    box_->setStyleSheet(
        "QGroupBox { border: 1px solid palette(mid); margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }");
    setWidget(box_);
}

void FrameView::syncContent() {
    QString text = FromWindows1252(control().caption());
    if (box_->title() != text)
        box_->setTitle(text);
}

PictureView::PictureView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    label_ = new QLabel(parent);
    label_->setTextFormat(Qt::PlainText);
    // The kind is read once, since the frame and alignment stay the same for the life of the view.
    // Images take the default branch and get no frame.
    switch (c.kind()) {
    case ControlKind::Panel:
        label_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        label_->setLineWidth(2);
        label_->setAlignment(Qt::AlignCenter);
        break;
    case ControlKind::PictureBox:
        label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    default:
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    setWidget(label_);
}

void PictureView::syncContent() {
    if (control().kind() == ControlKind::Panel) {
        QString text = PlainCaption(control().caption());
        if (label_->text() != text)
            label_->setText(text);
    }
    // A picture box that was drawn on or given a picture shows its surface
    // pixel for pixel.
    if (control().kind() == ControlKind::PictureBox && !control().image().pixels.empty()) {
        Clipboard::Bitmap surface = control().surface();
        // Comparing the pixels avoids building a new pixmap on each sync when nothing was drawn.
        if (surface.pixels == shownSurface_)
            return;
        shownSurface_ = surface.pixels;
        // QImage only wraps the buffer in shownSurface_ and does not own it. Each pixel is one
        // 32-bit ARGB value, so a row of 100 pixels takes 400 bytes.
        QImage image(reinterpret_cast<const uchar*>(shownSurface_.data()), surface.width,
                     surface.height, surface.width * 4, QImage::Format_ARGB32);
        // The copy has its own memory, so a later assignment to shownSurface_ can't reach the
        // pixmap on show.
        label_->setPixmap(QPixmap::fromImage(image.copy()));
        return;
    }
    if (!shownSurface_.empty()) {
        shownSurface_.clear();
        // A default QSize is -1 by -1, which no widget has, so the comparison below is sure to
        // fail and the named picture is drawn again.
        shownSize_ = QSize(); // redraw below
        label_->clear();
    }
    const std::string& picture = control().picture();
    QSize size = label_->size();
    // The size is part of the test because the picture is requested for the label's size: a resize
    // must fetch it again.
    if (picture == shownPicture_ && size == shownSize_)
        return;
    shownPicture_ = picture;
    shownSize_ = size;
    if (picture.empty()) {
        // On a panel the label holds the caption set above, and clear would wipe it.
        if (control().kind() != ControlKind::Panel)
            label_->clear();
        return;
    }
    label_->setPixmap(owner().views().picture(picture, size));
}

} // namespace tk::qt
