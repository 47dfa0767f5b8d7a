// Text boxes (single and multi-line) and combo boxes.

#include <QTextBlock>

#include "platform/form.h"
#include "platform/qt/control_kinds.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

namespace {

// The box's text with every paragraph as "\n"; unlike toPlainText this
// keeps no-break spaces.
QString EditorText(const QPlainTextEdit* edit) {
    // toRawText gives U+2029 between paragraphs and U+2028 for a line break inside one. Both
    // become a single "\n", so offsets in the result still match the document's cursor positions.
    QString t = edit->document()->toRawText();
    t.replace(QChar::ParagraphSeparator, QChar('\n'));
    t.replace(QChar::LineSeparator, QChar('\n'));
    return t;
}

} // namespace

// Typing travels from the line edit to the model and back: the handler stores the text, then the
// caret, then syncs. Caret moves alone go through selectionToModel.
TextView::TextView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    edit_ = new QLineEdit(parent);
    setWidget(edit_);
    QObject::connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (syncing())
            return;
        std::string bytes = ToWindows1252(text);
        // The text goes first so that the selection is set against the new text. sync does nothing
        // while userEcho runs, so the closing call is what shows any change the program made to
        // the text in response.
        userEcho([c = &control(), bytes] { c->form().UserType(*c, bytes); });
        selectionToModel();
        sync();
    });
    auto moved = [this] {
        if (!syncing())
            selectionToModel();
    };
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, this, moved);
    QObject::connect(edit_, &QLineEdit::selectionChanged, this, moved);
}

// Without a selection selectionStart is -1, so the caret position stands in with length 0. With
// "ell" selected in "hello" the model gets start 1 and length 3. Nothing is sent when the model
// already agrees.
void TextView::selectionToModel() {
    int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    int length = edit_->hasSelectedText() ? edit_->selectionLength() : 0;
    Control& c = control();
    if (start == c.selStart() && length == c.selLength())
        return;
    userEcho([&c, start, length] { c.setSelection(start, length); });
}

void TextView::syncContent() {
    const Control& c = control();
    QString text = FromWindows1252(c.text());
    // setText moves the caret to the end and clears the undo history, so it is called only for a
    // real difference.
    if (edit_->text() != text)
        edit_->setText(text);
    int start = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    int length = edit_->hasSelectedText() ? edit_->selectionLength() : 0;
    // A matching selection is left alone: setting it again would put the caret at its right end,
    // even if the user had dragged leftwards.
    if (start == c.selStart() && length == c.selLength())
        return;
    if (c.selLength() > 0)
        edit_->setSelection(c.selStart(), c.selLength());
    else
        edit_->setCursorPosition(c.selStart());
}

MemoView::MemoView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    edit_ = new QPlainTextEdit(parent);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Bit 1 asks for the horizontal bar and bit 2 for the vertical one. A value of 2 shows only
    // the vertical bar and wraps at the widget's width; 3 shows both and keeps long lines whole; 0
    // leaves Qt's own policy without wrapping.
    if (int bars = c.scrollBars()) {
        edit_->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
        edit_->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
        if (!(bars & 1))
            edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    // As on the old platform, Tab in a text box moves the focus.
    edit_->setTabChangesFocus(true);
    setWidget(edit_);
    // In a scroll area the mouse events arrive at the viewport, not at the outer widget.
    watch(edit_->viewport());
    QObject::connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing())
            return;
        std::string bytes = FromEditorText(EditorText(edit_));
        // textChanged, unlike a line edit's textEdited, is not limited to the user's typing, so a
        // signal that leaves the model's text as it was ends here.
        if (bytes == control().text())
            return;
        userEcho([c = &control(), bytes] { c->form().UserType(*c, bytes); });
        selectionToModel();
        sync();
    });
    auto moved = [this] {
        if (!syncing())
            selectionToModel();
    };
    QObject::connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, moved);
    QObject::connect(edit_, &QPlainTextEdit::selectionChanged, this, moved);
}

// Anchor and caret may be in either order, so they are sorted first. Both ends are converted
// separately against the model's text, because a length counted in the editor need not equal the
// length in the model.
void MemoView::selectionToModel() {
    QTextCursor cur = edit_->textCursor();
    int a = std::min(cur.anchor(), cur.position());
    int b = std::max(cur.anchor(), cur.position());
    Control& c = control();
    const std::string& text = c.text();
    int start = TextPosFromEditorPos(text, a);
    int length = TextPosFromEditorPos(text, b) - start;
    if (start == c.selStart() && length == c.selLength())
        return;
    userEcho([&c, start, length] { c.setSelection(start, length); });
}

void MemoView::syncContent() {
    const Control& c = control();
    const std::string& text = c.text();
    QString want = ToEditorText(text);
    // setPlainText resets the caret and the undo history, so equal text is not set again.
    if (EditorText(edit_) != want)
        edit_->setPlainText(want);
    int a = EditorPosFromTextPos(text, c.selStart());
    int b = EditorPosFromTextPos(text, c.selStart() + c.selLength());
    QTextCursor cur = edit_->textCursor();
    if (std::min(cur.anchor(), cur.position()) == a && std::max(cur.anchor(), cur.position()) == b)
        return;
    // Setting the anchor at a and then moving with KeepAnchor to b selects the range between them;
    // when a equals b this is a plain caret.
    cur.setPosition(a);
    cur.setPosition(b, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cur);
    edit_->ensureCursorVisible();
}

ComboView::ComboView(FormView& owner, Control& c, QWidget* parent) : ControlView(owner, c) {
    combo_ = new QComboBox(parent);
    combo_->setEditable(true);
    // Otherwise Enter would add the typed text to the widget's list, which must mirror the model's
    // items.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setWidget(combo_);
    watch(combo_->lineEdit());
    QObject::connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (syncing() || index < 0)
            return;
        // A choice uses user, not userEcho: there is no caret to protect, so syncs during the
        // action may update the widget at once.
        user([c = &control(), index] { c->form().UserChoose(*c, index); });
        sync();
    });
    QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (syncing())
            return;
        std::string bytes = ToWindows1252(text);
        userEcho([c = &control(), bytes] { c->form().UserType(*c, bytes); });
        sync();
    });
}

void ComboView::syncContent() {
    const Control& c = control();
    const auto& items = c.items();
    // The counts are compared first, which keeps the index into items within range in the loop.
    bool same = combo_->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo_->count(); ++i)
        same = combo_->itemText(i) == FromWindows1252(items[static_cast<std::size_t>(i)]);
    if (!same) {
        combo_->clear();
        for (const auto& item : items)
            combo_->addItem(FromWindows1252(item));
    }
    // The index refers to the items, so it follows the rebuild; it also undoes the selection Qt
    // makes when a first item is added to an empty box. Changing the index rewrites the edit text,
    // so the text comes last: going from 2 to -1 empties the edit line before the model's text is
    // put in.
    if (combo_->currentIndex() != c.listIndex())
        combo_->setCurrentIndex(c.listIndex());
    QString text = FromWindows1252(c.text());
    if (combo_->currentText() != text)
        combo_->setEditText(text);
}

} // namespace tk::qt
