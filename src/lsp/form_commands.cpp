// The form tools as commands: clone a form, copy controls with their code
// (and their pictures), delete controls with their code. Each returns the
// edit for the client to apply, so the editor owns undo; the pictures
// files, which no editor holds, are written through the safe replace once
// the client has applied the edit.

#include <filesystem>

#include "files/path.h"
#include "formfile/form_file_engine.h"
#include "formfile/form_file_jobs.h"
#include "formfile/form_paths.h"
#include "formfile/picture_carrier.h"
#include "lsp/features.h"
#include "lsp/outline.h"
#include "text/basic_error.h"
#include "text/line_ends.h"
#include "text/strings.h"

namespace tk::lsp {

namespace {

constexpr const char* kClone = "tinkerly.cloneForm";
constexpr const char* kCopy = "tinkerly.copyControls";
constexpr const char* kDelete = "tinkerly.deleteControls";

// Throws RequestFailed, for a run that is well formed but cannot be done; malformed arguments
// throw InvalidParams instead. Being noreturn lets AsRefusal end its catch block without a value.
[[noreturn]] void Refuse(const std::string& reason) {
    throw ProtocolError(error_code::RequestFailed, reason);
}

// The reference points into `arguments`, which must outlive it. A value that is not an array gives
// the same error as an array that is too short.
const Json& Argument(const Json& arguments, std::size_t i, const char* what) {
    if (!arguments.is_array() || arguments.size() <= i)
        throw ProtocolError(error_code::InvalidParams, std::string("missing argument: ") + what);
    return arguments[i];
}

// Normalized here so that paths can be compared as plain strings, as Copy does to tell source from
// target.
std::string PathArgument(const Json& arguments, std::size_t i, const char* what) {
    const Json& value = Argument(arguments, i, what);
    if (!value.is_string())
        throw ProtocolError(error_code::InvalidParams, std::string(what) + " must be a URI");
    return Workspace::Normalize(PathFromUri(value.get<std::string>()));
}

// The slot must be there, but a value in it that is not an array gives an empty list, and elements
// that are empty or no strings are dropped. What an empty list means is left to the caller. Names
// go into the form's code page because they are compared with names cut from the form's bytes.
std::vector<std::string> NamesArgument(const Json& arguments, std::size_t i, CodePage page) {
    const Json& value = Argument(arguments, i, "control names");
    std::vector<std::string> names;
    if (value.is_array())
        for (const Json& n : value)
            if (n.is_string() && !n.get<std::string>().empty())
                names.push_back(FromUtf8(n.get<std::string>(), page));
    return names;
}

// A missing slot, or one that holds no object, reads as false.
bool Flag(const Json& arguments, std::size_t i, const char* name) {
    if (!arguments.is_array() || arguments.size() <= i || !arguments[i].is_object())
        return false;
    return arguments[i].value(name, false);
}

// Callers keep the returned pointer in a local for the whole run, since the TextDocument reference
// they work with is taken from it.
std::shared_ptr<const TextDocument> FormText(Workspace& workspace, const std::string& path) {
    if (SourceKindOf(path) != SourceKind::Form)
        Refuse(FileNameOf(path) + " is not a form file");
    std::shared_ptr<const TextDocument> doc = workspace.Get(path);
    if (!doc)
        Refuse("cannot read " + path);
    return doc;
}

// Names that are not controls placed directly on the form refuse the run,
// as on the command line, before anything is changed.
void CheckNames(const TextDocument& doc, const std::vector<std::string>& names) {
    Outline outline = BuildOutline(doc, true);
    for (const std::string& name : names) {
        bool found = false;
        // Index 0 of the outline is the outermost Begin block, the form, so parent 0 means
        // directly on it. The form's own parent is -1, so naming the form itself finds nothing
        // here. One match is enough where elements of a control array share a name.
        for (const ControlInfo* c : outline.ControlsNamed(name))
            found = found || c->parent == 0;
        if (!found)
            Refuse("no control named " + name + " directly on the form");
    }
}

Json ReplaceAll(const TextDocument& doc, const std::string& path, const std::string& bytes) {
    return {
        {"changes",
         {{UriFromPath(path),
           {{{"range", ToJson(doc.WholeRange())}, {"newText", ToUtf8(bytes, doc.codePage())}}}}}}};
}

// Turns a BasicError into a refusal with its description; other exceptions pass through unchanged.
template <typename F> auto AsRefusal(F run) {
    try {
        return run();
    } catch (const BasicError& e) {
        Refuse(e.description());
    }
}

FormCommandResult Clone(Workspace& workspace, const Json& arguments) {
    std::string source = PathArgument(arguments, 0, "form");
    std::string target = PathArgument(arguments, 1, "new form");
    const Json& nameValue = Argument(arguments, 2, "new name");
    if (!nameValue.is_string())
        throw ProtocolError(error_code::InvalidParams, "the new name must be a string");
    auto held = FormText(workspace, source);
    const TextDocument& doc = *held;
    std::string name = FromUtf8(nameValue.get<std::string>(), doc.codePage());
    FileSystem& fs = workspace.files();
    // An open document may not be on disk yet, so both places are asked.
    if (workspace.IsOpen(target) || !FindNameNoCase(fs, target).empty())
        Refuse("File already exists: " + target);
    CloneResult clone = AsRefusal([&] { return CloneForm(doc.bytes(), source, target, name); });
    FormCommandResult result;
    result.label = "Clone " + FileNameOf(source) + " as " + FileNameOf(target);
    if (clone.copyCompanion) {
        // When no companion is found on disk, the clone goes on without one.
        std::string from = FindNameNoCase(fs, CompanionPathFor(source));
        if (!from.empty()) {
            // The extension is taken from the file as found: cloning Main.frm as Other.frm with
            // Main.FRX beside it gives Other.FRX.
            std::string to =
                JoinPath(DirectoryOf(target),
                         StemOf(target) + std::filesystem::path(from).extension().string());
            if (!FindNameNoCase(fs, to).empty())
                Refuse("File already exists: " + to);
            // Only recorded here; the copy itself is made by CommitWrite.
            result.writes.push_back({PendingWrite::Copy, to, from, {}});
        }
    }
    std::string uri = UriFromPath(target);
    std::string bytes = KeepLineEnds(doc.bytes(), std::move(clone.bytes));
    // The order matters: the file has to be created before text can go into it. With overwrite and
    // ignoreIfExists both false, the creation fails if the file has appeared since the check
    // above. The version is null because the new document has none yet.
    result.edit = {
        {"documentChanges",
         {{{"kind", "create"},
           {"uri", uri},
           {"options", {{"overwrite", false}, {"ignoreIfExists", false}}}},
          {{"textDocument", {{"uri", uri}, {"version", nullptr}}},
           {"edits",
            {{{"range", ToJson(Range{})}, {"newText", ToUtf8(bytes, doc.codePage())}}}}}}}};
    return result;
}

FormCommandResult Copy(Workspace& workspace, const Json& arguments) {
    std::string source = PathArgument(arguments, 0, "source form");
    std::string target = PathArgument(arguments, 1, "target form");
    auto heldFrom = FormText(workspace, source), heldInto = FormText(workspace, target);
    const TextDocument& from = *heldFrom;
    const TextDocument& into = *heldInto;
    std::vector<std::string> names = NamesArgument(arguments, 2, from.codePage());
    bool menus = Flag(arguments, 3, "menus");
    bool pictures = Flag(arguments, 3, "pictures");
    if (names.empty() && !menus)
        Refuse("nothing to copy: name controls or ask for the menus");
    if (source == target)
        Refuse("Output Form Name can't be the same as the original!");
    CheckNames(from, names);

    FileSystem& fs = workspace.files();
    FormFileEngine engine;
    engine.CopyMenus = menus;
    engine.CopyPictures = pictures;
    engine.SelectedControls = ControlsNamed(names);
    // Declared outside the block because the callback set below uses it, and engine.Copy runs
    // after the block has ended.
    std::unique_ptr<PictureCarrier> carrier;
    std::string targetFrx, targetFrxBytes;
    if (pictures) {
        // Stays without a value when the source has no companion, which keeps a missing file apart
        // from one of zero bytes.
        std::optional<std::string> sourceFrxBytes;
        std::string sourceFrx = FindNameNoCase(fs, CompanionPathFor(source));
        if (!sourceFrx.empty())
            sourceFrxBytes = AsRefusal([&] { return fs.ReadAll(sourceFrx); });
        targetFrx = FindNameNoCase(fs, CompanionPathFor(target));
        if (!targetFrx.empty())
            targetFrxBytes = AsRefusal([&] { return fs.ReadAll(targetFrx); });
        else
            targetFrx = CompanionPathFor(target);
        // New picture bytes are joined after the target's present ones, so the carrier gets their
        // size: with 1200 bytes there, the first appended byte lands at offset 1200.
        carrier = std::make_unique<PictureCarrier>(StemOf(source), std::move(sourceFrxBytes),
                                                   StemOf(targetFrx), targetFrxBytes.size());
        engine.RewriteCopiedBlocks = [&](std::string& controls, std::string& menuText) {
            carrier->Rewrite(controls);
            carrier->Rewrite(menuText);
        };
    }
    std::string merged = AsRefusal([&] { return engine.Copy(from.bytes(), into.bytes()); });
    FormCommandResult result;
    result.label = "Copy controls from " + FileNameOf(source) + " to " + FileNameOf(target);
    result.edit = ReplaceAll(into, target, KeepLineEnds(into.bytes(), std::move(merged)));
    // Without new picture bytes the companion is left alone. Otherwise the write holds the
    // complete file, old bytes first, so offsets already used by the target form stay valid.
    if (carrier && !carrier->appended().empty())
        result.writes.push_back(
            {PendingWrite::Replace, targetFrx, {}, targetFrxBytes + carrier->appended()});
    return result;
}

// The result carries no pending write: picture data of deleted controls stays in the companion
// file.
FormCommandResult Delete(Workspace& workspace, const Json& arguments) {
    std::string path = PathArgument(arguments, 0, "form");
    auto held = FormText(workspace, path);
    const TextDocument& doc = *held;
    std::vector<std::string> names = NamesArgument(arguments, 1, doc.codePage());
    if (names.empty())
        Refuse("no control named to delete");
    CheckNames(doc, names);
    FormFileEngine engine;
    engine.KeepControls = Flag(arguments, 2, "codeOnly");
    engine.SelectedControls = ControlsNamed(names);
    std::string after = AsRefusal([&] { return engine.Delete(doc.bytes()); });
    FormCommandResult result;
    result.label = "Delete controls of " + FileNameOf(path);
    result.edit = ReplaceAll(doc, path, KeepLineEnds(doc.bytes(), std::move(after)));
    return result;
}

} // namespace

const std::vector<const char*>& FormCommandNames() {
    static const std::vector<const char*> names = {kClone, kCopy, kDelete};
    return names;
}

FormCommandResult RunFormCommand(Workspace& workspace, const std::string& command,
                                 const Json& arguments) {
    if (command == kClone)
        return Clone(workspace, arguments);
    if (command == kCopy)
        return Copy(workspace, arguments);
    if (command == kDelete)
        return Delete(workspace, arguments);
    throw ProtocolError(error_code::InvalidParams, "unknown command " + command);
}

// A Copy reads its source at this point, not when the command ran. Forget comes after the replace,
// and is not reached when the replace throws.
void CommitWrite(Workspace& workspace, const PendingWrite& write) {
    FileSystem& fs = workspace.files();
    if (write.kind == PendingWrite::Copy)
        fs.ReplaceFile(write.path, fs.ReadAll(write.from));
    else
        fs.ReplaceFile(write.path, write.bytes);
    workspace.Forget(write.path);
}

} // namespace tk::lsp
