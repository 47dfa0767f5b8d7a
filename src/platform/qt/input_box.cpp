/*
 * Asks for one line of text in a modal dialog and returns it in Windows-1252, or an empty string
 * when the user cancels. An empty answer confirmed with OK therefore looks the same as Cancel to
 * the caller.
 */
#include "platform/qt/input_box.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "platform/qt/dialog_placement.h"
#include "platform/qt/message_box.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

std::string ShowInputBox(QWidget* parent, const std::vector<QRect>& keepClear,
                         const std::string& prompt, const std::string& title,
                         const std::string& defaultText) {
    // On the heap: the window it belongs to may go while it is open.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName("InputBox");
    dialog->setWindowTitle(title.empty() ? QCoreApplication::applicationName()
                                         : FromWindows1252(title));
    auto* label = new QLabel(MessageText(prompt), dialog);
    label->setObjectName("prompt");
    // Keeps Qt from reading markup in the prompt, so "<b>" appears as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* edit = new QLineEdit(FromWindows1252(defaultText), dialog);
    edit->setObjectName("text");
    // Typing at once replaces the default text.
    edit->selectAll();
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* grid = new QGridLayout(dialog);
    grid->addWidget(label, 0, 0);
    grid->addWidget(buttons, 0, 1);
    grid->addWidget(edit, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    edit->setFocus();
    // Called after the layout is filled, because it sizes the dialog to its contents before
    // placing it.
    PrepareDialog(dialog, keepClear, Placement::ThirdDown);
    bool ok = dialog->exec() == QDialog::Accepted;
    // exec runs its own event loop, in which the parent may delete the dialog; the QPointer is
    // then null and the edit field is gone too.
    if (!dialog)
        return {};
    // The text is copied before the delete below, which also destroys the edit field.
    std::string answer = ok ? ToWindows1252(edit->text()) : std::string();
    delete dialog;
    return answer;
}

} // namespace tk::qt
