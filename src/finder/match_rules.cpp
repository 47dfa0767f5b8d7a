#include "finder/match_rules.h"

#include <string>

#include "text/blank.h"
#include "text/strings.h"
#include "text/text.h"

namespace tk {

namespace {

// The keywords' words joined; a word "occurs inside" it when it is any
// fragment of it, which is how short words such as "on" count too.
constexpr std::string_view kDefinitionWords = "Function_Sub_Const_Global_Dim";
// Each of these with a blank after it must be on a definition's line.
constexpr std::string_view kDefinitionKeys[] = {"Function", "Sub", "Dim", "Global", "Const"};

// Basic's InStr as a test: nothing is found in an empty text, and an empty
// text is found in any other.
bool Holds(std::string_view s, std::string_view find) {
    if (s.empty())
        return false;
    return find.empty() || s.find(find) != std::string_view::npos;
}
bool HoldsNoCase(std::string_view s, std::string_view find) {
    if (s.empty())
        return false;
    return find.empty() || ContainsNoCase(s, find);
}

// Looks only before each blank, where a keyword would end.
bool HasDefinitionKeyword(std::string_view line) {
    for (std::size_t blank = line.find(' '); blank != std::string_view::npos;
         blank = line.find(' ', blank + 1)) {
        // Every keyword ends in one of these letters.
        const char last = blank > 0 ? UpperChar(line[blank - 1]) : ' ';
        if (last != 'N' && last != 'B' && last != 'M' && last != 'L' && last != 'T')
            continue;
        for (std::string_view key : kDefinitionKeys)
            if (blank >= key.size() &&
                EqualsNoCase(line.substr(blank - key.size(), key.size()), key))
                return true;
    }
    return false;
}

bool DefinesName(std::string_view line, std::string_view searchText) {
    if (!HasDefinitionKeyword(line))
        return false;
    std::string_view rest = line;
    while (!IsBlank(rest)) {
        std::string_view word = TakePlainWord(rest, "");
        if (!Holds(kDefinitionWords, word))
            continue;
        std::string_view name = TakePlainWord(rest, "_.");
        if (Holds(name, searchText))
            return true;
    }
    return false;
}

bool AssignsName(std::string_view line, std::string_view searchText) {
    std::string_view rest = line;
    while (!IsBlank(rest)) {
        std::string_view word = TakePlainWord(rest, "._");
        if (!HoldsNoCase(searchText, word))
            continue;
        if (IsBlank(rest))
            return false;
        if (TakePlainWord(rest, "=") == "=")
            return true;
    }
    return false;
}

} // namespace

bool IsProcedureHeader(std::string_view line) {
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    std::string_view t = line.substr(start);
    if (t.starts_with("Sub ") || t.starts_with("Function "))
        return true;
    if (t.starts_with("Private ") || t.starts_with("Static "))
        return ContainsNoCase(t, "Function") || ContainsNoCase(t, "Sub");
    return false;
}

std::string_view ProcedureTitle(std::string_view line) {
    std::size_t paren = line.find('(');
    return paren == std::string_view::npos ? line : line.substr(0, paren);
}

std::string_view ProcedureNameOf(std::string_view title) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t end = title.size();
    while (end > 0 && blank(title[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !blank(title[start - 1]))
        --start;
    return title.substr(start, end - start);
}

bool PassesKindTest(std::string_view line, std::string_view searchText, MatchKind kind) {
    switch (kind) {
    case MatchKind::Definitions:
        return DefinesName(line, searchText);
    case MatchKind::Assignments:
        return AssignsName(line, searchText);
    case MatchKind::AllInstances:
        return true;
    }
    return true;
}

bool LineMatches(std::string_view line, std::string_view searchText, MatchKind kind) {
    return HoldsNoCase(line, searchText) && PassesKindTest(line, searchText, kind);
}

} // namespace tk
