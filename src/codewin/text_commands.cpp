#include "codewin/text_commands.h"

#include "codewin/indent_rules.h"
#include "text/strings.h"
#include "text/text.h"

#include <cstdint>

namespace tk {

namespace {

// Calls `each(line, endsInCrLf)` for every line in order, with the lines
// cut as CountLines and GetLine cut them; only the last line can lack its
// CR LF. The lines are views into the text: a selection of a whole module
// is not copied line by line.
template <typename Each> void ForEachLine(std::string_view text, Each each) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(CrLf, pos);
        if (end == std::string_view::npos) {
            each(text.substr(pos), false);
            return;
        }
        each(text.substr(pos, end - pos), true);
        pos = end + CrLf.size();
    }
}

std::size_t LeadingBlanks(std::string_view s) {
    std::size_t n = s.find_first_not_of(' ');
    return n == std::string_view::npos ? s.size() : n;
}

void AppendIndent(std::string& out, std::int64_t level) {
    if (level > 0)
        out.append(static_cast<std::size_t>(level), ' ');
}

} // namespace

std::string CommentText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    ForEachLine(text, [&](std::string_view line, bool ended) {
        if (ended && line.empty()) {
            out.append(CrLf);
            return;
        }
        // The whole piece is trimmed, line end included: blanks before a
        // CR LF stay, and only a last line without one loses its trailing
        // blanks.
        std::size_t lead = LeadingBlanks(line);
        out.append(lead, ' ');
        out.push_back('\'');
        if (ended) {
            out.append(line.substr(lead));
            out.append(CrLf);
        } else {
            out.append(TrimView(line));
        }
    });
    return out;
}

std::string UncommentText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachLine(text, [&](std::string_view line, bool ended) {
        std::size_t apostrophe = line.find('\'');
        if (apostrophe == std::string_view::npos) {
            out.append(line);
        } else {
            out.append(line.substr(0, apostrophe));
            out.append(line.substr(apostrophe + 1));
        }
        if (ended)
            out.append(CrLf);
    });
    return out;
}

std::string IndentText(std::string_view text, int width) {
    std::string_view unindented = text.substr(LeadingBlanks(text));
    bool procedure = StartsWith(unindented, "Sub ") || StartsWith(unindented, "Func");

    IndentLevels levels;
    levels.current = procedure ? 0 : width;
    levels.next = width;

    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    // A last line without CR LF is taken as if it had one, so every line
    // written ends in CR LF.
    std::string line; // reused, so a line costs no allocation of its own
    ForEachLine(text, [&](std::string_view raw, bool) {
        line.assign(raw.substr(0, raw.find_last_not_of(' ') + 1));
        if (line.empty()) {
            out.append(CrLf);
            return;
        }
        bool firstColumnComment = line.front() == '\'';
        std::erase(line, '\t');
        line.erase(0, LeadingBlanks(line));

        if (firstColumnComment) {
            // A comment in the first column keeps the level where it is.
            AppendIndent(out, levels.current);
            out.append(line);
            out.append(CrLf);
            return;
        }
        if (IsLabelLine(line)) {
            levels.next = levels.current;
            levels.current = 0;
        }
        ApplyKeywordRules(line, levels, width);
        AppendIndent(out, levels.current);
        out.append(line);
        out.append(CrLf);
        levels.current = levels.next;
    });
    return out;
}

std::string ConcatenateText(std::string_view previous, std::string_view captured) {
    std::string out;
    out.reserve(previous.size() + captured.size());
    out.append(previous);
    out.append(captured);
    return out;
}

} // namespace tk
