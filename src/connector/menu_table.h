#pragma once
// The add-in's menu tree as data: four submenus and their 36 lines in menu
// order. The line number indexes the connector's arrays; it is not the
// position in the menu.

#include <array>

namespace tk {

inline constexpr int kMenuLineCount = 36;
inline constexpr int kSubMenuCount = 4;

inline constexpr std::array<const char*, kSubMenuCount> kSubMenuCaptions = {
    "Tinkerly &Desktop", "Tinkerly &CodeGen", "Tinkerly &Utilities", "Tinkerly A&ppearance"};

struct MenuLineSpec {
    int submenu; // index into kSubMenuCaptions
    int line;    // line number 0..35
    const char* caption;
};

inline constexpr std::array<MenuLineSpec, kMenuLineCount> kMenuLines = {{
    {0, 0, "&Comment"},
    {0, 1, "&Uncomment"},
    {0, 2, "&Indent"},
    {0, 3, "Conca&tenate"},
    {0, 4, "Clear Clip&Board"},
    {0, 13, "&Refresh Project"},
    {0, 35, "Close All &Windows"},
    {0, 16, "Ca&scade"},
    {0, 15, "Tile &Vertical"},
    {0, 14, "Tile &Horizontal"},
    {0, 32, "Hot &Buttons"},
    {0, 12, "&About Tinkerly"},
    {0, 18, "&Help"},
    {1, 5, "&MsgBox"},
    {1, 6, "I&nputBox"},
    {1, 7, "Common&Dialog"},
    {2, 31, "Copy &Controls"},
    {2, 33, "&Delete Controls"},
    {2, 34, "Delete Code Onl&y"},
    {2, 8, "Clone &Form"},
    {2, 9, "Code Finde&r"},
    {2, 11, "&External Editor"},
    {2, 10, "Icon Cli&pper"},
    {2, 17, "Set &Help ID"},
    {2, 19, "&Select Help Topic"},
    {3, 20, "Align &Left  "},
    {3, 21, "Align &Right"},
    {3, 22, "Align &Top"},
    {3, 23, "Align &Bottom"},
    {3, 24, "Size &Width"},
    {3, 25, "Size &Height"},
    {3, 26, "Size &Both"},
    {3, 29, "&Vertical Space"},
    {3, 30, "Hori&zontal Space"},
    {3, 28, "Appear 3&D"},
    {3, 27, "Font &Regular"},
}};

// Line 12 is answered by the connector itself.
inline constexpr int kAboutLine = 12;

} // namespace tk
