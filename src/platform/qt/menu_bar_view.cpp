/*
 * Builds a form's menu bar out of its menu controls and turns the user's choices back into clicks
 * on them. update compares the present structure with the one last built and rebuilds only on a
 * difference; sync then copies caption, state and shortcut from a control to its action. The map
 * from control to action, filled by rebuild, is what sync and hasShortcut work from. The signal
 * handlers run through the owner's views and do nothing once detach was called.
 */
#include "platform/qt/menu_bar_view.h"

#include <QMenu>
#include <QMenuBar>

#include <set>

#include "platform/form.h"
#include "platform/keys.h"
#include "platform/qt/form_view.h"
#include "platform/qt/qt_views.h"
#include "platform/qt/windows1252.h"

namespace tk::qt {

namespace {

// Gives 0 for a key without a counterpart. The function keys are mapped by offset, F5 being Key_F1
// + 4, so F1 to F16 must stay consecutive in NamedKey.
int QtKeyFor(NamedKey k) {
    switch (k) {
    case NamedKey::Enter:
        return Qt::Key_Return;
    case NamedKey::Tab:
        return Qt::Key_Tab;
    case NamedKey::Escape:
        return Qt::Key_Escape;
    case NamedKey::Backspace:
        return Qt::Key_Backspace;
    case NamedKey::Delete:
        return Qt::Key_Delete;
    case NamedKey::Insert:
        return Qt::Key_Insert;
    case NamedKey::Home:
        return Qt::Key_Home;
    case NamedKey::End:
        return Qt::Key_End;
    case NamedKey::PageUp:
        return Qt::Key_PageUp;
    case NamedKey::PageDown:
        return Qt::Key_PageDown;
    case NamedKey::Up:
        return Qt::Key_Up;
    case NamedKey::Down:
        return Qt::Key_Down;
    case NamedKey::Left:
        return Qt::Key_Left;
    case NamedKey::Right:
        return Qt::Key_Right;
    case NamedKey::Break:
        return Qt::Key_Pause;
    case NamedKey::Help:
        return Qt::Key_Help;
    case NamedKey::None:
        return 0;
    default:
        break;
    }
    if (k >= NamedKey::F1 && k <= NamedKey::F16)
        return Qt::Key_F1 + (static_cast<int>(k) - static_cast<int>(NamedKey::F1));
    return 0;
}

} // namespace

QKeySequence ShortcutSequence(const std::string& shortcut) {
    if (shortcut.empty())
        return {};
    std::vector<KeyStroke> strokes;
    // Text that does not parse counts as no shortcut, so the exception cannot stop the syncing of
    // the menu. The same goes for several strokes, since a line answers a single key.
    try {
        strokes = ParseKeys(shortcut);
    } catch (const std::exception&) {
        return {};
    }
    if (strokes.size() != 1)
        return {};
    const KeyStroke& s = strokes[0];
    // Qt's letter keys have the codes of the capitals: "^c" must become Ctrl with 0x43, not 0x63.
    int key =
        s.named != NamedKey::None
            ? QtKeyFor(s.named)
            : QChar(Windows1252ToUnicode(static_cast<unsigned char>(s.ch))).toUpper().unicode();
    if (key == 0)
        return {};
    Qt::KeyboardModifiers mods;
    if (s.has(keymod::Ctrl))
        mods |= Qt::ControlModifier;
    if (s.has(keymod::Shift))
        mods |= Qt::ShiftModifier;
    if (s.has(keymod::Alt))
        mods |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
}

MenuBarView::MenuBarView(FormView& owner, QWidget* parent)
    : owner_(owner), bar_(new QMenuBar(parent)) {
    // Keeps the bar inside the window even where the platform has a menu bar of its own outside
    // it.
    bar_->setNativeMenuBar(false);
    bar_->setObjectName("menuBar");
}

MenuBarView::~MenuBarView() = default;

std::vector<MenuBarView::Shape> MenuBarView::shape() const {
    std::vector<Shape> s;
    for (const auto& c : owner_.form().controls())
        if (c->kind() == ControlKind::Menu)
            s.push_back({c.get(), c->name(), c->index(), c->container()});
    return s;
}

void MenuBarView::update() {
    // The shape holds no captions, states or shortcuts, so a change of those alone does not cause
    // a rebuild.
    if (shape() == built_)
        return; // each change of a line comes on its own
    rebuild();
    // Fresh actions have no text or state yet, so all of them are filled in.
    for (const auto& [control, action] : actions_)
        sync(*control);
}

QAction* MenuBarView::action(const Control& menu) const {
    auto it = actions_.find(&menu);
    return it == actions_.end() ? nullptr : it->second;
}

void MenuBarView::rebuild() {
    bar_->clear();
    // Clearing the bar takes away its actions but not the menus, which are its children; submenus
    // go with the menu that holds them. Deleting later keeps a menu alive if the rebuild was
    // reached from one of its own signals.
    for (QMenu* m : bar_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        m->deleteLater();
    actions_.clear();
    built_ = shape();
    // Collected first, because a control must become a QMenu or a plain action before its lines
    // are met. With File, Open in File, Recent in File and one line in Recent, the set is File and
    // Recent: both become menus, the others plain actions.
    std::set<const Control*> parents;
    for (const Shape& s : built_)
        if (s.container && s.container->kind() == ControlKind::Menu)
            parents.insert(s.container);
    std::map<const Control*, QMenu*> menus;
    // A container must come before its lines in the form's order, as a line is added to a QMenu
    // that already exists.
    for (const Shape& s : built_) {
        Control* c = const_cast<Control*>(s.control);
        QMenu* into = nullptr;
        if (s.container && s.container->kind() == ControlKind::Menu) {
            auto it = menus.find(s.container);
            if (it == menus.end())
                continue; // its parent is not a menu with lines
            into = it->second;
        }
        QAction* action = nullptr;
        if (parents.count(c)) {
            QMenu* menu = into ? into->addMenu(QString()) : bar_->addMenu(QString());
            menu->setObjectName(QString::fromStdString(c->displayName()));
            menus[c] = menu;
            action = menu->menuAction();
            // The flag is tested when the signal arrives, not when it is connected: after detach
            // the control must not be touched.
            QObject::connect(menu, &QMenu::aboutToShow, bar_, [this, c] {
                if (!detached_)
                    owner_.views().run([c] { c->form().Fire(*c, Event::Click); });
            });
        } else {
            action = into ? into->addAction(QString()) : bar_->addAction(QString());
            QObject::connect(action, &QAction::triggered, bar_, [this, c] {
                if (!detached_)
                    owner_.views().run([c] { c->form().UserClick(*c); });
            });
        }
        action->setObjectName(QString::fromStdString(c->displayName()));
        actions_[c] = action;
    }
}

bool MenuBarView::hasShortcut(const QKeySequence& key) const {
    // Titles of submenus are passed over, and so are lines without a shortcut, which an empty key
    // would otherwise match.
    for (const auto& [control, a] : actions_)
        if (a->isEnabled() && !a->menu() && !a->shortcut().isEmpty() && a->shortcut() == key)
            return true;
    return false;
}

void MenuBarView::sync(const Control& c) {
    QAction* a = action(c);
    // A control has no action until a rebuild has taken it in; that rebuild is followed by a sync
    // of its own.
    if (!a)
        return;
    bool separator = c.caption() == "-";
    a->setSeparator(separator);
    if (!separator)
        a->setText(FromWindows1252(c.caption()));
    a->setEnabled(c.enabled());
    a->setVisible(c.visible());
    if (!a->menu()) {
        // Checkable only while checked, so that Qt does not put a mark on an unchecked line when
        // it is chosen; the control decides that.
        a->setCheckable(c.checked());
        a->setChecked(c.checked());
        QKeySequence seq = ShortcutSequence(c.shortcut());
        if (a->shortcut() != seq)
            a->setShortcut(seq);
        a->setShortcutContext(Qt::WindowShortcut);
    }
}

} // namespace tk::qt
