// Texts shown in the code page the run time chose: captions and text
// boxes read right in each page, the bytes come back unchanged from the
// screen (undecodable ones included), and positions count characters.

#include <QLabel>
#include <QPlainTextEdit>

#include "platform/code_pages.h"
#include "platform/form.h"
#include "platform/qt/code_page_text.h"
#include "platform/qt/windows1252.h"
#include "qt_fixture.h"

namespace tk {
namespace {

class CodePageTest : public testing::QtTest {
protected:
    ~CodePageTest() override { rt().setCodePage(1252); }
};

const struct {
    int page;
    std::string bytes;
    QString shown;
} kWords[] = {
    {1252, "caf\xE9", QString::fromUtf8("café")},
    {1250,
     "\xA3\xF3"
     "d\x9F",
     QString::fromUtf8("Łódź")},
    {1251, "\xC4\xE0", QString::fromUtf8("Да")},
    {932, "\x93\xFA\x96{", QString::fromUtf8("日本")},
    {936, "\xD6\xD0\xCE\xC4", QString::fromUtf8("中文")},
    {950, "\xA4\xA4\xA4\xE5", QString::fromUtf8("中文")},
    {949, "\xC7\xD1\xB1\xB9", QString::fromUtf8("한국")},
};

TEST_F(CodePageTest, EveryPageShowsItsWordsAndGivesEveryByteBack) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    all += "\x81\x20\xFF\xFF\x81"; // a lead byte before a blank, and at the end
    for (const auto& w : kWords) {
        SCOPED_TRACE(w.page);
        const qt::CodePageText& page = qt::CodePageText::Of(w.page);
        EXPECT_EQ(page.ToQt(w.bytes), w.shown);
        EXPECT_EQ(page.FromQt(w.shown), w.bytes);
        EXPECT_EQ(page.FromQt(page.ToQt(all)), all) << "showing a text never changes its bytes";
    }
}

class Captioned : public Form {
public:
    explicit Captioned(Runtime& rt) : Form(rt, "frmWords", "Words") {}
    void Declare() override {
        move(0, 0, 4000, 3000);
        add(Decl("lblWord", ControlKind::Label, "\xD6\xD0\xCE\xC4", 120, 120, 2000, 255));
        ControlDecl memo =
            Decl("txtWords", ControlKind::TextBox, "\xD6\xD0\r\n\xCE\xC4", 120, 600, 3000, 1500);
        memo.multiLine = true;
        add(memo);
    }
};

TEST_F(CodePageTest, TheChosenPageReachesTheWindowsAndPositionsCountCharacters) {
    Captioned form(rt());
    form.Show();
    auto* label = qobject_cast<QLabel*>(qt().views().widget(form.ctl("lblWord")));
    auto* memo = qobject_cast<QPlainTextEdit*>(qt().views().widget(form.ctl("txtWords")));
    ASSERT_TRUE(label && memo);
    EXPECT_NE(label->text(), QString::fromUtf8("中文")) << "Windows-1252 at first";
    rt().setCodePage(936);
    EXPECT_EQ(label->text(), QString::fromUtf8("中文"));
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("中\n文"));
    // The second character in the box is byte 4 in the text (after CR LF).
    form.ctl("txtWords").setSelection(4, 2);
    EXPECT_EQ(memo->textCursor().selectedText(), QString::fromUtf8("文"));
    EXPECT_EQ(qt::TextPosFromEditorPos(form.ctl("txtWords").text(), 1), 2);
    EXPECT_EQ(qt::EditorPosFromTextPos(form.ctl("txtWords").text(), 1), 0)
        << "inside a character stands before it";
    EXPECT_EQ(form.ctl("txtWords").text(), "\xD6\xD0\r\n\xCE\xC4") << "the bytes stay";
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace tk
