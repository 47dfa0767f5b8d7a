#include "formfile/line_model.h"

#include "text/strings.h"
#include "text/text.h"

#include <cstring>

namespace tk {

namespace {

// TrimView(line).starts_with(prefix) without trimming the end of the line
// first: every line of a form meets these tests. A template on the literal,
// so the comparison is of a known length and made in place.
template <std::size_t N> bool TrimmedStartsWith(std::string_view line, const char (&prefix)[N]) {
    constexpr std::size_t n = N - 1;
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ')
        ++first;
    if (line.size() - first < n || std::memcmp(line.data() + first, prefix, n) != 0)
        return false;
    // A prefix ending in a blank needs something other than blanks after it.
    return prefix[n - 1] != ' ' || line.find_first_not_of(' ', first + n) != std::string_view::npos;
}

} // namespace

bool IsBlockStart(std::string_view line) {
    return TrimmedStartsWith(line, "Begin ");
}

bool IsBlockEnd(std::string_view line) {
    return TrimmedStartsWith(line, "End") && !TrimmedStartsWith(line, "EndProperty");
}

bool IsMenuBlockStart(std::string_view line) {
    return TrimmedStartsWith(line, "Begin VB.Menu");
}

bool IsFormBlockStart(std::string_view line) {
    return Contains(line, "Begin VB.Form");
}

bool IsCompanionReference(std::string_view line) {
    return Contains(line, ".FRX:");
}

bool IsModuleNameLine(std::string_view line) {
    return Contains(line, "Attribute VB_Name");
}

bool IsProcedureEnd(std::string_view line) {
    return TrimmedStartsWith(line, "End Function") || TrimmedStartsWith(line, "End Sub");
}

std::string_view BlockName(std::string_view line, std::string_view nameExtra) {
    // Past the last non-blank nothing counts, as for each TakePlainWord.
    std::size_t end = line.size();
    while (end > 0 && line[end - 1] == ' ')
        --end;
    auto alnum = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    std::size_t i = 0;
    auto take = [&](auto inWord) {
        while (i < end && !inWord(line[i]))
            ++i;
        std::size_t start = i;
        while (i < end && inWord(line[i]))
            ++i;
        std::string_view word = line.substr(start, i - start);
        if (i < end)
            ++i; // the delimiter that ended the word
        return word;
    };
    take(alnum);
    take([&](char c) { return alnum(c) || c == '.' || c == '_'; });
    return take([&](char c) {
        if (alnum(c))
            return true;
        for (char e : nameExtra)
            if (e == c)
                return true;
        return false;
    });
}

namespace {

// In the order they are tried; the first match wins. Each is plain words
// with one blank after each, so the name is the first word after it.
constexpr std::string_view kHeaderPrefixes[] = {
    "Static Private Function ",
    "Static Public Function ",
    "Static Private Sub ",
    "Static Public Sub ",
    "Private Function ",
    "Private Sub ",
    "Public Function ",
    "Public Sub ",
    "Function ",
    "Sub ",
};

} // namespace

std::optional<std::string_view> ProcedureNameIn(std::string_view line) {
    // Every header starts with S, P or F; most code lines are ruled out by
    // their first letter before the line is trimmed.
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ')
        ++first;
    if (first == line.size() || (line[first] != 'S' && line[first] != 'P' && line[first] != 'F'))
        return std::nullopt;
    std::string_view t = TrimView(line);
    for (std::string_view prefix : kHeaderPrefixes) {
        if (prefix[0] != t[0] || !t.starts_with(prefix))
            continue;
        std::string_view scan = t.substr(prefix.size());
        return TakePlainWord(scan, "_");
    }
    return std::nullopt;
}

std::optional<std::string> ProcedureName(std::string_view line) {
    if (auto name = ProcedureNameIn(line))
        return std::string(*name);
    return std::nullopt;
}

} // namespace tk
