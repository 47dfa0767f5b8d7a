// Definition, references and hover: the word under the cursor looked up
// across the project, as the Code Finder's definition rule and whole-word
// search find it, with the form's controls and event procedures on top.

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "check/event_names.h"
#include "finder/match_rules.h"
#include "finder/ordered_work.h"
#include "lsp/features.h"
#include "lsp/navigation.h"
#include "lsp/outline.h"
#include "lsp/words.h"
#include "text/strings.h"

namespace tk::lsp {

namespace {

Json Location(const std::string& path, const Range& range) {
    return {{"uri", UriFromPath(path)}, {"range", ToJson(range)}};
}

// Columns and lengths are bytes, which RangeOf turns into a client range. With the line starting
// at byte 200, column 4 and length 5 give bytes 204 to 209.
Range WordRange(const TextDocument& doc, long line, std::size_t column, std::size_t length) {
    std::size_t start = doc.LineStart(line) + column;
    return doc.RangeOf(start, start + length);
}

// The names a declaration line declares: after Dim, Private, Public,
// Global, Static, Const (and ReDim, Type, Enum, Declare Sub/Function),
// each comma-separated item's first word.
bool DeclaresName(std::string_view line, std::string_view word) {
    std::string_view rest = TrimView(line);
    static constexpr std::string_view kLead[] = {"Dim",   "Private", "Public", "Global", "Static",
                                                 "Const", "ReDim",   "Type",   "Enum",   "Declare"};
    static constexpr std::string_view kSkip[] = {
        "Dim",  "Private", "Public",  "Global", "Static",   "Const",      "ReDim", "Preserve",
        "Type", "Enum",    "Declare", "Sub",    "Function", "WithEvents", "Shared"};
    auto takeWord = [&]() {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        std::size_t n = 0;
        while (n < rest.size() && IsWordByte(rest[n]))
            ++n;
        std::string_view w = rest.substr(0, n);
        rest.remove_prefix(n);
        return w;
    };
    std::string_view first = takeWord();
    if (std::none_of(std::begin(kLead), std::end(kLead),
                     [&](std::string_view k) { return EqualsNoCase(k, first); }))
        return false;
    std::string_view name = first;
    // Starts from the first word itself, so Private Declare Function Foo passes over three words
    // and stops at Foo.
    while (std::any_of(std::begin(kSkip), std::end(kSkip),
                       [&](std::string_view k) { return EqualsNoCase(k, name); }))
        name = takeWord();
    // Traced on Dim grid(3, 4), total: grid is compared first, the comma at depth 1 is passed
    // over, the one at depth 0 ends the scan, and total is compared next. On a Declare line the
    // same depth count keeps the parameters from passing as declared names.
    for (;;) {
        if (EqualsNoCase(name, word))
            return true;
        // On to the next item at depth 0, outside strings and comments.
        int depth = 0;
        bool quoted = false;
        while (!rest.empty()) {
            char c = rest.front();
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && c == '\'')
                return false;
            else if (!quoted && c == '(')
                ++depth;
            else if (!quoted && c == ')')
                --depth;
            else if (!quoted && depth == 0 && c == ',')
                break;
            rest.remove_prefix(1);
        }
        if (rest.empty())
            return false;
        rest.remove_prefix(1);
        name = takeWord();
        if (EqualsNoCase(name, "Preserve"))
            name = takeWord();
    }
}

// Whether the word is a parameter of the procedure's header line.
bool IsParameter(std::string_view header, std::string_view word) {
    std::size_t open = header.find('(');
    if (open == std::string_view::npos)
        return false;
    std::string_view params = header.substr(open + 1);
    std::size_t start = 0;
    while (start < params.size()) {
        std::size_t comma = params.find_first_of(",)", start);
        std::string_view item = TrimView(params.substr(start, comma - start));
        // The order of this list counts: Optional is taken off before ByVal, so Optional ByVal id
        // As Long comes down to id. The blank asked for after the modifier keeps a parameter named
        // ByValue whole.
        for (std::string_view mod : {"Optional", "ByVal", "ByRef", "ParamArray"})
            if (StartsWithNoCase(item, mod) && item.size() > mod.size() && item[mod.size()] == ' ')
                item = TrimView(item.substr(mod.size()));
        std::size_t n = 0;
        while (n < item.size() && IsWordByte(item[n]))
            ++n;
        if (EqualsNoCase(item.substr(0, n), word))
            return true;
        if (comma == std::string_view::npos || params[comma] == ')')
            break;
        start = comma + 1;
    }
    return false;
}

// A procedure header decides alone: Private Sub Load(id As Long) defines Load and not id. Other
// lines count if either the declaration rule above or the finder's rule accepts them.
bool DefinesWord(std::string_view line, std::string_view word) {
    ProcedureInfo info;
    if (ParseProcedureHeader(line, info))
        return EqualsNoCase(info.name, word);
    return DeclaresName(line, word) || LineMatches(line, word, MatchKind::Definitions);
}

struct Found {
    std::string path;
    Range range;
    long line;
};

} // namespace

// A document that cannot be had gives an empty word, which FindDefinitions and References take as
// nothing to look for.
Lookup LookUp(Workspace& workspace, const std::string& path, Position position) {
    Lookup out;
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    if (!doc)
        return out;
    std::string_view line = doc->Line(position.line);
    std::size_t column = doc->Offset(position) - doc->LineStart(position.line);
    std::size_t begin = 0;
    out.word = WordAt(line, column, &begin);
    out.line = position.line;
    out.column = begin;
    // In Form1.cmdOK with the cursor on cmdOK, begin is 6 and q is 5, so the word at byte 4 is
    // Form1. A dot with no word byte right before it, as in .Caption inside a With block or in
    // Items(1).Text, leaves the qualifier empty.
    if (begin > 0 && (line[begin - 1] == '.' || line[begin - 1] == '!')) {
        std::size_t q = begin - 1;
        out.qualifier = WordAt(line, q > 0 ? q - 1 : 0);
        if (q == 0 || !IsWordByte(line[q - 1]))
            out.qualifier.clear();
    }
    return out;
}

// Tries one stage after another and returns at the first that finds something, so a local hides a
// module-level name, and the module's own names hide the project's.
std::vector<Target> FindDefinitions(Workspace& workspace, const std::string& path,
                                    const Lookup& at) {
    std::vector<Target> out;
    if (at.word.empty() || (at.word[0] >= '0' && at.word[0] <= '9'))
        return out;
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    if (!doc)
        return out;
    bool isForm = SourceKindOf(path) == SourceKind::Form;
    Outline outline = BuildOutline(*doc, isForm);

    auto controlTargets = [&](const std::string& file, const Outline& o, std::string_view name) {
        for (const ControlInfo* c : o.ControlsNamed(name))
            out.push_back({file, c->begin, c->nameColumn, c->name.size(), TargetKind::Control});
    };

    // Qualified: Form1.cmdOK, Module1.Proc.
    if (!at.qualifier.empty()) {
        for (const std::string& file : workspace.AllFiles()) {
            std::shared_ptr<const TextDocument> d = workspace.Get(file);
            if (!d)
                continue;
            Outline o = BuildOutline(*d, SourceKindOf(file) == SourceKind::Form);
            // A module with no name of its own goes by its file's stem.
            std::string module =
                o.moduleName.empty() ? std::filesystem::path(file).stem().string() : o.moduleName;
            if (!EqualsNoCase(module, at.qualifier))
                continue;
            controlTargets(file, o, at.word);
            for (const ProcedureInfo& p : o.procedures)
                if (EqualsNoCase(p.name, at.word))
                    out.push_back(
                        {file, p.header, p.nameColumn, p.name.size(), TargetKind::Procedure});
        }
        // A qualifier that matches no module, such as an object variable, falls through, as does a
        // member that is neither control nor procedure. The word is then looked up as if it stood
        // alone.
        if (!out.empty())
            return out;
    }

    if (isForm) {
        controlTargets(path, outline, at.word);
        if (!out.empty())
            return out;
        // An event procedure's header points at its control.
        const ProcedureInfo* proc = outline.ProcedureAt(at.line);
        if (proc && proc->header == at.line && EqualsNoCase(proc->name, at.word)) {
            // Control names may hold underscores, so the splits are tried from the left. In
            // cmd_Save_Click the first leaves Save_Click, which is no event, and the second leaves
            // Click, which gives the control cmd_Save.
            for (std::size_t bar = at.word.find('_'); bar != std::string::npos;
                 bar = at.word.find('_', bar + 1)) {
                if (!check::IsEventName(std::string_view(at.word).substr(bar + 1)))
                    continue;
                controlTargets(path, outline, std::string_view(at.word).substr(0, bar));
                if (!out.empty())
                    return out;
            }
        }
    }

    // Inside a procedure: its own parameters and declarations first.
    if (const ProcedureInfo* proc = outline.ProcedureAt(at.line)) {
        std::string_view header = doc->Line(proc->header);
        if (IsParameter(header, at.word)) {
            // IsParameter says yes or no without a column, so the word is looked for again. The
            // hit must lie past the bracket, or a procedure named like its parameter would give
            // its own name.
            std::size_t col = 0;
            for (const WordHit& h : FindWord(*doc, at.word))
                if (h.line == proc->header && h.column > header.find('(')) {
                    col = h.column;
                    break;
                }
            out.push_back({path, proc->header, col, at.word.size(), TargetKind::Variable});
            return out;
        }
        for (const WordHit& h : FindWord(*doc, at.word))
            if (h.line > proc->header && h.line <= proc->end &&
                DeclaresName(doc->Line(h.line), at.word)) {
                out.push_back({path, h.line, h.column, at.word.size(), TargetKind::Variable});
                return out;
            }
    }

    // The module's own declarations and procedures, then the project's.
    auto fileTargets = [&](const std::string& file, const TextDocument& d, bool own) {
        Outline o =
            &d == doc.get() ? outline : BuildOutline(d, SourceKindOf(file) == SourceKind::Form);
        for (const WordHit& h : FindWord(d, at.word)) {
            if (h.line < o.codeStart)
                continue;
            std::string_view text = d.Line(h.line);
            const ProcedureInfo* p = o.ProcedureAt(h.line);
            // A header line is settled here: it counts for the procedure's own name at its own
            // column, and the continue keeps its parameters and types from being taken for
            // declarations.
            if (p && p->header == h.line) {
                if (EqualsNoCase(p->name, at.word) && h.column == p->nameColumn &&
                    (own || !p->isPrivate))
                    out.push_back({file, h.line, h.column, at.word.size(), TargetKind::Procedure});
                continue;
            }
            if (p)
                continue; // a procedure's locals are not visible outside it
            if (InStringOrComment(text, h.column))
                continue;
            if (DefinesWord(text, at.word) &&
                (own || (!StartsWithNoCase(TrimView(text), "Private") &&
                         !StartsWithNoCase(TrimView(text), "Dim"))))
                out.push_back({file, h.line, h.column, at.word.size(), TargetKind::Variable});
        }
        // The controls of the cursor's own form were tried in an earlier stage, so they are not
        // looked up again.
        if (!own)
            controlTargets(file, o, at.word);
    };
    fileTargets(path, *doc, true);
    if (!out.empty())
        return out;
    // Goes through the rest of the project without stopping at a find, so the same public name in
    // two modules gives two targets.
    for (const std::string& file : workspace.AllFiles()) {
        if (file == path)
            continue;
        if (std::shared_ptr<const TextDocument> d = workspace.Get(file)) {
            // Lets the check below tell whether this file gave a target; the module itself is
            // added only if it did not.
            std::size_t before = out.size();
            fileTargets(file, *d, false);
            // A module named so: its first line (a form's is its Begin line).
            Outline o = BuildOutline(*d, SourceKindOf(file) == SourceKind::Form);
            if (out.size() == before && EqualsNoCase(o.moduleName, at.word))
                out.push_back({file, 0, 0, 0, TargetKind::Module});
        }
    }
    return out;
}

// Gives an empty array when nothing is found. A module target has length 0 and so becomes an empty
// range at the start of its file.
Json Definition(Workspace& workspace, const std::string& path, Position position) {
    Json out = Json::array();
    for (const Target& t : FindDefinitions(workspace, path, LookUp(workspace, path, position))) {
        std::shared_ptr<const TextDocument> d = workspace.Get(t.path);
        out.push_back(Location(t.path, WordRange(*d, t.line, t.column, t.length)));
    }
    return out;
}

// Builds the answer as JSON text, a piece per file, so the workers share no Json value. The
// definitions are looked up only when the declaration is to be left out, and hits at those places
// are then dropped.
std::string References(Workspace& workspace, const std::string& path, Position position,
                       bool withDeclaration, const CancelCheck& cancelled) {
    Lookup at = LookUp(workspace, path, position);
    if (at.word.empty())
        return "[]";
    std::vector<Target> definitions;
    if (!withDeclaration)
        definitions = FindDefinitions(workspace, path, at);
    // Files are searched on worker threads, each giving its part of the
    // answer; the workspace is only read meanwhile.
    std::vector<std::string> files = workspace.AllFiles();
    // Filled before the workers start. A file that is not cached stays null here and is read by
    // the worker that takes it.
    std::vector<std::shared_ptr<const TextDocument>> held(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        held[i] = workspace.Cached(files[i]);
    std::atomic<bool> stop = false;
    std::string out = "[";
    auto work = [&](std::size_t i) -> std::string {
        if (stop)
            return {};
        const std::string& file = files[i];
        std::shared_ptr<const TextDocument> d = held[i] ? held[i] : workspace.Read(file);
        if (!d)
            return {};
        std::vector<WordHit> hits = FindWord(*d, at.word);
        if (hits.empty())
            return {};
        bool isForm = SourceKindOf(file) == SourceKind::Form;
        Outline o = isForm ? BuildOutline(*d, true) : Outline{};
        std::string uri = UriFromPath(file);
        std::string part;
        for (const WordHit& h : hits) {
            // In a description only a control's name on its Begin line counts.
            if (isForm && h.line < o.codeStart) {
                bool named = false;
                for (const ControlInfo& c : o.controls)
                    named = named || (c.begin == h.line && c.nameColumn == h.column);
                if (!named)
                    continue;
            }
            bool isDefinition = false;
            for (const Target& t : definitions)
                isDefinition =
                    isDefinition || (t.path == file && t.line == h.line && t.column == h.column);
            if (isDefinition)
                continue;
            part += ',';
            AppendLocation(part, uri, WordRange(*d, h.line, h.column, at.word.size()));
        }
        return part;
    };
    // A part puts a comma before each location, and the very first comma is cut off while `out` is
    // still just the bracket: parts ,A,B and ,C become [A,B,C]. `out` has no lock, so deliver must
    // not run on two threads at once.
    auto deliver = [&](std::size_t, std::string& part) {
        if (part.empty())
            return;
        out.append(part, out.size() == 1 ? 1 : 0, std::string::npos);
    };
    // Cancelling is noticed here. Files not yet begun then give empty parts, so the answer is
    // still well-formed JSON but may lack locations.
    auto idle = [&](std::size_t) {
        if (cancelled && cancelled())
            stop = true;
    };
    // hardware_concurrency may return 0 when the count is unknown, so 0 gives 1 thread, 2 gives 2
    // and 16 gives 4.
    unsigned threads = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    RunInOrder<std::string>(files.size(), threads, work, deliver, idle,
                            std::chrono::milliseconds(20));
    return out + "]";
}

// Shows the first target when there are several; a null result tells the client that there is
// nothing to show.
Json Hover(Workspace& workspace, const std::string& path, Position position) {
    Lookup at = LookUp(workspace, path, position);
    std::vector<Target> targets = FindDefinitions(workspace, path, at);
    if (targets.empty())
        return nullptr;
    const Target& t = targets.front();
    std::shared_ptr<const TextDocument> d = workspace.Get(t.path);
    std::string text(TrimView(d->Line(t.line)));
    std::string where = std::filesystem::path(t.path).filename().string();
    // Lines are counted from 0 inside and shown from 1. A module target stands for the whole file
    // and gets no number.
    if (t.kind != TargetKind::Module)
        where += ":" + std::to_string(t.line + 1);
    std::string value =
        "```vb\n" + ToUtf8(text, d->codePage()) + "\n```\n" + ToUtf8(where, d->codePage());
    std::shared_ptr<const TextDocument> here = workspace.Get(path);
    // The range marks the word under the cursor in the document asked about, not the place where
    // it is defined.
    std::size_t start = here->LineStart(at.line) + at.column;
    return {{"contents", {{"kind", "markdown"}, {"value", value}}},
            {"range", ToJson(here->RangeOf(start, start + at.word.size()))}};
}

} // namespace tk::lsp
