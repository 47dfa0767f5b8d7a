// Forms shown as real widgets: every control kind drawn where the model
// puts it, and what the user does to the widgets reaching the form.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/form.h"
#include "platform/qt/form_view.h"
#include "platform/qt/menu_bar_view.h"
#include "platform/qt/windows1252.h"
#include "qt_fixture.h"

namespace tk {
namespace {

// Shows model forms through the Qt views and checks both directions: changes to the model must
// appear in the widgets, and clicks, keys, selections and window moves must come back to the model
// and its handlers. SampleForm supplies the controls for several tests; its handlers append to
// log, so a test reads the order of events from it and clears it between steps. A form has to be
// shown before its view and widgets are looked up, and those pointers are not used after Unload.
// The model counts in twips and the widgets in pixels, 15 to 1.
class SampleForm : public Form {
public:
    explicit SampleForm(Runtime& rt) : Form(rt, "frmSample", "Sample Window") {}
    std::vector<std::string> log;

protected:
    void Declare() override {
        move(1500, 750, 6000, 4500);
        ControlDecl file = Decl("mnuFile", ControlKind::Menu, "&File");
        add(file);
        ControlDecl open = Decl("mnuOpen", ControlKind::Menu, "&Open...");
        open.container = "mnuFile";
        open.shortcut = "^O";
        add(open);
        add(Decl("pbGo", ControlKind::CommandButton, "&Go", 150, 150, 1200, 450));
        add(Decl("txtName", ControlKind::TextBox, "", 1500, 150, 2400, 300));
        ControlDecl memo = Decl("txtCode", ControlKind::TextBox, "", 150, 750, 3000, 1500);
        memo.multiLine = true;
        add(memo);
        add(Decl("lblName", ControlKind::Label, "&Name:", 4050, 150, 900, 255));
        add(Decl("chkBold", ControlKind::CheckBox, "Bold", 3300, 750, 1500, 300));
        add(Decl("Frame1", ControlKind::Frame, "Find Type", 3300, 1200, 2400, 1200));
        // A contained control is placed relative to its frame, not the form: 150, 300 twips is 10,
        // 20 pixels inside Frame1.
        ControlDecl a = Decl("rbAll", ControlKind::OptionButton, "All", 150, 300, 1800, 300);
        a.container = "Frame1";
        a.value = 1;
        add(a);
        ControlDecl b = Decl("rbSome", ControlKind::OptionButton, "Some", 150, 700, 1800, 300);
        b.container = "Frame1";
        add(b);
        ControlDecl list = Decl("lstItems", ControlKind::ListBox, "", 150, 2400, 1800, 900);
        list.items = {"one", "two", "three"};
        add(list);
        ControlDecl combo = Decl("cbKind", ControlKind::ComboBox, "", 2100, 2400, 1800, 315);
        combo.items = {"alpha", "beta"};
        add(combo);
        add(Decl("tmrTick", ControlKind::Timer));

        // Builds a handler that logs a fixed word. The word is captured by value because the
        // handler runs after Declare has returned and the argument is gone.
        auto note = [this](std::string what) {
            return [this, what](Control&, EventArgs&) { log.push_back(what); };
        };
        on("mnuOpen", Event::Click, note("open"));
        on("pbGo", Event::Click, note("go"));
        on("pbGo", Event::MouseDown, [this](Control&, EventArgs& e) {
            log.push_back("down " + std::to_string(e.button) + " " + std::to_string(e.x) + "," +
                          std::to_string(e.y));
        });
        on("pbGo", Event::MouseUp, note("up"));
        on("txtName", Event::Change,
           [this](Control& c, EventArgs&) { log.push_back("change " + c.text()); });
        // Setting keyAscii to 0 drops the key before it reaches the text, so Change does not fire
        // for it either. The test is for a lower-case x alone; a capital X gets through.
        on("txtName", Event::KeyPress, [](Control&, EventArgs& e) {
            if (e.keyAscii == 'x')
                e.keyAscii = 0; // refuses the letter x
        });
        on("chkBold", Event::Click,
           [this](Control& c, EventArgs&) { log.push_back("bold " + std::to_string(c.value())); });
        on("rbSome", Event::Click, note("some"));
        on("lstItems", Event::Click,
           [this](Control& c, EventArgs&) { log.push_back("item " + c.text()); });
        on("cbKind", Event::Click,
           [this](Control& c, EventArgs&) { log.push_back("kind " + c.text()); });
    }
};

// qobject_cast gives null for a null pointer as well as for a widget of another class, so one
// check against null proves both that the control has a widget and that it is of the expected
// kind.
template <class W> W* As(QWidget* w) {
    return qobject_cast<W*>(w);
}

class FormViewTest : public testing::QtTest {};

// Checks the first drawing, then keeps the same widget pointers while the model changes, so the
// later checks prove that existing widgets are updated, not just that a fresh look-up finds
// correct ones.
TEST_F(FormViewTest, ControlsAreWidgetsWhereTheModelPutsThem) {
    SampleForm form(rt());
    form.Show();
    qt::FormView* view = qt().views().view(form);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), "Sample Window");
    EXPECT_EQ(view->pos(), QPoint(100, 50)); // 15 twips per pixel
    EXPECT_EQ(view->frameGeometry().size(), QSize(400, 300));

    auto& v = qt().views();
    auto* go = As<QPushButton>(v.widget(form.ctl("pbGo")));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), "&Go");
    // Geometry is relative to the client widget, so the menu bar does not shift it: 150, 150,
    // 1200, 450 twips divide by 15 to 10, 10, 80, 30.
    EXPECT_EQ(go->geometry(), QRect(10, 10, 80, 30));
    EXPECT_NE(As<QLineEdit>(v.widget(form.ctl("txtName"))), nullptr);
    EXPECT_NE(As<QPlainTextEdit>(v.widget(form.ctl("txtCode"))), nullptr);
    auto* label = As<QLabel>(v.widget(form.ctl("lblName")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Name:");
    EXPECT_NE(As<QCheckBox>(v.widget(form.ctl("chkBold"))), nullptr);
    auto* frame = As<QGroupBox>(v.widget(form.ctl("Frame1")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Find Type");
    auto* all = As<QRadioButton>(v.widget(form.ctl("rbAll")));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->parentWidget(), frame) << "an option button sits in its frame";
    EXPECT_EQ(all->geometry(), QRect(10, 20, 120, 20));
    EXPECT_TRUE(all->isChecked());
    auto* list = As<QListWidget>(v.widget(form.ctl("lstItems")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    auto* combo = As<QComboBox>(v.widget(form.ctl("cbKind")));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(v.widget(form.ctl("tmrTick")), nullptr) << "a timer shows nothing";

    QMenuBar* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* fileMenu = bar->actions()[0]->menu();
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    ASSERT_EQ(fileMenu->actions().size(), 1);
    EXPECT_EQ(fileMenu->actions()[0]->shortcut(), QKeySequence("Ctrl+O"));
    // Mapped to the window, the button's y includes the offset of the client area; its own
    // geometry would say 10 whatever the menu bar's height.
    EXPECT_GE(go->mapTo(view, QPoint(0, 0)).y(), bar->height())
        << "controls sit below the menu bar";

    // The model changes, the widgets follow.
    form.ctl("pbGo").setCaption("Stop");
    form.ctl("pbGo").move(300, 300, 1500, 600);
    form.ctl("rbSome").setValue(1);
    form.ctl("lstItems").AddItem("four");
    form.ctl("chkBold").setVisible(false);
    EXPECT_EQ(go->text(), "Stop");
    EXPECT_EQ(go->geometry(), QRect(20, 20, 100, 40));
    EXPECT_FALSE(all->isChecked());
    EXPECT_TRUE(As<QRadioButton>(v.widget(form.ctl("rbSome")))->isChecked());
    EXPECT_EQ(list->count(), 4);
    EXPECT_FALSE(v.widget(form.ctl("chkBold"))->isVisible());

    // Controls made at run time get widgets too; removed ones lose them.
    Control& extra =
        form.add(Decl("pbExtra", ControlKind::CommandButton, "Extra", 0, 3600, 900, 300));
    QWidget* extraWidget = v.widget(extra);
    ASSERT_NE(As<QPushButton>(extraWidget), nullptr);
    EXPECT_TRUE(extraWidget->isVisible());
    // Removing the frame must not take its option buttons along: a Qt parent deletes its children,
    // so they have to move to the client widget before the group box goes.
    form.remove(form.ctl("Frame1"));
    EXPECT_EQ(v.widget(form.ctl("rbAll"))->parentWidget(), view->client())
        << "the option left its removed frame for the form";

    form.Unload();
    EXPECT_EQ(qt().views().view(form), nullptr);
    EXPECT_TRUE(errors.empty());
}

// A form's Height and Width are the whole window's, frame included; the
// client area is what the frame (and the menu bar) leaves.
TEST_F(FormViewTest, TheDeclaredSizeIsTheOuterSizeAndTheClientIsWhatTheFrameLeaves) {
    class Filled : public Form {
    public:
        Filled(Runtime& rt, const char* caption, bool menu)
            : Form(rt, "frmFilled", caption), menu_(menu) {}

    protected:
        void Declare() override {
            // 4500 by 3000 twips is 300 by 200 pixels outside; the list's 4440 by 2940 is 296 by
            // 196, which is that less 2 pixels on each side.
            move(1500, 1500, 4500, 3000);
            if (menu_)
                add(Decl("mnuFile", ControlKind::Menu, "&File"));
            // As high as the client area a 3000 twip window had on the old
            // platform: a 2 px frame all round here.
            add(Decl("lstAll", ControlKind::ListBox, "", 0, 0, 4440, 2940));
        }

    private:
        bool menu_;
    };
    struct Case {
        const char* name;
        const char* caption;
        bool menu;
    };
    for (const Case& c : {Case{"Framed", "Filled", false}, Case{"FramedWithAMenu", "Filled", true},
                          Case{"Frameless", "", false}}) {
        SCOPED_TRACE(c.name);
        Filled form(rt(), c.caption, c.menu);
        form.Show();
        QApplication::processEvents();
        qt::FormView* view = qt().views().view(form);
        ASSERT_NE(view, nullptr);
        // frameGeometry includes the window's frame and geometry leaves it out, so their
        // differences measure the frame that the platform really gave.
        QRect outer = view->frameGeometry(), inner = view->geometry();
        EXPECT_EQ(outer.size(), QSize(300, 200));
        int side = inner.left() - outer.left(), top = inner.top() - outer.top();
        EXPECT_EQ(side, c.caption[0] ? 2 : 0); // what the offscreen platform gives
        // The top and bottom margins are measured apart because a title bar can make them differ.
        // With 2 pixels all round this comes to 296 by 196. QRect's bottom is one less than top
        // plus height, but the difference of two bottoms cancels that.
        EXPECT_EQ(inner.size(),
                  QSize(300 - 2 * side, 200 - top - (outer.bottom() - inner.bottom())));
        int bar = c.menu ? view->menuBar().bar()->height() : 0;
        EXPECT_EQ(view->client()->geometry(), QRect(0, bar, inner.width(), inner.height() - bar));
        // The list was sized for a 2 pixel frame and no menu; a menu bar makes the client shorter
        // than the list, and without a frame the client is larger.
        if (!c.menu && c.caption[0]) {
            // Controls laid out for the old platform's client area fill it.
            QWidget* list = qt().views().widget(form.ctl("lstAll"));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->geometry(), QRect(QPoint(0, 0), view->client()->size()));
        }
        // Sizing the window to its real frame leaves the model as declared.
        EXPECT_EQ(form.width(), 4500);
        EXPECT_EQ(form.height(), 3000);
        form.Unload();
    }
}

TEST_F(FormViewTest, WhatTheUserDoesReachesTheHandlers) {
    SampleForm form(rt());
    form.Show();
    auto& v = qt().views();
    auto* go = As<QPushButton>(v.widget(form.ctl("pbGo")));
    QTest::mouseClick(go, Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    ASSERT_EQ(form.log.size(), 3u);
    EXPECT_EQ(form.log[0], "down 1 60,90") << "mouse positions are twips within the control";
    EXPECT_EQ(form.log[1], "up");
    EXPECT_EQ(form.log[2], "go");
    form.log.clear();

    auto* name = As<QLineEdit>(v.widget(form.ctl("txtName")));
    name->setFocus();
    // Keys go in one at a time, so R and e each log a change and the refused x logs none: two
    // entries, the last being change Re.
    QTest::keyClicks(name, "Rex");
    EXPECT_EQ(form.ctl("txtName").text(), "Re") << "the KeyPress handler swallowed the x";
    EXPECT_EQ(name->text(), "Re");
    EXPECT_EQ(form.ctl("txtName").selStart(), 2) << "the caret follows the typing";
    ASSERT_EQ(form.log.size(), 2u);
    EXPECT_EQ(form.log[1], "change Re");
    form.log.clear();

    // On the indicator, which is always part of the button.
    QTest::mouseClick(v.widget(form.ctl("chkBold")), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    QTest::mouseClick(v.widget(form.ctl("rbSome")), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    EXPECT_EQ(form.ctl("chkBold").value(), 1);
    EXPECT_EQ(form.ctl("rbSome").value(), 1);
    EXPECT_EQ(form.ctl("rbAll").value(), 0) << "the run time cleared the other option";
    EXPECT_FALSE(As<QRadioButton>(v.widget(form.ctl("rbAll")))->isChecked());

    auto* list = As<QListWidget>(v.widget(form.ctl("lstItems")));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself. Item 1 is the second, as list indexes start at 0.
    QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(form.ctl("lstItems").listIndex(), 1);
    auto* combo = As<QComboBox>(v.widget(form.ctl("cbKind")));
    emit combo->activated(1); // what choosing from the drop-down sends
    EXPECT_EQ(form.ctl("cbKind").text(), "beta");
    EXPECT_EQ(form.log, (std::vector<std::string>{"bold 1", "some", "item two", "kind beta"}));
    form.log.clear();

    QMenuBar* bar = v.view(form)->findChild<QMenuBar*>();
    bar->actions()[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(form.log, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormViewTest, TabLeavesAMultiLineBoxAndAMenuShortcutComesBeforeTheBoxsOwnKey) {
    SampleForm form(rt());
    form.Show();
    auto& v = qt().views();
    // Ctrl+O is the menu's, even with the caret in a text box.
    auto* memo = As<QPlainTextEdit>(v.widget(form.ctl("txtCode")));
    v.view(form)->activateWindow();
    memo->setFocus();
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(form.ctl("txtCode").text(), "ab") << "no tab character typed";
    EXPECT_FALSE(memo->hasFocus());
    EXPECT_NE(form.activeControl(), &form.ctl("txtCode"));
    memo->setFocus();
    // Qt sends ShortcutOverride to the focused widget before it looks for a shortcut; accepting it
    // claims the key as ordinary input. The box must therefore leave Ctrl+O unaccepted, or the
    // menu would not get it.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_O, Qt::ControlModifier);
    QApplication::sendEvent(memo, &override);
    EXPECT_FALSE(override.isAccepted()) << "the box leaves the key to the menu line";
    QKeyEvent plain(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(memo, &plain);
    EXPECT_TRUE(plain.isAccepted()) << "a key no menu line has stays the box's";
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormViewTest, ATextBoxShowsTheScrollBarsItIsGiven) {
    // Declares four text boxes under one name, a control array told apart by index, with the index
    // doubling as the scrollBars value.
    class Bars : public Form {
    public:
        explicit Bars(Runtime& rt) : Form(rt, "frmBars", "Bars") {}
        void Declare() override {
            move(0, 0, 6000, 4000);
            for (int bars = 0; bars < 4; ++bars) {
                ControlDecl d =
                    Decl("txtBars", ControlKind::TextBox, "", 120, 120 + bars * 900, 3000, 800);
                d.index = bars;
                d.multiLine = true;
                d.scrollBars = bars;
                add(d);
            }
        }
    } form(rt());
    form.Show();
    // Indexed by the scrollBars value: 0 leaves the bars to Qt, 1 is horizontal, 2 vertical, 3
    // both. Lines wrap just for 2, since a box that can scroll sideways has no need to wrap.
    const struct {
        Qt::ScrollBarPolicy horizontal, vertical;
        QPlainTextEdit::LineWrapMode wrap;
    } want[] = {
        {Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded, QPlainTextEdit::NoWrap},
        {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff, QPlainTextEdit::NoWrap},
        {Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn, QPlainTextEdit::WidgetWidth},
        {Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOn, QPlainTextEdit::NoWrap},
    };
    for (int bars = 0; bars < 4; ++bars) {
        SCOPED_TRACE(bars);
        auto* edit = As<QPlainTextEdit>(qt().views().widget(form.ctl("txtBars", bars)));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->horizontalScrollBarPolicy(), want[bars].horizontal);
        EXPECT_EQ(edit->verticalScrollBarPolicy(), want[bars].vertical);
        EXPECT_EQ(edit->lineWrapMode(), want[bars].wrap);
    }
}

// The model holds CR LF in Windows-1252 bytes while the widget holds one break character in
// Unicode, so an offset in the model is one higher for each line break before it.
TEST_F(FormViewTest, MultiLineSelectionStaysInStepBothWays) {
    SampleForm form(rt());
    form.Show();
    Control& code = form.ctl("txtCode");
    auto* edit = As<QPlainTextEdit>(qt().views().widget(code));
    ASSERT_NE(edit, nullptr);

    // CR LF is one line break on screen; the selection maps across it.
    code.setText("Dim a\r\nDim b\r\n");
    // In the model Dim b starts after 5 characters plus CR LF, which is 7; in the widget it starts
    // at 6.
    code.setSelection(7, 5); // "Dim b"
    EXPECT_EQ(edit->toPlainText(), "Dim a\nDim b\n");
    EXPECT_EQ(edit->textCursor().selectedText(), "Dim b");

    // The user selects "a" through the line break and "Dim".
    QTextCursor cur = edit->textCursor();
    // Widget positions 4 to 9 span a, one break and Dim, 5 characters. The model's start stays 4
    // and its end becomes 10, so the length is 6.
    cur.setPosition(4);
    cur.setPosition(9, QTextCursor::KeepAnchor);
    edit->setTextCursor(cur);
    EXPECT_EQ(code.selStart(), 4);
    EXPECT_EQ(code.selLength(), 6);
    EXPECT_EQ(code.selText(), "a\r\nDim");

    // The user types over it: the model gets CR LF text and the caret.
    edit->setFocus();
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
    EXPECT_EQ(code.text(), "Dim \xE9 b\r\n");
    EXPECT_EQ(code.selStart(), 5);
    EXPECT_EQ(code.selLength(), 0);
    // Return adds one character on screen but CR LF in the model, so the model's caret goes from 5
    // to 7.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(code.text(), "Dim \xE9\r\n b\r\n");
    EXPECT_EQ(code.selStart(), 7);

    // The program replaces the selection, as a paste does.
    code.setSelection(0, 3);
    code.setSelText("ReDim");
    // The expected text is converted first because QString reads a plain char literal as UTF-8, in
    // which a lone E9 byte is invalid.
    EXPECT_EQ(edit->toPlainText(), qt::FromWindows1252("ReDim \xE9\n b\n"));
    EXPECT_EQ(edit->textCursor().position(), 5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormViewTest, UserMovingAndClosingWindowsUpdatesTheModel) {
    // Refuses the first unload and records the mode of each request, so the test can see the close
    // box first fail and then succeed.
    class Guarded : public Form {
    public:
        explicit Guarded(Runtime& rt) : Form(rt, "frmGuarded", "Guarded") {}
        int refusals = 1;
        std::vector<int> modes;
        int activations = 0;

    protected:
        void OnActivate() override { ++activations; }
        void OnQueryUnload(bool& cancel, UnloadMode mode) override {
            modes.push_back(static_cast<int>(mode));
            if (refusals > 0) {
                --refusals;
                cancel = true;
            }
        }
    };
    Guarded form(rt());
    SampleForm other(rt());
    form.Show();
    other.Show();
    qt::FormView* view = qt().views().view(form);
    ASSERT_NE(view, nullptr);
    view->move(200, 120);
    EXPECT_EQ(form.left(), 3000);
    EXPECT_EQ(form.top(), 1800);
    // The user's size is the client's; the form's is the whole window's.
    view->resize(300, 200);
    QSize outer = view->frameGeometry().size();
    EXPECT_GT(outer.width(), 300);
    EXPECT_EQ(form.width(), outer.width() * 15);
    EXPECT_EQ(form.height(), outer.height() * 15);
    EXPECT_EQ(rt().desktop().GetWindowRect(form.hwnd()).right, 200 + outer.width());

    // Activation by the user: the form comes to the front of the model too.
    EXPECT_EQ(rt().desktop().active(), &other);
    // Taken as a baseline, since showing the form may already have activated it; the check is for
    // exactly one more.
    int before = form.activations;
    // The window system can deliver activation later as an event, so the test waits for the model
    // to catch up instead of checking at once.
    view->activateWindow();
    ASSERT_TRUE(waitFor([&] { return rt().desktop().active() == &form; }));
    EXPECT_EQ(rt().desktop().GetWindow(0, GW_HWNDFIRST), form.hwnd());
    EXPECT_EQ(form.activations, before + 1);

    view->close(); // the close box: QueryUnload refuses once
    EXPECT_TRUE(form.loaded());
    EXPECT_TRUE(view->isVisible());
    view->close();
    EXPECT_FALSE(form.loaded());
    // Both requests carry mode 0, the one that closing the window itself gives; the refused one is
    // recorded too.
    EXPECT_EQ(form.modes, (std::vector<int>{0, 0}));
    EXPECT_EQ(qt().views().view(form), nullptr);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace tk
