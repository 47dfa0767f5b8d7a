/*
 * Turns RTF footnote lines into combo box entries and reads the number back out of an entry.
 * ReadHelpTopics pairs a title line with the line right after it and joins the two with a comma
 * and a blank; HelpContextIdOf relies on that spacing to find the number. A change to the
 * separator or the five-character width has to be made in both.
 */
#include "help/help_topics.h"

#include <cctype>

namespace tk {

namespace {

bool StartsNoCase(std::string_view line, std::string_view prefix) {
    if (line.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The pieces are views into text, which must outlive them. Empty lines are kept, so a blank line
// after a title counts as its next line and the topic gets no number.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        // Steps over CR LF as one line end; a lone CR or LF takes one step.
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Written in upper case, though StartsNoCase folds both sides. This keyword has 11 characters,
// which is why the title is cut from 12.
constexpr std::string_view kTitle = "${\\FOOTNOTE";
constexpr std::string_view kIndex = "+{\\FOOTNOTE INDEX:";

} // namespace

std::vector<std::string> ReadHelpTopics(std::string_view text) {
    std::vector<std::string> entries;
    std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        if (!StartsNoCase(line, kTitle))
            continue;
        // The title follows the keyword and one separating character.
        std::string_view title = line.size() > 12 ? line.substr(12) : std::string_view();
        // Without a closing brace the title runs to the end of the line.
        title = title.substr(0, title.find('}'));
        std::string entry(title);
        if (i + 1 < lines.size()) {
            std::string_view next = lines[++i]; // consumed either way
            if (StartsNoCase(next, kIndex))
                entry += ", " + std::string(next.substr(kIndex.size(), 5));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<int> HelpContextIdOf(std::string_view entry) {
    std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    // Skips the comma and the blank: in "Topic, 42" the comma is at 5 and the field starts at 7.
    // The min covers text that ends at the comma, where substr would otherwise throw.
    std::string_view field = entry.substr(std::min(entry.size(), comma + 2), 5);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    if (field.empty())
        return std::nullopt;
    int value = 0;
    for (char c : field) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Five digits make at most 99999, so value cannot overflow before this check; 32767 is the
    // largest Basic Integer.
    if (value > 32767)
        return std::nullopt;
    return value;
}

} // namespace tk
