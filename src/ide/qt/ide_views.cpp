/*
 * Registers with the Qt views the hooks that give the IDE's windows their own look. A content
 * factory supplies the drawing surface of designers, a font rule sets the fonts of the code and
 * Debug windows, and three stylers adjust widgets once they exist. Each hook tests the form and
 * control first and leaves others alone.
 */
#include "ide/qt/ide_views.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ide/ide.h"
#include "ide/ide_windows.h"
#include "ide/qt/designer_view.h"
#include "ide/qt/toolbox_pictures.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_views.h"

namespace tk::ide::qt {

void InstallIdeViews(tk::qt::QtViews& views) {
    views.addContentFactory([&views](Form& form, QWidget* client) -> QWidget* {
        auto* designer = dynamic_cast<DesignerWindow*>(&form);
        // The client widget is the view's Qt parent and so deletes it.
        return designer ? new DesignerView(views, *designer, client) : nullptr;
    });
    views.addFontRule([](const Control& c) -> std::optional<QFont> {
        const std::string& cls = c.form().className();
        if (cls == "VBCodeWin" && c.name() == "txtCode")
            return tk::qt::ToQFont(c.font()); // as Tools > Options chose
        if (cls == "OEBDebug" && c.name() == "txtDebug")
            return tk::qt::MonospaceFont(10);
        return std::nullopt;
    });
    views.addControlStyler([](const Control& c, QWidget* w) {
        auto* code = dynamic_cast<const CodeWindow*>(&c.form());
        auto* edit = qobject_cast<QPlainTextEdit*>(w);
        if (!code || !edit || c.name() != "txtCode")
            return;
        // The tab width is counted in spaces: 4 with a space 8 pixels wide gives stops every 32
        // pixels.
        qreal tab = code->ide().settings().tabWidth *
                    QFontMetricsF(edit->font()).horizontalAdvance(QLatin1Char(' '));
        if (edit->tabStopDistance() != tab)
            edit->setTabStopDistance(tab);
    });
    views.addControlStyler([](const Control& c, QWidget* w) {
        // The code window's undo is the IDE's own (it also takes back what
        // an add-in pasted), not the widget's.
        if (c.form().className() == "VBCodeWin" && c.name() == "txtCode")
            if (auto* edit = qobject_cast<QPlainTextEdit*>(w); edit && edit->isUndoRedoEnabled()) {
                // The enabled test above makes this a one-time step for each editor.
                edit->setUndoRedoEnabled(false);
                edit->setTabChangesFocus(false); // the code editor takes Tab as a character
            }
    });
    views.addControlStyler([](const Control& c, QWidget* w) {
        // The toolbox and the main window's toolbar show pictures.
        const std::string& cls = c.form().className();
        if ((cls != "ToolsPalette" && cls != "wndclass_desked_gsk") ||
            c.kind() != ControlKind::CommandButton)
            return;
        auto* button = qobject_cast<QPushButton*>(w);
        if (!button)
            return;
        // The picture leaves 6 pixels of the shorter side free but is at least 8: a 30 by 24
        // button gets 18.
        int side = std::max(8, std::min(button->width(), button->height()) - 6);
        QPixmap picture = ToolPicture(c.tag(), QSize(side, side));
        // The caption is removed only once there is a picture, so a tool without one keeps its
        // text.
        if (picture.isNull())
            return;
        button->setText(QString());
        button->setIconSize(QSize(side, side));
        button->setIcon(QIcon(picture));
        button->setToolTip(QString::fromStdString(c.tag()));
    });
}

} // namespace tk::ide::qt
