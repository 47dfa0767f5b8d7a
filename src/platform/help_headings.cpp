#include "platform/help_headings.h"

#include "text/strings.h"

namespace tk {

std::vector<HelpHeading> HelpHeadings(const std::string& text) {
    std::vector<HelpHeading> out;
    bool fenced = false;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (StartsWith(line, "```")) {
            fenced = !fenced;
            continue;
        }
        if (fenced)
            continue;
        std::size_t level = 0;
        while (level < line.size() && line[level] == '#')
            ++level;
        if (level == 0 || level > 6 || level >= line.size() || line[level] != ' ')
            continue;
        std::string title = Trim(line.substr(level));
        while (!title.empty() && title.back() == '#')
            title.pop_back();
        out.push_back({static_cast<int>(level), Trim(title)});
    }
    return out;
}

} // namespace tk
