#include "codewin/text_commands.h"

#include "codewin/indenter.h"

#include <algorithm>
#include <cstring>

#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// Calls `each(line, endsInCrLf)` for every line in order, with the lines
// cut as CountLines and GetLine cut them; only the last line can lack its
// CR LF. The lines are views into the text: a selection of a whole module
// is not copied line by line.
template <typename Each>
void ForEachLine(std::string_view text, Each each, std::string_view lineEnd = CrLf) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(lineEnd, pos);
        if (end == std::string_view::npos) {
            each(text.substr(pos), false);
            return;
        }
        each(text.substr(pos, end - pos), true);
        pos = end + lineEnd.size();
    }
}

std::size_t LeadingBlanks(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

// The line end is a constant of each form, so the CR LF form's searches
// and stores stay as cheap as they were before the LF form came.
template <bool kLf> std::string CommentLines(std::string_view text) {
    constexpr std::string_view lineEnd = kLf ? std::string_view("\n") : CrLf;
    // Every line grows by one apostrophe at most: written through a pointer
    // into room made once, a module of short lines costs little more than
    // a copy.
    std::string out;
    out.resize(text.size() + text.size() / 8 + 16);
    char* w = out.data();
    auto room = [&](std::size_t n) {
        std::size_t used = static_cast<std::size_t>(w - out.data());
        if (out.size() - used < n) {
            out.resize(std::max(out.size() * 2, used + n));
            w = out.data() + used;
        }
    };
    ForEachLine(
        text,
        [&](std::string_view line, bool ended) {
            room(line.size() + 3);
            if (ended && line.empty()) {
                std::memcpy(w, lineEnd.data(), lineEnd.size());
                w += lineEnd.size();
                return;
            }
            // The whole piece is trimmed, line end included: blanks before a
            // CR LF stay, and only a last line without one loses its trailing
            // blanks.
            std::size_t lead = LeadingBlanks(line);
            std::memset(w, ' ', lead);
            w += lead;
            *w++ = '\'';
            std::string_view rest = ended ? line.substr(lead) : TrimView(line);
            if (!rest.empty()) // an all-blank last line trims to no data at all
                std::memcpy(w, rest.data(), rest.size());
            w += rest.size();
            if (ended) {
                std::memcpy(w, lineEnd.data(), lineEnd.size());
                w += lineEnd.size();
            }
        },
        lineEnd);
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

template <bool kLf> std::string UncommentLines(std::string_view text) {
    constexpr std::string_view lineEnd = kLf ? std::string_view("\n") : CrLf;
    // Never longer than the text: written through a pointer.
    std::string out;
    out.resize(text.size());
    char* w = out.data();
    auto put = [&](std::string_view piece) {
        if (piece.empty())
            return;
        std::memcpy(w, piece.data(), piece.size());
        w += piece.size();
    };
    ForEachLine(
        text,
        [&](std::string_view line, bool ended) {
            std::size_t apostrophe = line.find('\'');
            if (apostrophe == std::string_view::npos) {
                put(line);
            } else {
                put(line.substr(0, apostrophe));
                put(line.substr(apostrophe + 1));
            }
            if (ended)
                put(lineEnd);
        },
        lineEnd);
    out.resize(static_cast<std::size_t>(w - out.data()));
    return out;
}

} // namespace

std::string CommentText(std::string_view text, std::string_view lineEnd) {
    return lineEnd == "\n" ? CommentLines<true>(text) : CommentLines<false>(text);
}

std::string UncommentText(std::string_view text, std::string_view lineEnd) {
    return lineEnd == "\n" ? UncommentLines<true>(text) : UncommentLines<false>(text);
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
