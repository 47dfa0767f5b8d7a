// Formatting: the whole-file formatter of `tinkerly format`, as edits of
// the lines it changes, so the editor keeps its cursor and marks.

#include "codewin/format_module.h"
#include "lsp/features.h"

namespace tk::lsp {

Json Formatting(const TextDocument& doc, const std::string& path, int width, const Range* range) {
    Json edits = Json::array();
    if (SourceKindOf(path) == SourceKind::Project || SourceKindOf(path) == SourceKind::Other)
        return edits;
    FormatOptions options;
    options.width = width;
    TextDocument formatted(FormatModule(doc.bytes(), options), doc.codePage());
    if (formatted.bytes() == doc.bytes())
        return edits;
    if (formatted.lineCount() != doc.lineCount()) {
        // The formatter keeps lines; should it not, one edit replaces all.
        if (!range)
            edits.push_back({{"range", ToJson(doc.WholeRange())},
                             {"newText", ToUtf8(formatted.bytes(), doc.codePage())}});
        return edits;
    }
    for (long line = 0; line < doc.lineCount(); ++line) {
        if (range && (line < range->start.line || line > range->end.line ||
                      (line == range->end.line && range->end.character == 0 &&
                       range->end.line > range->start.line)))
            continue;
        std::string_view before = doc.Line(line), after = formatted.Line(line);
        if (before == after)
            continue;
        // Only the blanks at either end change: edit just those.
        std::size_t lead = 0;
        while (lead < before.size() && lead < after.size() && before[lead] == after[lead])
            ++lead;
        std::size_t tail = 0;
        while (tail < before.size() - lead && tail < after.size() - lead &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        std::size_t start = doc.LineStart(line);
        edits.push_back(
            {{"range", ToJson(doc.RangeOf(start + lead, start + before.size() - tail))},
             {"newText", ToUtf8(after.substr(lead, after.size() - lead - tail), doc.codePage())}});
    }
    return edits;
}

} // namespace tk::lsp
