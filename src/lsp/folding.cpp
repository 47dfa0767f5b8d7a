// Folding ranges: the form description's blocks, procedures, and the
// blocks inside them (If, For, Do, While, Select, With, Type, Enum).

#include <vector>

#include "codewin/indent_rules.h"
#include "lsp/features.h"
#include "lsp/outline.h"
#include "text/strings.h"

namespace tk::lsp {

namespace {

// The word must end the line or be followed by a blank or tab, so "Format x" does not start with
// "For".
bool StartsWord(std::string_view line, std::string_view word) {
    return StartsWithNoCase(line, word) &&
           (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t');
}

// 1 opens a block, -1 closes one, 0 neither; Else and Case lines do both.
int BlockStep(std::string_view line) {
    // Tested before the openers. "End Sub" and a bare End return 0, as procedures are folded from
    // the outline and not from this count.
    if (StartsWord(line, "End")) {
        std::string_view rest = TrimView(line.substr(3));
        for (std::string_view w : {"If", "Select", "With", "Type", "Enum"})
            if (StartsWord(rest, w))
                return -1;
        return 0;
    }
    if (StartsWord(line, "#End"))
        return -1;
    if (StartsWord(line, "Next") || StartsWord(line, "Loop") || StartsWord(line, "Wend"))
        return -1;
    // An If for which IfOpensBlock is false matches nothing further down and ends as 0.
    if ((StartsWord(line, "If") || StartsWord(line, "#If")) && IfOpensBlock(line))
        return 1;
    for (std::string_view w : {"For", "Do", "While", "With", "Type", "Enum"})
        if (StartsWord(line, w))
            return 1;
    if (StartsWord(line, "Select"))
        return 1;
    for (std::string_view w : {"Private", "Public", "Global"}) {
        if (StartsWord(line, w)) {
            std::string_view rest = TrimView(line.substr(w.size()));
            if (StartsWord(rest, "Type") || StartsWord(rest, "Enum"))
                return 1;
        }
    }
    return 0;
}

} // namespace

// Form blocks and procedures come straight from the outline; blocks inside a procedure are paired
// with a stack that starts empty for each one, so an unclosed block cannot spill into the next
// procedure.
Json FoldingRanges(const TextDocument& doc, const std::string& path) {
    Json out = Json::array();
    auto add = [&](long start, long end, const char* kind) {
        // A range within one line has nothing to fold.
        if (end <= start)
            return;
        Json range = {{"startLine", start}, {"endLine", end}};
        if (kind)
            range["kind"] = kind;
        out.push_back(std::move(range));
    };
    if (SourceKindOf(path) == SourceKind::Project)
        return out;
    Outline outline = BuildOutline(doc, SourceKindOf(path) == SourceKind::Form);
    for (const ControlInfo& c : outline.controls)
        add(c.begin, c.end, "region");
    for (const ProcedureInfo& p : outline.procedures) {
        add(p.header, p.end, "region");
        std::vector<long> open;
        for (long i = p.header + 1; i < p.end; ++i) {
            // Indentation is removed because BlockStep compares from the first character.
            std::string text = Trim(doc.Line(i));
            int step = BlockStep(text);
            if (step < 0 && !open.empty()) {
                add(open.back(), i, nullptr);
                open.pop_back();
            } else if (step > 0) {
                open.push_back(i);
            }
        }
    }
    return out;
}

} // namespace tk::lsp
