#include "codewin/text_commands.h"

#include "codewin/indenter.h"
#include "text/strings.h"
#include "text/text.h"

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
    Indenter indenter(width);
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 2);
    // A last line without CR LF is taken as if it had one, so every line
    // written ends in CR LF.
    ForEachLine(text, [&](std::string_view raw, bool) {
        Indenter::Line line = indenter.Next(raw);
        out.append(static_cast<std::size_t>(line.indent), ' ');
        out.append(line.text);
        out.append(CrLf);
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
