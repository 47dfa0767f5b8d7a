// Code actions: the add-in's Comment, Uncomment and Indent and the xBase
// converter on the selected lines, the quick fix that deletes an orphaned
// event procedure, and the form tools offered on a control.

#include <filesystem>

#include "codewin/text_commands.h"
#include "editor/xbase/convert_xbase.h"
#include "lsp/diagnostics.h"
#include "lsp/features.h"
#include "lsp/outline.h"
#include "lsp/words.h"
#include "text/report_error_text.h"

namespace tk::lsp {

namespace {

// Keeps the first error of a conversion as display text and drops later ones. An empty message
// afterwards is taken to mean that the conversion succeeded.
struct CollectingReporter : ErrorReporter {
    void Report(int number, const std::string& text, const std::string& procedure) override {
        if (message.empty())
            message = ReportErrorText(number, text, procedure);
    }
    std::string message;
};

// The line end the file mostly uses for its first line; CR LF by default.
std::string LineEndOf(const TextDocument& doc) {
    // The first line's length leads to its terminator. Only a bare LF there selects LF; a single
    // line without an end falls to the default.
    std::size_t end = doc.LineStart(0) + doc.Line(0).size();
    const std::string& b = doc.bytes();
    if (end < b.size() && b[end] == '\n')
        return "\n";
    return "\r\n";
}

// CR LF lines (the engines' text) with the file's own line end.
std::string WithLineEnd(std::string text, const std::string& eol) {
    // Only one closing line end is removed. The edit's range stops before the last line's
    // terminator, so keeping this one would add an empty line.
    if (text.ends_with("\r\n"))
        text.resize(text.size() - 2);
    if (eol == "\r\n")
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair goes, so a lone CR inside a line survives.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

// begin and end are byte offsets in the document's own code page; both the range and the new text
// are converted for the client.
Json TextEdit(const TextDocument& doc, std::size_t begin, std::size_t end,
              const std::string& text) {
    return {{"range", ToJson(doc.RangeOf(begin, end))}, {"newText", ToUtf8(text, doc.codePage())}};
}

Json EditOf(const std::string& path, Json edit) {
    return {{"changes", {{UriFromPath(path), Json::array({std::move(edit)})}}}};
}

} // namespace

// Widens the range to whole lines, then builds the list in two parts: rewrites of the selected
// code, and for forms the quick fix and the control tools. Rewrites and the quick fix carry their
// finished edit, while the control tools carry only a command and its arguments for the client to
// send back.
Json CodeActions(Workspace& workspace, const std::string& path, Range range, const Json& context,
                 int indentWidth) {
    Json out = Json::array();
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    SourceKind kind = SourceKindOf(path);
    if (!doc || kind == SourceKind::Project || kind == SourceKind::Other)
        return out;
    (void)context; // the findings are worked out here, whatever the client sends
    // Lines past the end are pulled back to the last one, and last is kept from falling before
    // first, so a reversed range still covers one line.
    long first = std::max(0L, std::min(range.start.line, doc->lineCount() - 1));
    long last = std::max(first, std::min(range.end.line, doc->lineCount() - 1));
    if (last > first && range.end.character == 0)
        --last;
    std::size_t begin = doc->LineStart(first);
    // The last line's terminator is left out and so stays in the file when the text is replaced.
    std::size_t end = doc->LineStart(last) + doc->Line(last).size();
    std::string selection;
    for (long line = first; line <= last; ++line) {
        // Joined with CR LF whatever the file uses, as the text commands work on that form;
        // rewrite turns the result back.
        if (line > first)
            selection += "\r\n";
        selection += doc->Line(line);
    }
    std::string eol = LineEndOf(*doc);

    Outline outline = BuildOutline(*doc, kind == SourceKind::Form);
    // The text commands are for code: a form's description is left to the
    // form tools.
    if (!selection.empty() && first >= outline.codeStart) {
        auto rewrite = [&](const char* title, std::string result) {
            result = WithLineEnd(std::move(result), eol);
            // Both sides have the file's line end by now, so a difference in line ends alone does
            // not count as a change, and a command that would change nothing is not offered.
            if (result == WithLineEnd(selection, eol))
                return;
            out.push_back({{"title", title},
                           {"kind", "refactor.rewrite"},
                           {"edit", EditOf(path, TextEdit(*doc, begin, end, result))}});
        };
        rewrite("Comment", CommentText(selection));
        rewrite("Uncomment", UncommentText(selection));
        rewrite("Indent", IndentText(selection, indentWidth));
        CollectingReporter reporter;
        // The converter is given a closing CR LF, which the joined selection lacks; one at the end
        // of its result is taken off in rewrite.
        std::string converted = ConvertXBaseBlock(selection + "\r\n", reporter);
        if (reporter.message.empty())
            rewrite("Convert xBase to Basic", converted);
        else
            out.push_back({{"title", "Convert xBase to Basic"},
                           {"kind", "refactor.rewrite"},
                           {"disabled", {{"reason", ToUtf8(reporter.message, doc->codePage())}}}});
    }

    if (kind == SourceKind::Form) {
        for (const check::Finding& f : FileFindings(workspace, path)) {
            long line = f.line - 1;
            if (f.code != "orphan-event" || line < first || line > last)
                continue;
            const ProcedureInfo* p = outline.ProcedureAt(line);
            // The edit removes a whole procedure, so the finding has to sit exactly on its header.
            if (!p || p->header != line)
                continue;
            // One finding gives one diagnostic, so element 0 exists.
            Json diagnostic = ToDiagnostics(*doc, {f})[0];
            // The deletion runs to the start of the line after the procedure's end, which takes
            // the last line's terminator with it.
            out.push_back({{"title", "Delete the orphaned event procedure " + p->name},
                           {"kind", "quickfix"},
                           {"isPreferred", true},
                           {"diagnostics", Json::array({diagnostic})},
                           {"edit", EditOf(path, TextEdit(*doc, doc->LineStart(p->header),
                                                          doc->LineStart(p->end + 1), ""))}});
        }
        // The form tools on the control under the cursor.
        std::size_t column = doc->Offset(range.start) - doc->LineStart(range.start.line);
        std::string word = WordAt(doc->Line(range.start.line), column);
        auto controls = outline.ControlsNamed(word);
        // The negative parent of the outermost entry rules out the form itself.
        if (!controls.empty() && controls.front()->parent >= 0) {
            // Only controls placed on the form itself: the tools take those
            // with all they contain.
            const ControlInfo* c = controls.front();
            // Climbs until the parent is entry 0, the form. A text box whose parent is a frame at
            // entry 2, itself with parent 0, yields the frame.
            while (c->parent > 0)
                c = &outline.controls[c->parent];
            std::string uri = UriFromPath(path);
            std::string name = ToUtf8(c->name, doc->codePage());
            out.push_back({{"title", "Delete control " + name + " and its code"},
                           {"kind", "refactor"},
                           {"command",
                            {{"title", "Delete control " + name + " and its code"},
                             {"command", "tinkerly.deleteControls"},
                             {"arguments", {uri, {name}, {{"codeOnly", false}}}}}}});
            // Same command and control as above; only codeOnly differs.
            out.push_back({{"title", "Delete the code of control " + name},
                           {"kind", "refactor"},
                           {"command",
                            {{"title", "Delete the code of control " + name},
                             {"command", "tinkerly.deleteControls"},
                             {"arguments", {uri, {name}, {{"codeOnly", true}}}}}}});
        }
    }
    return out;
}

} // namespace tk::lsp
