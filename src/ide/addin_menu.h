#pragma once
// The IDE's Add-Ins menu as the add-ins see it: submenus holding lines, each
// line with its connected click handlers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace tk::ide {

class MenuRoot;

class MenuLine : public host::MenuLine {
public:
    MenuLine(MenuRoot& root, std::string caption) : root_(root), caption_(std::move(caption)) {}
    const std::string& caption() const { return caption_; }
    std::int32_t ConnectEvents(host::ClickHandler& handler) override;
    void DisconnectEvents(std::int32_t connection) override;
    // Calls every connected handler, in connection order.
    void Choose();
    int connections() const { return static_cast<int>(handlers_.size()); }

private:
    MenuRoot& root_;
    std::string caption_;
    std::map<std::int32_t, host::ClickHandler*> handlers_;
};

class SubMenu;

// An ordered list of lines and submenus.
class MenuItems : public host::MenuItems {
public:
    explicit MenuItems(MenuRoot& root) : root_(root) {}
    MenuLine& AddMenuLine(const std::string& caption) override;
    host::SubMenu& AddSubMenu(const std::string& caption) override;
    void Remove(host::SubMenu& submenu) override;

    struct Entry {
        std::unique_ptr<MenuLine> line; // one of the two is set
        std::unique_ptr<SubMenu> submenu;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    MenuRoot& root_;
    std::vector<Entry> entries_;
};

class SubMenu : public host::SubMenu {
public:
    SubMenu(MenuRoot& root, std::string caption) : caption_(std::move(caption)), items_(root) {}
    const std::string& caption() const { return caption_; }
    MenuItems& Items() override { return items_; }
    const MenuItems& items() const { return items_; }

private:
    std::string caption_;
    MenuItems items_;
};

// The root: the Add-Ins menu itself.
class MenuRoot : public host::SubMenu {
public:
    MenuRoot() : items_(*this) {}
    MenuItems& Items() override { return items_; }
    const MenuItems& items() const { return items_; }

    std::int32_t nextConnection() { return nextConnection_++; }
    // Called whenever the tree changes, so the main window can follow.
    void setOnChange(std::function<void()> f) { onChange_ = std::move(f); }
    void changed() {
        if (onChange_)
            onChange_();
    }

    // Finds a line by submenu caption and line caption (exact, or with the
    // access-key ampersands left out and trailing blanks ignored).
    MenuLine* find(const std::string& submenu, const std::string& line) const;
    // The tree, one line per entry, submenus indented.
    std::string dump() const;

private:
    MenuItems items_;
    std::int32_t nextConnection_ = 1;
    std::function<void()> onChange_;
};

} // namespace tk::ide
