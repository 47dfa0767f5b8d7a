// Rename: a procedure with its whole-word uses, or a control with every
// element of its array, its event procedures and its uses, as one
// workspace edit. Refused, with the reason, when the new name is not a
// valid name or is taken.

#include <filesystem>
#include <map>

#include "check/event_names.h"
#include "lsp/features.h"
#include "lsp/navigation.h"
#include "lsp/outline.h"
#include "lsp/words.h"
#include "text/strings.h"

namespace tk::lsp {

namespace {

// A stretch of bytes within one line; it becomes a protocol range only in EditSet::ToJson.
struct Edit {
    long line;
    std::size_t column, length;
};

// Gathers the edits by file and turns them into the answer at the end. It keeps a reference to the
// workspace, which must outlive it.
class EditSet {
public:
    explicit EditSet(Workspace& workspace) : workspace_(workspace) {}
    void Add(const std::string& path, long line, std::size_t column, std::size_t length) {
        auto& list = edits_[path];
        // A second edit at the same place is dropped, since a client applying both would write the
        // name twice.
        for (const Edit& e : list)
            if (e.line == line && e.column == column)
                return;
        list.push_back({line, column, length});
    }
    Json ToJson(const std::string& newName) {
        Json changes = Json::object();
        for (auto& [path, list] : edits_) {
            std::shared_ptr<const TextDocument> doc = workspace_.Get(path);
            Json edits = Json::array();
            for (const Edit& e : list) {
                // With a line starting at byte 100, column 4 and length 5 cover bytes 104 to 109,
                // which RangeOf turns into a range. The new name is converted with each document's
                // own code page.
                std::size_t start = doc->LineStart(e.line) + e.column;
                edits.push_back({{"range", lsp::ToJson(doc->RangeOf(start, start + e.length))},
                                 {"newText", ToUtf8(newName, doc->codePage())}});
            }
            changes[UriFromPath(path)] = std::move(edits);
        }
        return {{"changes", changes}};
    }

private:
    Workspace& workspace_;
    std::map<std::string, std::vector<Edit>> edits_;
};

[[noreturn]] void Refuse(const std::string& reason) {
    throw ProtocolError(error_code::RequestFailed, reason);
}

// A file without a module name goes by its file name: "src/util.bas" gives "util".
std::string ModuleName(const Outline& outline, const std::string& path) {
    return outline.moduleName.empty() ? std::filesystem::path(path).stem().string()
                                      : outline.moduleName;
}

// Whole-word instances in code (past the description), outside strings.
std::vector<WordHit> CodeHits(const TextDocument& doc, const Outline& outline,
                              std::string_view word) {
    std::vector<WordHit> out;
    for (const WordHit& h : FindWord(doc, word)) {
        bool inString = false;
        if (h.line < outline.codeStart)
            continue;
        // Only inString is looked at, not the return value, so a word in a comment is kept and
        // gets renamed with the code.
        InStringOrComment(doc.Line(h.line), h.column, &inString);
        if (!inString)
            out.push_back(h);
    }
    return out;
}

// Whether a name is declared or defined in the file (a control, a
// procedure, a declaration): the reason to refuse it, or "".
std::string TakenIn(const TextDocument& doc, const std::string& path, std::string_view name,
                    bool onlyPublic) {
    Outline outline = BuildOutline(doc, SourceKindOf(path) == SourceKind::Form);
    std::string file = std::filesystem::path(path).filename().string();
    // Controls count only when onlyPublic is false, that is, in the subject's own file: another
    // form may have a control of the same name.
    if (!outline.ControlsNamed(name).empty() && !onlyPublic)
        return "a control named " + std::string(name) + " already exists on " +
               ModuleName(outline, path);
    for (const ProcedureInfo& p : outline.procedures)
        if (EqualsNoCase(p.name, name) && !(onlyPublic && p.isPrivate))
            return std::string(name) + " already exists: " + file + ":" +
                   std::to_string(p.header + 1);
    if (EqualsNoCase(ModuleName(outline, path), name))
        return std::string(name) + " is the name of the module " + file;
    for (const WordHit& h : FindWord(doc, name)) {
        // Only the module-level lines are searched for declarations; the description and the
        // insides of procedures are passed over.
        if (h.line < outline.codeStart || outline.ProcedureAt(h.line))
            continue;
        std::string_view line = doc.Line(h.line);
        std::string_view lead = TrimView(line);
        bool declares = false;
        // The keyword must open the line, but the name may stand anywhere in it, so the second
        // name of "Dim a, b" is found too.
        for (std::string_view k : {"Dim ", "Private ", "Public ", "Global ", "Const ", "Static ",
                                   "Type ", "Enum ", "Declare "})
            declares = declares || StartsWithNoCase(lead, k);
        if (declares && !InStringOrComment(line, h.column) &&
            !(onlyPublic && (StartsWithNoCase(lead, "Private") || StartsWithNoCase(lead, "Dim"))))
            return std::string(name) + " already exists: " + file + ":" +
                   std::to_string(h.line + 1);
    }
    return "";
}

// What a position renames.
struct Subject {
    enum Kind { None, Control, Procedure } kind = None;
    std::string path; // the form, or the procedure's module
    std::string name;
    bool isPrivate = false;
    std::size_t length = 0;
};

// Takes the first definition that is a control or a procedure; with none, the kind stays None and
// the callers refuse. The name comes from the declaration, so its case may differ from the word at
// the position.
Subject SubjectAt(Workspace& workspace, const std::string& path, const Lookup& at) {
    Subject s;
    if (at.word.empty())
        return s;
    for (const Target& t : FindDefinitions(workspace, path, at)) {
        std::shared_ptr<const TextDocument> doc = workspace.Get(t.path);
        if (!doc)
            continue;
        Outline outline = BuildOutline(*doc, SourceKindOf(t.path) == SourceKind::Form);
        if (t.kind == TargetKind::Control) {
            // The header of an event procedure leads to its control, but
            // renaming there means the procedure.
            const ProcedureInfo* here = nullptr;
            if (std::shared_ptr<const TextDocument> d = workspace.Get(path)) {
                Outline o = BuildOutline(*d, SourceKindOf(path) == SourceKind::Form);
                here = o.ProcedureAt(at.line);
                if (here && here->header == at.line && EqualsNoCase(here->name, at.word))
                    return {Subject::Procedure, path, here->name, here->isPrivate, at.word.size()};
            }
            const ControlInfo* c = outline.ControlsNamed(at.word).front();
            if (c->parent < 0)
                return s; // the form itself: its name is the file's business
            return {Subject::Control, t.path, c->name, false, c->name.size()};
        }
        if (t.kind == TargetKind::Procedure) {
            // The target gives only a line; matching it to a header yields the name and whether it
            // is private.
            for (const ProcedureInfo& p : outline.procedures)
                if (p.header == t.line)
                    return {Subject::Procedure, t.path, p.name, p.isPrivate, p.name.size()};
        }
    }
    return s;
}

} // namespace

// Finds the subject just as Rename does, so a place Rename would refuse for want of a subject is
// refused here too. The range is the word at the position, not the declaration.
Json PrepareRename(Workspace& workspace, const std::string& path, Position position) {
    Lookup at = LookUp(workspace, path, position);
    Subject s = SubjectAt(workspace, path, at);
    if (s.kind == Subject::None)
        Refuse(at.word.empty() ? "no name here to rename"
                               : "only procedures and controls can be renamed");
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    std::size_t start = doc->LineStart(at.line) + at.column;
    return {{"range", ToJson(doc->RangeOf(start, start + at.word.size()))},
            {"placeholder", ToUtf8(at.word, doc->codePage())}};
}

Json Rename(Workspace& workspace, const std::string& path, Position position,
            const std::string& newName) {
    // Nothing is changed here: edits are only collected and returned at the end, so a refusal
    // halfway through the files leaves no partial rename.
    Lookup at = LookUp(workspace, path, position);
    Subject s = SubjectAt(workspace, path, at);
    if (s.kind == Subject::None)
        Refuse(at.word.empty() ? "no name here to rename"
                               : "only procedures and controls can be renamed");
    if (!IsValidName(newName))
        Refuse("'" + newName +
               "' is not a valid name: a letter, then letters, digits and _, at most 40");
    if (IsReservedWord(newName))
        Refuse("'" + newName + "' is a reserved word");
    if (EqualsNoCase(newName, s.name) && newName == s.name)
        return {{"changes", Json::object()}};
    // From "cmdgo" to "cmdGo" the clash tests must be skipped, as they ignore case and would find
    // the old name itself.
    bool sameWord = EqualsNoCase(newName, s.name); // a change of case only

    EditSet edits(workspace);
    std::shared_ptr<const TextDocument> home = workspace.Get(s.path);
    Outline outline = BuildOutline(*home, SourceKindOf(s.path) == SourceKind::Form);
    std::string module = ModuleName(outline, s.path);

    if (s.kind == Subject::Procedure) {
        // A private procedure can be used only in its own module; any other may be called from
        // each file of the workspace.
        std::vector<std::string> files =
            s.isPrivate ? std::vector<std::string>{s.path} : workspace.AllFiles();
        for (const std::string& file : files) {
            std::shared_ptr<const TextDocument> doc = workspace.Get(file);
            if (!doc)
                continue;
            if (!sameWord) {
                // In the procedure's own file private names clash as well; in the others only
                // those visible from outside do.
                std::string taken = TakenIn(*doc, file, newName, file != s.path);
                if (!taken.empty())
                    Refuse(taken);
            }
            Outline o = file == s.path ? outline
                                       : BuildOutline(*doc, SourceKindOf(file) == SourceKind::Form);
            for (const WordHit& h : CodeHits(*doc, o, s.name))
                edits.Add(file, h.line, h.column, s.name.size());
        }
        return edits.ToJson(newName);
    }

    // A control: its Begin lines, its event procedures, its uses.
    if (!sameWord) {
        std::string taken = TakenIn(*home, s.path, newName, false);
        if (!taken.empty())
            Refuse(taken);
    }
    // The Begin lines lie in the description, which CodeHits skips, so they need edits of their
    // own, one for each array element.
    for (const ControlInfo* c : outline.ControlsNamed(s.name))
        edits.Add(s.path, c->begin, c->nameColumn, c->name.size());
    for (const WordHit& h : CodeHits(*home, outline, s.name))
        edits.Add(s.path, h.line, h.column, s.name.size());
    // Old_Click becomes New_Click: the header and every call of it.
    for (const ProcedureInfo& p : outline.procedures) {
        // For the control cmdGo, "cmdGo_Click" passes: it is longer than 6, has "_" at index 5,
        // and "Click" is an event name. The length test comes first to keep the index and the
        // substr in range.
        if (p.name.size() <= s.name.size() + 1 || !StartsWithNoCase(p.name, s.name) ||
            p.name[s.name.size()] != '_' ||
            !check::IsEventName(std::string_view(p.name).substr(s.name.size() + 1)))
            continue;
        // "cmdRun" plus "_Click" must be tested separately, since a procedure of that name may
        // exist although no control is called cmdRun.
        std::string renamed = newName + p.name.substr(s.name.size());
        if (!sameWord)
            if (std::string taken = TakenIn(*home, s.path, renamed, false); !taken.empty())
                Refuse(taken);
        // The hits are for the full procedure name, but the edit spans the control's name, so
        // "_Click" keeps its spelling.
        for (const WordHit& h : CodeHits(*home, outline, p.name))
            edits.Add(s.path, h.line, h.column, s.name.size()); // only the control's part
    }
    // Elsewhere only through the form: frmMain.cmdGo, frmMain!cmdGo.
    for (const std::string& file : workspace.AllFiles()) {
        if (file == s.path)
            continue;
        std::shared_ptr<const TextDocument> doc = workspace.Get(file);
        if (!doc)
            continue;
        Outline o = BuildOutline(*doc, SourceKindOf(file) == SourceKind::Form);
        for (const WordHit& h : CodeHits(*doc, o, s.name)) {
            std::string_view line = doc->Line(h.line);
            // There must be room for the module name and a separator before the hit, or the
            // unsigned subtraction below would wrap. In "frmMain.cmdGo" the hit is at column 8,
            // the separator at 7 and the module starts at 0.
            if (h.column < module.size() + 1)
                continue;
            char sep = line[h.column - 1];
            std::size_t start = h.column - 1 - module.size();
            // The byte before the module name must not belong to a word, so "xfrmMain.cmdGo" is
            // left alone.
            if ((sep == '.' || sep == '!') &&
                EqualsNoCase(line.substr(start, module.size()), module) &&
                (start == 0 || !IsWordByte(line[start - 1])))
                edits.Add(file, h.line, h.column, s.name.size());
        }
    }
    return edits.ToJson(newName);
}

} // namespace tk::lsp
