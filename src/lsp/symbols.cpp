/*
 * Builds the symbol lists for one document and for the whole workspace from the outline that
 * BuildOutline makes of a file. DocumentSymbols returns a tree of Json objects, with nested
 * controls first, then the declarations and the procedures. WorkspaceSymbols writes a flat list
 * straight into JSON text. Names stay in the document's code page while they are matched and
 * measured, and become UTF-8 on output.
 */
#include "lsp/symbols.h"

#include <filesystem>

#include "lsp/outline.h"
#include "text/strings.h"

namespace tk::lsp {

namespace {

// The protocol's SymbolKind values we use.
enum Kind {
    File = 1,
    Module = 2,
    Namespace = 3,
    Class = 5,
    Method = 6,
    Property = 7,
    Field = 8,
    Function = 12,
    Object = 19
};

// The prefix test takes in the longer property keywords too; whatever is neither a function nor a
// property counts as a method.
int ProcedureKind(const ProcedureInfo& p) {
    if (p.keyword == "Function")
        return Function;
    if (p.keyword.starts_with("Property"))
        return Property;
    return Method;
}

// Tests whether an index is present, not its value, so element 0 of a control array is still shown
// as Command1(0).
std::string ControlLabel(const ControlInfo& c) {
    return c.index ? c.name + "(" + std::to_string(*c.index) + ")" : c.name;
}

// The length must be that of the name before conversion to UTF-8, since offsets count in the
// document's own text.
Range NameRange(const TextDocument& doc, long line, std::size_t column, std::size_t length) {
    std::size_t start = doc.LineStart(line) + column;
    return doc.RangeOf(start, start + length);
}

Range LinesRange(const TextDocument& doc, long first, long last) {
    return {{first, 0}, doc.LineRange(last).end};
}

Json Symbol(const TextDocument& doc, const std::string& name, const std::string& detail, int kind,
            Range range, Range selection) {
    return {{"name", ToUtf8(name, doc.codePage())},
            {"detail", ToUtf8(detail, doc.codePage())},
            {"kind", kind},
            {"range", ToJson(range)},
            {"selectionRange", ToJson(selection)}};
}

// Calls itself for the controls whose parent is this index. It searches later entries only, so a
// parent must precede its children in the outline, and the recursion is bound to end.
Json ControlSymbol(const TextDocument& doc, const Outline& outline, int index) {
    const ControlInfo& c = outline.controls[index];
    Json symbol = Symbol(doc, ControlLabel(c), c.className, c.parent < 0 ? Class : Field,
                         LinesRange(doc, c.begin, c.end),
                         NameRange(doc, c.begin, c.nameColumn, c.name.size()));
    Json children = Json::array();
    for (int i = index + 1; i < static_cast<int>(outline.controls.size()); ++i)
        if (outline.controls[i].parent == index)
            children.push_back(ControlSymbol(doc, outline, i));
    if (!children.empty())
        symbol["children"] = std::move(children);
    return symbol;
}

bool Matches(std::string_view name, const std::string& query) {
    return query.empty() || ContainsNoCase(name, query);
}

} // namespace

// Without a name in the outline the file name serves: forms/Main.frm gives Main.
std::string ModuleNameOf(const TextDocument& doc, const std::string& path) {
    Outline outline = BuildOutline(doc, SourceKindOf(path) == SourceKind::Form);
    if (!outline.moduleName.empty())
        return outline.moduleName;
    return std::filesystem::path(path).stem().string();
}

Json DocumentSymbols(const TextDocument& doc, const std::string& path) {
    Json out = Json::array();
    SourceKind kind = SourceKindOf(path);
    if (kind == SourceKind::Project)
        return out;
    Outline outline = BuildOutline(doc, kind == SourceKind::Form);
    if (!outline.controls.empty())
        out.push_back(ControlSymbol(doc, outline, 0));
    long codeEnd = doc.lineCount() - 1;
    // Declarations run up to the line before the first procedure. With code starting at 9 and a
    // header at 12 they cover 9 to 11; with the header at 9 the end is 8 and no entry is made.
    long declEnd = outline.procedures.empty() ? codeEnd : outline.procedures.front().header - 1;
    if (declEnd >= outline.codeStart && outline.codeStart <= codeEnd) {
        Range range = LinesRange(doc, outline.codeStart, declEnd);
        out.push_back(
            Symbol(doc, "(declarations)", "", Namespace, range, {range.start, range.start}));
    }
    for (const ProcedureInfo& p : outline.procedures)
        out.push_back(Symbol(doc, p.name, p.keyword, ProcedureKind(p),
                             LinesRange(doc, p.header, p.end),
                             NameRange(doc, p.header, p.nameColumn, p.name.size())));
    return out;
}

std::string WorkspaceSymbols(Workspace& workspace, const std::string& query,
                             const std::function<bool()>& cancelled) {
    std::string out = "[";
    // Converted once so that names can be compared without converting each of them.
    std::string folded = FromUtf8(query, workspace.codePage());
    for (const std::string& path : workspace.AllFiles()) {
        // Leaving the loop still returns a well-formed array, though a partial one; Dispatch
        // checks for the cancel again and discards it.
        if (cancelled && cancelled())
            break;
        std::shared_ptr<const TextDocument> doc = workspace.Get(path);
        if (!doc)
            continue;
        SourceKind kind = SourceKindOf(path);
        Outline outline = BuildOutline(*doc, kind == SourceKind::Form);
        std::string module = outline.moduleName.empty()
                                 ? std::filesystem::path(path).stem().string()
                                 : outline.moduleName;
        std::string uri = UriFromPath(path);
        auto add = [&](const std::string& name, int symbolKind, Range range,
                       const std::string& container) {
            // A length above 1 means an entry already follows the opening bracket, so a comma is
            // due.
            if (out.size() > 1)
                out += ',';
            out += R"({"name":)";
            AppendString(out, ToUtf8(name, doc->codePage()));
            out += R"(,"kind":)" + std::to_string(symbolKind) + R"(,"location":)";
            AppendLocation(out, uri, range);
            if (!container.empty()) {
                out += R"(,"containerName":)";
                AppendString(out, ToUtf8(container, doc->codePage()));
            }
            out += '}';
        };
        // The module has no line of its own here, so its location is the empty range at the start
        // of the file.
        if (Matches(module, folded))
            add(module, kind == SourceKind::Module ? Module : Class, {}, "");
        // Entry 0 is the outermost control, which the module's entry already stands for.
        for (std::size_t i = 1; i < outline.controls.size(); ++i) {
            const ControlInfo& c = outline.controls[i];
            // The bare name is matched but the label is shown, so the query Command1 finds every
            // element of that control array.
            if (Matches(c.name, folded))
                add(ControlLabel(c), Field, NameRange(*doc, c.begin, c.nameColumn, c.name.size()),
                    module);
        }
        for (const ProcedureInfo& p : outline.procedures)
            if (Matches(p.name, folded))
                add(p.name, ProcedureKind(p),
                    NameRange(*doc, p.header, p.nameColumn, p.name.size()), module);
    }
    return out + "]";
}

} // namespace tk::lsp
