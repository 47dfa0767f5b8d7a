/*
 * Keeps the tree behind the Add-Ins menu and runs the handlers of a chosen line. Add-ins grow the
 * tree through MenuItems, which reports each addition or removal to the shared MenuRoot, whose
 * callback lets the main window follow. The root also numbers the connections of all lines, and it
 * finds a line by captions or prints the tree as text.
 */
#include "ide/addin_menu.h"

#include <algorithm>

#include "text/basic_error.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk::ide {

// Ids come from the root and only count up, so they differ between lines, and the map's key order
// is the order of connection.
std::int32_t MenuLine::ConnectEvents(host::ClickHandler& handler) {
    std::int32_t id = root_.nextConnection();
    handlers_[id] = &handler;
    return id;
}

void MenuLine::DisconnectEvents(std::int32_t connection) {
    if (handlers_.erase(connection) == 0)
        Raise(err::InvalidProcedureCall, "No such connection");
}

void MenuLine::Choose() {
    // Copy first: a handler may disconnect lines while it runs.
    std::vector<host::ClickHandler*> handlers;
    for (auto& [id, h] : handlers_)
        handlers.push_back(h);
    for (auto* h : handlers)
        h->AfterClick();
}

MenuLine& MenuItems::AddMenuLine(const std::string& caption) {
    Entry e;
    e.line = std::make_unique<MenuLine>(root_, caption);
    // The line lives on the heap, so this reference stays good when entries_ grows and moves its
    // entries.
    MenuLine& line = *e.line;
    entries_.push_back(std::move(e));
    root_.changed();
    return line;
}

host::SubMenu& MenuItems::AddSubMenu(const std::string& caption) {
    Entry e;
    e.submenu = std::make_unique<SubMenu>(root_, caption);
    SubMenu& sub = *e.submenu;
    entries_.push_back(std::move(e));
    root_.changed();
    return sub;
}

// Finds the entry by address, not caption. Erasing it destroys the submenu with everything in it,
// so the caller's reference is dead afterwards.
void MenuItems::Remove(host::SubMenu& submenu) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.submenu.get() == &submenu; });
    if (it == entries_.end())
        Raise(err::InvalidProcedureCall, "No such submenu");
    entries_.erase(it);
    root_.changed();
}

namespace {

std::string Plain(const std::string& caption) {
    return RTrim(ReplaceAll(caption, "&", ""));
}

// "&Tidy " matches "Tidy", since both reduce to "Tidy"; case still counts.
bool Same(const std::string& caption, const std::string& wanted) {
    return caption == wanted || Plain(caption) == Plain(wanted);
}

void Dump(const MenuItems& items, int depth, std::string& out) {
    for (const auto& e : items.entries()) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        if (e.line) {
            out += "\"" + e.line->caption() + "\"\n";
        } else {
            out += "[" + e.submenu->caption() + "]\n";
            Dump(e.submenu->items(), depth + 1, out);
        }
    }
}

} // namespace

// Looks only at lines directly inside top-level submenus. When two submenus share a caption, the
// search goes on into the second if the first lacks the line.
MenuLine* MenuRoot::find(const std::string& submenu, const std::string& line) const {
    for (const auto& e : items_.entries()) {
        if (!e.submenu || !Same(e.submenu->caption(), submenu))
            continue;
        for (const auto& l : e.submenu->items().entries())
            if (l.line && Same(l.line->caption(), line))
                return l.line.get();
    }
    return nullptr;
}

std::string MenuRoot::dump() const {
    std::string out;
    Dump(items_, 0, out);
    return out;
}

} // namespace tk::ide
