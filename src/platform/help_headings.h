#pragma once
// A help file is Markdown text (ASCII or Windows-1252); its headings are
// its pages.

#include <string>
#include <vector>

namespace tk {

struct HelpHeading {
    int level = 1;
    std::string title;
};
// The headings of a help text ("#" to "######" at a line's start), in order;
// lines inside fenced code blocks are not headings.
std::vector<HelpHeading> HelpHeadings(const std::string& text);

} // namespace tk
