// Message boxes, input boxes, file dialogs and help on real Qt dialogs,
// driven from inside their own modal loops.

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include "platform/common_dialog.h"
#include "platform/form.h"
#include "platform/qt/control_view.h"
#include "platform/qt/file_filter.h"
#include "platform/qt/form_view.h"
#include "platform/qt/help_window.h"
#include "qt_fixture.h"
#include "support/temp_dir.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk {
namespace {

// Checks the run time's modal dialogs, its help window and the conversion of file filters. A
// dialog test first queues a callback with whenModal and then makes the blocking call. The
// callback runs from a timer inside the dialog's own event loop, inspects the real widget and ends
// it, after which the call returns the value to compare. The queueing has to come first, because
// nothing after the blocking call runs until the dialog is gone. Strings given to the run time are
// Windows-1252 bytes, while the widgets hold Unicode.
class DialogsTest : public testing::QtTest {};

// One row of the style table: style is the number passed to MsgBox, press the button the callback
// clicks, and answer the number MsgBox must then return.
struct BoxCase {
    const char* name;
    int style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::StandardButton press;
    int answer;
};

TEST_F(DialogsTest, ABoxIsWideEnoughForItsTitle) {
    const QString title = QStringLiteral(
        "No Open Code Windows To Arrange In Columns Or Rows On This Screen Of The Desktop Now");
    int width = 0, needed = 0;
    whenModal<QMessageBox>([&](QMessageBox& box) {
        QFont bold = box.font();
        bold.setBold(true);
        needed = QFontMetrics(bold).horizontalAdvance(title);
        width = box.width();
        box.button(QMessageBox::Ok)->click();
    });
    rt().dialogs().MsgBox("No Windows!", 16, title.toStdString());
    EXPECT_GT(width, needed);
}

TEST_F(DialogsTest, MessageBoxFollowsItsStyleNumber) {
    using B = QMessageBox;
    const BoxCase cases[] = {
        {"ok", 0, B::NoIcon, B::Ok, B::Ok, B::Ok, 1},
        {"okcancel critical", 1 + 16, B::Critical, B::Ok | B::Cancel, B::Ok, B::Cancel, 2},
        {"abort retry ignore, second default", 2 + 48 + 256, B::Warning,
         B::Abort | B::Retry | B::Ignore, B::Retry, B::Ignore, 5},
        {"yes no cancel question, third default", 3 + 32 + 512, B::Question,
         B::Yes | B::No | B::Cancel, B::Cancel, B::Yes, 6},
        {"yes no information", 4 + 64, B::Information, B::Yes | B::No, B::Yes, B::No, 7},
        {"retry cancel, default past the end falls back", 5 + 512, B::NoIcon, B::Retry | B::Cancel,
         B::Retry, B::Retry, 4},
        {"system modal", 4096 + 48, B::Warning, B::Ok, B::Ok, B::Ok, 1},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        whenModal<QMessageBox>([&](QMessageBox& box) {
            seen = true;
            EXPECT_EQ(box.icon(), c.icon);
            EXPECT_EQ(box.standardButtons(), c.buttons);
            EXPECT_EQ(box.defaultButton(), box.button(c.defaultButton));
            EXPECT_EQ(box.windowTitle(), "Box Title");
            EXPECT_EQ(box.text(),
                      QString::fromUtf8("First line\nSecond \xE2\x80\x9Cline\xE2\x80\x9D"));
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            // System modal or not, above any toolbar that stays on top.
            EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
            box.button(c.press)->click();
        });
        int got = rt().dialogs().MsgBox("First line\r\nSecond \x93line\x94", c.style, "Box Title");
        EXPECT_TRUE(seen);
        EXPECT_EQ(got, c.answer);
    }
}

TEST_F(DialogsTest, EscapeAnswersCancelOnlyWhereTheBoxHasOne) {
    // sendEvent delivers at once, so a box that Escape closes is already hidden at the check. If
    // it is still open, No is clicked, since the blocking call could not return otherwise. The
    // answers tell the cases apart: 2 is Cancel, 7 is No.
    auto pressEscape = [](QMessageBox& box) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&box, &esc);
        if (box.isVisible())
            box.button(QMessageBox::No)->click(); // Escape did nothing
    };
    whenModal<QMessageBox>(pressEscape);
    EXPECT_EQ(rt().dialogs().MsgBox("Save?", 3, "T"), 2) << "Yes/No/Cancel: Escape is Cancel";
    whenModal<QMessageBox>(pressEscape);
    EXPECT_EQ(rt().dialogs().MsgBox("Sure?", 4, "T"), 7)
        << "Yes/No: Escape does nothing, No was clicked";
}

// Regression: the box's parent window was deleted under it (a timer unloaded
// the form) and took the box, a stack object, with it.
TEST_F(DialogsTest, BoxOverAFormThatUnloadsMeanwhileReturnsItsDefault) {
    Form owner(rt(), "frmOwner", "Owner");
    owner.Show();
    whenModal<QMessageBox>([&](QMessageBox& box) {
        // The box has to be a child of the form's view, or unloading the form would put nothing at
        // risk and the test would prove nothing.
        EXPECT_EQ(box.parentWidget(), qt().views().view(owner));
        owner.Unload();
    });
    // 4 + 256 is Yes/No with the second button as default, so without any click the answer is that
    // of No, 7.
    EXPECT_EQ(rt().dialogs().MsgBox("Going?", 4 + 256, "T"), 7) << "the default button's answer";
    Form again(rt(), "frmAgain", "Again");
    again.Show();
    // The callback neither accepts nor rejects the dialog: the unload alone has to end it. The
    // result is then the empty string, as after a cancel, and not the default text x.
    whenModal<QDialog>([&](QDialog&) { again.Unload(); });
    EXPECT_EQ(rt().dialogs().InputBox("Name?", "T", "x"), "");
}

TEST_F(DialogsTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    whenModal<QDialog>([](QDialog& d) {
        // Found by its object name, so renaming the field in the dialog breaks this lookup.
        auto* edit = d.findChild<QLineEdit*>("text");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "search pattern");
        // The default text comes up selected, so that typing replaces it.
        EXPECT_EQ(edit->selectedText(), "search pattern");
        EXPECT_EQ(d.windowTitle(), "Enter Search Pattern");
        // Two bytes of UTF-8 here, one character in the edit, and the single byte 0xE9 in the
        // result.
        edit->setText(QString::fromUtf8("Tot\xC3\xA9"));
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(rt().dialogs().InputBox("Please enter", "Enter Search Pattern", "search pattern"),
              "Tot\xE9");
    whenModal<QDialog>([](QDialog& d) {
        d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(rt().dialogs().InputBox("Please enter", "T", "default"), "");
}

TEST(FileFilters, BasicFiltersBecomeQtNameFilters) {
    struct Row {
        const char* name;
        const char* filter;
        QStringList want;
    };
    // A filter alternates descriptions and patterns between bars. Patterns go in parentheses
    // behind their description, with spaces for semicolons, and *.* turns into *. If the
    // description already lists the same patterns, ignoring case, they are not added twice: "MAK
    // Files (*.MAK;*.VBP)" becomes "MAK Files (*.mak *.vbp)". Different patterns there are kept as
    // part of the description.
    const Row rows[] = {
        {"description already lists its patterns",
         "MAK Files (*.MAK;*.VBP)|*.mak;*.vbp",
         {"MAK Files (*.mak *.vbp)"}},
        {"plain description, two entries",
         "Form Files|*.frm|All Files|*.*",
         {"Form Files (*.frm)", "All Files (*)"}},
        {"description with other patterns keeps them",
         "Text (*.txt)|*.bas",
         {"Text (*.txt) (*.bas)"}},
        {"empty description", "|*.ico;*.exe", {"*.ico *.exe (*.ico *.exe)"}},
        {"odd part without patterns is dropped", "Icons|*.ico|Lonely", {"Icons (*.ico)"}},
        {"empty filter", "", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(qt::NameFilters(r.filter), r.want) << r.name;
}

TEST_F(DialogsTest, OpenDialogThroughTheCommonDialogAndItsCancel) {
    test::TempDir dir;
    test::PutFile(dir / "Main.frm", "x");
    test::PutFile(dir / "Other.bas", "x");
    CommonDialog cd(rt());
    cd.DialogTitle = "Select Form";
    cd.Filter = "Form Files (*.frm)|*.frm|All Files|*.*";
    cd.InitDir = dir.path();
    whenModal<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Select Form");
        EXPECT_EQ(d.nameFilters(), (QStringList{"Form Files (*.frm)", "All Files (*)"}));
        EXPECT_EQ(d.selectedNameFilter(), "Form Files (*.frm)");
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        d.selectFile(QString::fromStdString(dir / "Main.frm"));
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(&d, "accept"); // the Open button
    });
    cd.ShowOpen();
    // FileName is the full path, FileTitle the name without its folder.
    EXPECT_EQ(cd.FileName, dir / "Main.frm");
    EXPECT_EQ(cd.FileTitle, "Main.frm");

    cd.CancelError = true;
    whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
    try {
        cd.ShowSave();
        // Reached only if ShowSave returns normally, which would mean the cancel was swallowed.
        FAIL() << "a cancel with CancelError set raises";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::Cancel);
    }
}

TEST_F(DialogsTest, HelpShowsTheFileAtItsContentsAndAMissingFileIs53) {
    test::TempDir dir;
    // One heading of level 1, one of level 2, and a fenced block whose line starting with # must
    // not be taken for a heading.
    test::PutFile(dir / "app.hlp",
                  "# Contents\r\n\r\nIntro.\r\n\r\n## Menus\r\n\r\nText.\r\n\r\n```\r\n# not a "
                  "heading\r\n```\r\n");
    // Unlike the boxes above, help does not block: the call returns with the window open, so no
    // callback is queued.
    rt().dialogs().ShowHelp(dir / "app.hlp", 3);
    qt::HelpWindow* help = qt().dialogs().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Contents");
    // Headings nest by level, so Menus is a child of Contents and the tree has a single top item.
    ASSERT_EQ(help->contents()->topLevelItemCount(), 1);
    EXPECT_EQ(help->contents()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(help->contents()->topLevelItem(0)->child(0)->text(0), "Menus");
    EXPECT_TRUE(help->browser()->toPlainText().contains("Intro."));
    EXPECT_TRUE(help->GoTo("Menus"));
    // GoTo reports whether it found the heading, and the line in the fenced block is none.
    EXPECT_FALSE(help->GoTo("not a heading"));

    try {
        rt().dialogs().ShowHelp(dir / "missing.hlp", 3);
        FAIL() << "a missing help file raises";
    } catch (const BasicError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

// The viewer reaches every page of the shipped manual (which pages it must
// have is the command table's check).
TEST_F(DialogsTest, TheManualOpensAtItsContentsAndReachesEveryPage) {
    const std::string manual = std::string(TK_SOURCE_DIR) + "/docs/tinkerly.hlp";
    rt().dialogs().ShowHelp(manual, 3);
    qt::HelpWindow* help = qt().dialogs().helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), "Tinkerly Help");
    const auto headings = HelpHeadings(test::FileBytes(manual));
    ASSERT_GT(headings.size(), 1u);
    for (const auto& h : headings)
        EXPECT_TRUE(help->GoTo(QString::fromStdString(h.title))) << h.title;
}

} // namespace
} // namespace tk
