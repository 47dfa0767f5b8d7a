/*
 * Classifies single lines of a form file by prefix or substring, keeping no state between lines.
 * The tests respect case, and most of them trim the line first, so indentation does not matter to
 * those. Whoever walks the file has to keep track of nesting and of whether it is among control
 * blocks or code.
 */
#include "formfile/line_model.h"

#include "text/strings.h"
#include "text/text.h"

namespace tk {

bool IsBlockStart(std::string_view line) {
    return TrimView(line).starts_with("Begin ");
}

bool IsBlockEnd(std::string_view line) {
    std::string_view t = TrimView(line);
    // End Sub and End If pass this test too, so it tells a block's end only among control blocks.
    return t.starts_with("End") && !t.starts_with("EndProperty");
}

bool IsMenuBlockStart(std::string_view line) {
    return TrimView(line).starts_with("Begin VB.Menu");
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
    std::string_view t = TrimView(line);
    return t.starts_with("End Function") || t.starts_with("End Sub");
}

namespace {

struct HeaderPrefix {
    std::string_view prefix;
    int wordsBeforeName;
};

// In the order they are tried; the first match wins.
constexpr HeaderPrefix kHeaderPrefixes[] = {
    {"Static Private Function ", 3},
    {"Static Public Function ", 3},
    {"Static Private Sub ", 3},
    {"Static Public Sub ", 3},
    {"Private Function ", 2},
    {"Private Sub ", 2},
    {"Public Function ", 2},
    {"Public Sub ", 2},
    {"Function ", 1},
    {"Sub ", 1},
};

} // namespace

std::optional<std::string> ProcedureName(std::string_view line) {
    std::string_view t = TrimView(line);
    // Every header starts with S, P or F; most code lines are ruled out here.
    if (t.empty() || (t[0] != 'S' && t[0] != 'P' && t[0] != 'F'))
        return std::nullopt;
    // Headers outside the table, such as Property Get or a plain Static Sub, give nothing.
    for (const auto& header : kHeaderPrefixes) {
        if (!t.starts_with(header.prefix))
            continue;
        // For "Private Sub Form_Load()" the row says 2, so two words are taken off and the third
        // is the name. The underscore is passed for that last read because Basic names may contain
        // it.
        std::string_view scan = t;
        for (int i = 0; i < header.wordsBeforeName; ++i)
            TakePlainWord(scan);
        return std::string(TakePlainWord(scan, "_"));
    }
    return std::nullopt;
}

} // namespace tk
