#pragma once
// Every menu line and toolbar button of the add-in, one row each: adding a
// command is adding its row here (and its flow in its feature's folder).

#include <array>
#include <span>

#include "addin/command_row.h"

namespace tk {

// Indexed by CommandPlace, for the four submenus.
inline constexpr std::array<const char*, kSubMenuCount> kSubMenuCaptions = {
    "Tinkerly &Desktop", "Tinkerly &CodeGen", "Tinkerly &Utilities", "Tinkerly A&ppearance"};

// The rows in menu order, submenu by submenu, then the toolbar's buttons
// from left to right.
std::span<const CommandRow> CommandTable();

} // namespace tk
