#pragma once
// The view of each control kind (see ControlView).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/control_view.h"

namespace tk::qt {

class ButtonView : public ControlView {
public:
    ButtonView(FormView& owner, Control& c, QWidget* parent);
    QPushButton* button() const { return button_; }

private:
    void syncContent() override;
    QPushButton* button_;
    std::string shownPicture_;
};

class CheckView : public ControlView {
public:
    CheckView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QCheckBox* box_;
};

class OptionView : public ControlView {
public:
    OptionView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QRadioButton* button_;
};

// Labels have no window of their own; the view only draws the caption.
class LabelView : public ControlView {
public:
    LabelView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    bool clickOnRelease() const override { return true; }
    QLabel* label_;
};

class FrameView : public ControlView {
public:
    FrameView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    bool clickOnRelease() const override { return true; }
    QGroupBox* box_;
};

// Picture boxes (sunken, containers), images (no border, no window) and
// panels (raised, containers, caption centred).
class PictureView : public ControlView {
public:
    PictureView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    bool clickOnRelease() const override { return true; }
    QLabel* label_;
    std::string shownPicture_;
    QSize shownSize_;
    std::vector<std::uint32_t> shownSurface_;
};

class TextView : public ControlView {
public:
    TextView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    bool clickOnRelease() const override { return true; }
    void selectionToModel();
    QLineEdit* edit_;
};

// A multi-line text box: CR LF in the model is one line break here, and
// the selection is mapped between the two.
class MemoView : public ControlView {
public:
    MemoView(FormView& owner, Control& c, QWidget* parent);
    QPlainTextEdit* editor() const { return edit_; }

private:
    void syncContent() override;
    bool clickOnRelease() const override { return true; }
    void selectionToModel();
    QPlainTextEdit* edit_;
};

class ComboView : public ControlView {
public:
    ComboView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QComboBox* combo_;
};

class ListView : public ControlView {
public:
    ListView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QListWidget* list_;
};

// Drive list: the file system's roots; choosing one sets the path.
class DriveView : public ControlView {
public:
    DriveView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QComboBox* combo_;
};

// Directory list: the path's ancestors, the path, and its subdirectories;
// double-clicking one makes it the path.
class DirView : public ControlView {
public:
    DirView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QListWidget* list_;
    std::string shownPath_;
};

// File list: the files of the path that match the pattern.
class FileView : public ControlView {
public:
    FileView(FormView& owner, Control& c, QWidget* parent);

private:
    void syncContent() override;
    QListWidget* list_;
};

} // namespace tk::qt
