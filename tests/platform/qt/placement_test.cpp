// Where boxes and dialogs open and what their frames offer, tips measured
// to fit, and Enter and Esc on a form's window.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/qt/control_view.h"
#include "platform/qt/dialog_placement.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_view.h"
#include "qt_fixture.h"

namespace tk {
namespace {

// Checks placement at two levels: DialogPosition as a plain calculation on made-up rectangles,
// then real boxes, dialogs and forms in the Qt fixture. A modal call does not return until its
// window closes, so those tests first hand whenModal a callback that inspects the window and
// closes it, then make the call. The rest compares message text and measured captions with Qt's
// own font metrics, and follows the clicks that Enter and Esc give on a form.
TEST(DialogPosition, CentredOrAThirdDownAndClearOfWindowsOnTop) {
    const QRect screen(0, 0, 1000, 800);
    const QSize box(200, 100);
    struct Case {
        const char* name;
        qt::Placement placement;
        std::vector<QRect> keepClear;
        QPoint want;
    };
    // Centred, the box goes to (1000 - 200) / 2 = 400 and (800 - 100) / 2 = 350; a third down, 700
    // / 3 gives 233. A window in the way pushes it to that window's lower edge, 340 + 30 = 370,
    // and with two it ends below both, at 300 + 20 = 320. In the last case the edge is 750, past
    // the lowest fitting position 800 - 100 = 700, so staying on the screen wins over keeping
    // clear.
    const std::vector<Case> cases = {
        {"Centred", qt::Placement::Centred, {}, {400, 350}},
        {"ThirdDown", qt::Placement::ThirdDown, {}, {400, 233}},
        {"AToolbarElsewhereChangesNothing", qt::Placement::Centred, {{0, 0, 300, 30}}, {400, 350}},
        {"BelowAToolbarInTheWay", qt::Placement::Centred, {{350, 340, 300, 30}}, {400, 370}},
        {"BelowTwoInARow",
         qt::Placement::ThirdDown,
         {{380, 300, 100, 20}, {300, 220, 400, 30}},
         {400, 320}},
        {"KeptOnTheScreen", qt::Placement::Centred, {{0, 300, 1000, 450}}, {400, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qt::DialogPosition(box, screen, c.keepClear, c.placement), c.want);
    }
}

class PlacementTest : public testing::QtTest {};

// A caption-less window that stays on top, as a floating toolbar is.
class Floating : public Form {
public:
    explicit Floating(Runtime& rt) : Form(rt, "frmFloat", "") {}
};

TEST_F(PlacementTest, BoxesOpenOnTheScreenClearOfAToolbarAndWithoutMinMaxButtons) {
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    Floating bar(rt());
    Desktop& d = rt().desktop();
    // Right across the middle of the screen, where a box would open.
    int top = screen.center().y() - 20;
    bar.move(0, top * d.twipsPerPixelY(), screen.width() * d.twipsPerPixelX(),
             40 * d.twipsPerPixelY());
    bar.Show();
    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; the call just makes the bar
    // topmost, without activating it.
    d.SetWindowPos(bar.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(
        waitFor([&] { return qt().views().view(bar) && qt().views().view(bar)->isVisible(); }));
    QRect barRect = qt().views().view(bar)->frameGeometry();
    auto check = [&](QWidget& w) {
        EXPECT_FALSE(w.frameGeometry().intersects(barRect))
            << w.frameGeometry().y() << " vs toolbar " << barRect.y();
        EXPECT_TRUE(screen.contains(w.frameGeometry().topLeft()));
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowTitleHint);
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint)
            << "above the toolbar, moved or not";
    };
    whenModal<QMessageBox>([&](QMessageBox& box) {
        check(box);
        box.button(QMessageBox::Ok)->click();
    });
    rt().dialogs().MsgBox("Saved.", 64, "Confirm");
    whenModal<QDialog>([&](QDialog& dialog) {
        check(dialog);
        // Across: centred; down: a third of the way, unless the toolbar is there.
        int centre = dialog.frameGeometry().center().x();
        EXPECT_NEAR(centre, screen.center().x(), 8);
        dialog.reject();
    });
    rt().dialogs().InputBox("Form name?", "Form Name", "frmClone");
}

TEST_F(PlacementTest, ABoxShowsAllOfItsTextWhateverTheTitle) {
    std::string wide;
    for (int i = 0; i < 40; ++i)
        wide += "Words enough to wrap ";
    const std::vector<std::string> texts = {
        "big.frm is 200 MB: a form over 32 MB is too large to open", "Short.",
        "The first line.\r\nA second, much longer line than the first one is.", wide};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        whenModal<QMessageBox>([&](QMessageBox& box) {
            // qt_msgbox_label is the object name Qt gives the label that holds a message box's
            // text.
            auto* label = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(box.rect().contains(label->geometry()));
            // Measures the text wrapped to the label's width with practically no limit on height,
            // then checks that the label's contents area is as large; a cut-off last line would
            // make the needed height greater.
            QRect need = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100000),
                                                           Qt::TextWordWrap, label->text());
            EXPECT_LE(need.width(), label->contentsRect().width());
            EXPECT_LE(need.height(), label->contentsRect().height());
            box.button(QMessageBox::Ok)->click();
        });
        rt().dialogs().MsgBox(text, 16, "");
    }
}

TEST_F(PlacementTest, AMeasuredCaptionFitsItsLabelOnOneLine) {
    for (const char* text : {"  Close All Windows  ", "  Find Variable Definition  ",
                             "  Preview the generated code  "}) {
        SCOPED_TRACE(text);
        FontChoice font;
        // Measured and drawn with the same FontChoice. The result has to be at least Qt's own size
        // hint, or the text would be cut, and less than 8 pixels wider.
        TextExtent e = qt().screen().MeasureText(text, font);
        QLabel label(QString::fromLatin1(text));
        label.setFont(qt::ToQFont(font));
        EXPECT_GE(e.width, label.sizeHint().width());
        EXPECT_GE(e.height, label.sizeHint().height());
        EXPECT_LT(e.width, label.sizeHint().width() + 8) << "not much wider than the text";
    }
}

class AskForm : public Form {
public:
    explicit AskForm(Runtime& rt) : Form(rt, "frmAsk", "Ask") {}
    std::vector<std::string> clicks;

protected:
    void Declare() override {
        move(0, 0, 4800, 2400);
        add(Decl("txtName", ControlKind::TextBox, "", 120, 120, 2400, 300));
        ControlDecl ok = Decl("cmdOK", ControlKind::CommandButton, "OK", 120, 600, 1200, 360);
        ok.isDefault = true;
        add(ok);
        ControlDecl cancel =
            Decl("cmdCancel", ControlKind::CommandButton, "Cancel", 1440, 600, 1200, 360);
        cancel.cancel = true;
        add(cancel);
        // One handler serves both buttons and logs the name, so the list shows which button each
        // key clicked, in order.
        for (const char* name : {"cmdOK", "cmdCancel"})
            on(name, Event::Click, [this](Control& c, EventArgs&) { clicks.push_back(c.name()); });
    }
};

TEST_F(PlacementTest, EnterAndEscInAWindowClickItsDefaultAndCancelButtons) {
    AskForm form(rt());
    form.Show();
    ASSERT_TRUE(waitFor([&] { return qt().views().widget(form.ctl("txtName")) != nullptr; }));
    QWidget* edit = qt().views().widget(form.ctl("txtName"));
    // Enter goes to the text box, not to a button, so the window has to turn it into a click. The
    // keypad's Key_Enter is a different key code in Qt from Key_Return, and it is sent to the
    // window itself to cover that route too.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(qt().views().view(form), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.clicks, (std::vector<std::string>{"cmdOK", "cmdCancel", "cmdOK"}));
    auto* ok = qobject_cast<QPushButton*>(qt().views().widget(form.ctl("cmdOK")));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault()) << "the default button looks it";
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlacementTest, AModalFormStaysAboveToolbarsThatStayOnTop) {
    AskForm form(rt());
    bool onTop = false;
    whenModal<QWidget>([&](QWidget& w) {
        // Read before Unload, while the window still exists, and kept outside the callback for the
        // check after Show returns.
        onTop = w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        form.Unload();
    });
    form.Show(true);
    EXPECT_TRUE(onTop);
    EXPECT_FALSE(form.loaded());
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace tk
