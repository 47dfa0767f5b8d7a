/*
 * Turns one JSON-RPC message at a time into replies, workspace changes and published diagnostics.
 * Handle parses the text, and Dispatch sorts it into an answer to an earlier Ask, a notification
 * or a request, whose result or thrown error goes back under its id. Requests other than
 * initialize are refused until that one has succeeded, and again after shutdown. A change to a
 * file mostly just puts its path into pending_ with a due time; RunDue publishes it later, and
 * published_ remembers which files still show something. Only the cancel data has a lock, so the
 * rest must stay on one thread.
 */
#include "lsp/server.h"

#include <sys/stat.h>

#include <filesystem>

#ifdef _WIN32
#include "files/wide_path.h"
#endif
#include "lsp/diagnostics.h"
#include "lsp/features.h"
#include "lsp/symbols.h"

namespace tk::lsp {

namespace {

// Gives a shared null for a missing member and for a value that is no object, so lookups can be
// nested without checks in between. The result refers into the object and must not outlive it.
const Json& Member(const Json& object, const char* name) {
    static const Json kNull;
    if (!object.is_object())
        return kNull;
    auto it = object.find(name);
    return it == object.end() ? kNull : *it;
}

// A missing member arrives here as null and so fails like one of the wrong type. In a request the
// throw becomes an InvalidParams reply; in a notification Dispatch swallows it and the message has
// no further effect.
std::string StringMember(const Json& object, const char* name) {
    const Json& value = Member(object, name);
    if (!value.is_string())
        throw ProtocolError(error_code::InvalidParams, std::string(name) + " must be a string");
    return value.get<std::string>();
}

} // namespace

Server::Server(std::function<void(const std::string&)> send) : send_(std::move(send)) {}

void Server::Send(const Json& message) {
    send_(Dump(message));
}

void Server::Reply(const Json& id, Json result) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void Server::ReplyError(const Json& id, int code, const std::string& message) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

// Our ids are strings, "tinkerly-1", "tinkerly-2" and so on, and serve as keys into asked_. The
// callback is stored before the message is sent, so that the answer finds it. Without a callback
// nothing is stored and Dispatch drops the answer.
void Server::Ask(const std::string& method, const Json& params,
                 std::function<void(const Json&)> done) {
    std::string id = "tinkerly-" + std::to_string(nextOwnId_++);
    if (done)
        asked_[id] = std::move(done);
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

// The reply carries a null id because no request could be read from the frame.
void Server::HandleBadHeader(const std::string& error) {
    ReplyError(nullptr, error_code::ParseError, "bad message header: " + error);
}

// Ids are kept as dumped JSON, so the number 7 and the string "7" stay different entries. Dispatch
// dumps the running request's id the same way, and the two forms must match.
void Server::Cancel(const Json& id) {
    std::lock_guard lock(cancelMutex_);
    // Cancels of requests long answered pile up otherwise.
    if (cancelled_.size() > 1000)
        cancelled_.clear();
    // Inserted after the clearing above, so the newest cancel survives it.
    cancelled_.insert(Dump(id));
}

// current_ is empty between requests, so work done for a notification or by RunDue never counts as
// cancelled.
bool Server::Cancelled() const {
    std::lock_guard lock(cancelMutex_);
    return !current_.empty() && cancelled_.count(current_) > 0;
}

void Server::Handle(const std::string& body) {
    // With exceptions turned off, the parser returns a discarded value for bad text instead of
    // throwing.
    Json message = Json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        ReplyError(nullptr, error_code::ParseError, "the message is not JSON");
        return;
    }
    if (message.is_array()) {
        // Batches are not part of the protocol's use of JSON-RPC.
        ReplyError(nullptr, error_code::InvalidRequest, "batches are not supported");
        return;
    }
    Dispatch(message);
}

// Member tolerates a message that is no object, so id and method can be read before the shape is
// checked. A null id is treated like an absent one and makes the message a notification.
void Server::Dispatch(const Json& message) {
    const Json& id = Member(message, "id");
    const Json& method = Member(message, "method");
    bool idValid = id.is_string() || id.is_number_integer();
    if (!message.is_object() || Member(message, "jsonrpc") != "2.0" ||
        (!id.is_null() && !idValid)) {
        // An id such as 1.5 is neither a string nor an integer, so the error goes out with a null
        // id instead of echoing it.
        ReplyError(idValid ? id : Json(nullptr), error_code::InvalidRequest,
                   "not a JSON-RPC 2.0 message");
        return;
    }
    if (method.is_null() && idValid) {
        // A response to one of our requests.
        auto it = asked_.find(id.is_string() ? id.get<std::string>() : Dump(id));
        if (it != asked_.end()) {
            // The callback is taken out of the map before it runs. It may then call Ask itself,
            // and a repeated answer with the same id finds nothing.
            auto done = std::move(it->second);
            asked_.erase(it);
            // An error answer has no result member, so the callback gets null.
            done(message.contains("result") ? message["result"] : Json());
        }
        return;
    }
    if (!method.is_string()) {
        // Without a usable id there is nobody to answer, and the message is dropped.
        if (idValid)
            ReplyError(id, error_code::InvalidRequest, "method must be a string");
        return;
    }
    const std::string name = method.get<std::string>();
    const Json& params = Member(message, "params");
    if (id.is_null()) {
        try {
            Notification(name, params);
        } catch (const std::exception& e) {
            // A notification has no reply; the server goes on.
        }
        return;
    }
    {
        // Set under the lock because Cancel may be running on another thread.
        std::lock_guard lock(cancelMutex_);
        current_ = Dump(id);
    }
    try {
        // The cancel may have arrived before the request's turn came; then no work is started.
        if (Cancelled())
            throw ProtocolError(error_code::RequestCancelled, "cancelled");
        Answer result = Request(name, params);
        // A loop that sees the cancel stops early and returns what it has, as WorkspaceSymbols
        // does. This second check turns such a partial list into an error.
        if (Cancelled())
            throw ProtocolError(error_code::RequestCancelled, "cancelled");
        // Text in raw marks an answer already written as JSON. With id 7 and the text [] the
        // message becomes {"jsonrpc":"2.0","id":7,"result":[]}, without building or dumping a Json
        // value.
        if (!result.raw.empty()) {
            // In place: the answer may be megabytes.
            result.raw.insert(0, R"({"jsonrpc":"2.0","id":)" + Dump(id) + R"(,"result":)");
            result.raw += '}';
            send_(result.raw);
        } else
            Reply(id, std::move(result.json));
    } catch (const ProtocolError& e) {
        ReplyError(id, e.code, e.what());
    } catch (const Json::exception& e) {
        // Json's own exceptions derive from std::exception, so this handler must stand before the
        // general one. A parameter of the wrong type thus reports InvalidParams and not
        // InternalError.
        ReplyError(id, error_code::InvalidParams, e.what());
    } catch (const std::exception& e) {
        ReplyError(id, error_code::InternalError, e.what());
    }
    // Forgetting the id after the reply lets the client use it again without the new request being
    // cancelled at once.
    std::lock_guard lock(cancelMutex_);
    cancelled_.erase(current_);
    current_.clear();
}

// The order of the checks decides the error: a second initialize is named as such even after
// shutdown, while anything else before the first one gets ServerNotInitialized. Failures are
// thrown, and Dispatch turns them into replies.
Server::Answer Server::Request(const std::string& method, const Json& params) {
    if (method == "initialize") {
        if (initialized_)
            throw ProtocolError(error_code::InvalidRequest, "initialize was sent twice");
        return Initialize(params);
    }
    if (!initialized_)
        throw ProtocolError(error_code::ServerNotInitialized, "initialize first");
    if (shutdown_)
        throw ProtocolError(error_code::InvalidRequest, "the server is shutting down");
    if (method == "shutdown") {
        shutdown_ = true;
        // A null Json leaves raw empty, so the client gets a reply whose result is null.
        return Json();
    }
    auto cancelled = [this] { return Cancelled(); };
    if (method == "workspace/executeCommand")
        return ExecuteCommand(params);
    if (method == "workspace/symbol")
        return Answer(WorkspaceSymbols(workspace_, StringMember(params, "query"), cancelled));

    // Naming the document methods first lets the path and document be looked up once for the whole
    // group, and an unknown method ends in MethodNotFound rather than in a complaint about its
    // parameters.
    static const std::set<std::string> kDocumentMethods = {
        "textDocument/documentSymbol",  "textDocument/definition",    "textDocument/references",
        "textDocument/hover",           "textDocument/foldingRange",  "textDocument/formatting",
        "textDocument/rangeFormatting", "textDocument/prepareRename", "textDocument/rename",
        "textDocument/codeAction"};
    if (kDocumentMethods.count(method)) {
        std::string path = PathOf(params);
        // The shared pointer keeps the document alive for as long as doc is used below.
        auto held = DocumentOf(path);
        const TextDocument& doc = *held;
        if (method == "textDocument/documentSymbol")
            return DocumentSymbols(doc, path);
        if (method == "textDocument/definition")
            return Definition(workspace_, path, PositionFrom(Member(params, "position")));
        if (method == "textDocument/references") {
            // A missing context or flag is null, which does not equal true, so the declaration is
            // then left out.
            bool withDeclaration =
                Member(Member(params, "context"), "includeDeclaration") == Json(true);
            return Answer(References(workspace_, path, PositionFrom(Member(params, "position")),
                                     withDeclaration, cancelled));
        }
        if (method == "textDocument/hover")
            return Hover(workspace_, path, PositionFrom(Member(params, "position")));
        if (method == "textDocument/foldingRange")
            return FoldingRanges(doc, path);
        if (method == "textDocument/formatting")
            return Formatting(doc, path, formatWidth_, nullptr);
        if (method == "textDocument/rangeFormatting") {
            Range range = RangeFrom(Member(params, "range"));
            return Formatting(doc, path, formatWidth_, &range);
        }
        if (method == "textDocument/prepareRename")
            return PrepareRename(workspace_, path, PositionFrom(Member(params, "position")));
        if (method == "textDocument/rename")
            return Rename(workspace_, path, PositionFrom(Member(params, "position")),
                          FromUtf8(StringMember(params, "newName"), workspace_.codePage()));
        if (method == "textDocument/codeAction")
            return CodeActions(workspace_, path, RangeFrom(Member(params, "range")),
                               Member(params, "context"), indentWidth_);
    }
    throw ProtocolError(error_code::MethodNotFound, "unknown method " + method);
}

// Exit and cancel are handled before the initialize check, so a client can end a server it never
// initialized. The exit code is then 1, because shutdown_ was never set.
void Server::Notification(const std::string& method, const Json& params) {
    if (method == "exit") {
        exited_ = true;
        return;
    }
    if (method == "$/cancelRequest") {
        Cancel(Member(params, "id"));
        return;
    }
    if (!initialized_)
        return; // before initialize only exit counts
    if (method == "initialized")
        Initialized();
    else if (method == "textDocument/didOpen")
        DidOpen(params);
    else if (method == "textDocument/didChange")
        DidChange(params);
    else if (method == "textDocument/didSave")
        DidSave(params);
    else if (method == "textDocument/didClose")
        DidClose(params);
    else if (method == "workspace/didChangeWatchedFiles")
        DidChangeWatchedFiles(params);
    else if (method == "workspace/didChangeWorkspaceFolders") {
        // A missing list is null, and looping over null runs zero times. The new folders get no
        // project names; those from the initialize options apply to the first folders.
        for (const Json& folder : Member(Member(params, "event"), "added"))
            workspace_.AddFolder(PathFromUri(StringMember(folder, "uri")), {});
    }
    // Anything else, $/ notifications included, is ignored.
}

// Options are read before folders and projects are added. Absent options keep their defaults,
// while a bad code page or width throws.
Json Server::Initialize(const Json& params) {
    const Json& options = Member(params, "initializationOptions");
    // A number and a string go through the same lookup by name: 1252 is looked up as "1252".
    if (const Json& page = Member(options, "codePage"); !page.is_null()) {
        std::string name = page.is_number_integer()
                               ? std::to_string(page.get<long>())
                               : (page.is_string() ? page.get<std::string>() : "");
        auto found = CodePageByName(name);
        if (!found)
            throw ProtocolError(error_code::InvalidParams, "unknown code page " + page.dump());
        workspace_.SetCodePage(*found);
    }
    // A negative delay such as -50 counts as 0, and a value that is not an integer leaves the
    // default of 200 in place.
    if (const Json& ms = Member(options, "debounceMs"); ms.is_number_integer())
        debounce_ = std::chrono::milliseconds(std::max<long>(0, ms.get<long>()));
    if (const Json& width = Member(options, "formatWidth"); !width.is_null()) {
        // The type is tested first, since reading a string as a number would throw a different
        // error. 16 is accepted; 17 and 4.0 are not.
        if (!width.is_number_integer() || width.get<long>() < 0 || width.get<long>() > 16)
            throw ProtocolError(error_code::InvalidParams, "formatWidth must be 0 to 16");
        formatWidth_ = width.get<int>();
    }
    if (const Json& width = Member(options, "indentWidth"); !width.is_null()) {
        if (!width.is_number_integer() || width.get<long>() < 0 || width.get<long>() > 9)
            throw ProtocolError(error_code::InvalidParams, "indentWidth must be 0 to 9");
        indentWidth_ = width.get<int>();
    }
    if (const Json& pid = Member(params, "processId"); pid.is_number_integer())
        clientProcess_ = pid.get<long>();
    // If any level of the capabilities is missing, the chain ends in null and registration stays
    // off.
    watchRegistration_ =
        Member(Member(Member(Member(params, "capabilities"), "workspace"), "didChangeWatchedFiles"),
               "dynamicRegistration") == Json(true);

    std::vector<std::string> named;
    // The option may be one string or an array; entries of an array that are not strings are
    // skipped.
    const Json& project = Member(options, "project");
    if (project.is_string())
        named.push_back(project.get<std::string>());
    else if (project.is_array())
        for (const Json& p : project)
            if (p.is_string())
                named.push_back(p.get<std::string>());

    std::vector<std::string> folders;
    for (const Json& folder : Member(params, "workspaceFolders"))
        if (Member(folder, "uri").is_string())
            folders.push_back(PathFromUri(Member(folder, "uri").get<std::string>()));
    // The older rootUri counts only if workspaceFolders gave nothing, and rootPath only if both
    // did. rootPath is a plain path and needs no URI conversion.
    if (folders.empty() && Member(params, "rootUri").is_string())
        folders.push_back(PathFromUri(Member(params, "rootUri").get<std::string>()));
    if (folders.empty() && Member(params, "rootPath").is_string())
        folders.push_back(Member(params, "rootPath").get<std::string>());
    for (const std::string& folder : folders)
        workspace_.AddFolder(folder, named);
    // With no folder to hand the names to, the named projects are added directly.
    if (folders.empty())
        for (const std::string& p : named)
            workspace_.AddProject(p);
    // Set last, so an initialize that threw above can be sent again.
    initialized_ = true;

    Json commands = Json::array();
    for (const char* c : FormCommandNames())
        commands.push_back(c);
    // The list must agree with what Request and Notification handle. Change kind 2 asks for
    // incremental edits, which DidChange applies in order; saves come without text, since DidSave
    // reads none from the message.
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync",
               {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"documentSymbolProvider", true},
              {"workspaceSymbolProvider", true},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"hoverProvider", true},
              {"foldingRangeProvider", true},
              {"documentFormattingProvider", true},
              {"documentRangeFormattingProvider", true},
              {"renameProvider", {{"prepareProvider", true}}},
              {"codeActionProvider",
               {{"codeActionKinds", {"quickfix", "refactor", "refactor.rewrite"}}}},
              {"executeCommandProvider", {{"commands", commands}}},
              {"workspace",
               {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}}}},
            {"serverInfo", {{"name", "tinkerly"}}}};
}

// The first diagnostics wait for this notification, so the client has had the reply to initialize
// before they arrive.
void Server::Initialized() {
    if (watchRegistration_) {
        Json watchers = Json::array();
        for (const char* glob :
             {"**/*.{bas,cls,frm,ctl,vbp,mak,frx}", "**/*.{BAS,CLS,FRM,CTL,VBP,MAK,FRX}"})
            watchers.push_back({{"globPattern", glob}});
        // No callback is given: whether the client accepts makes no difference here, and
        // CheckStamps finds changes on disk as well.
        Ask("client/registerCapability",
            {{"registrations",
              {{{"id", "tinkerly-watch"},
                {"method", "workspace/didChangeWatchedFiles"},
                {"registerOptions", {{"watchers", watchers}}}}}}},
            nullptr);
    }
    for (auto& project : workspace_.projects())
        PublishProject(*project);
}

// pending_, published_ and the project lookups compare paths as plain strings, so a path must be
// normalized before it is used as a key.
std::string Server::PathOf(const Json& params) {
    return Workspace::Normalize(PathFromUri(StringMember(Member(params, "textDocument"), "uri")));
}

std::shared_ptr<const TextDocument> Server::DocumentOf(const std::string& path) {
    std::shared_ptr<const TextDocument> doc = workspace_.Get(path);
    if (!doc)
        throw ProtocolError(error_code::InvalidParams, "unknown document " + path);
    return doc;
}

void Server::DidOpen(const Json& params) {
    const Json& item = Member(params, "textDocument");
    std::string path = Workspace::Normalize(PathFromUri(StringMember(item, "uri")));
    workspace_.Open(path, FromUtf8(StringMember(item, "text"), workspace_.codePage()));
    ScheduleDiagnostics(path, true);
}

// A change for a document that is not open is ignored. Later edits push the check back: with the
// default delay, edits at 0 and 150 ms lead to one check at 350 ms.
void Server::DidChange(const Json& params) {
    std::string path = PathOf(params);
    TextDocument* doc = workspace_.OpenDocument(path);
    if (!doc)
        return;
    for (const Json& change : Member(params, "contentChanges")) {
        std::string text = FromUtf8(StringMember(change, "text"), workspace_.codePage());
        if (change.contains("range")) {
            Range range = RangeFrom(change["range"]);
            // Offsets are worked out inside the loop because a range refers to the text as the
            // previous change left it.
            std::size_t begin = doc->Offset(range.start), end = doc->Offset(range.end);
            // If the end lies before the start, say 10 and 4, the range becomes 10 to 10 and the
            // text is inserted there.
            doc->Replace(begin, std::max(begin, end), text);
        } else {
            doc->SetText(std::move(text));
        }
    }
    ScheduleDiagnostics(path, false);
}

void Server::DidSave(const Json& params) {
    std::string path = PathOf(params);
    workspace_.Forget(path);
    ProjectState* project = workspace_.ProjectOf(path);
    // Saving the project file itself can change which files belong to it, so the project is
    // reloaded and published as a whole. Other files are merely scheduled.
    if (project && project->path == path) {
        workspace_.ReloadProject(*project);
        PublishProject(*project);
        return;
    }
    ScheduleDiagnostics(path, true);
}

void Server::DidClose(const Json& params) {
    std::string path = PathOf(params);
    workspace_.Close(path);
    // The disk's text now counts; a file outside every project is no
    // longer shown.
    if (workspace_.ProjectOf(path))
        ScheduleDiagnostics(path, true);
    else if (published_.erase(path))
        Publish(path, Json::array());
}

void Server::DidChangeWatchedFiles(const Json& params) {
    // Projects are collected in a set and reloaded after the loop, so many changes in one message
    // cost one reload for each project.
    std::set<ProjectState*> projects;
    for (const Json& change : Member(params, "changes")) {
        std::string path = Workspace::Normalize(PathFromUri(StringMember(change, "uri")));
        workspace_.Forget(path);
        SourceKind kind = SourceKindOf(path);
        if (kind == SourceKind::Project) {
            bool known = false;
            for (auto& p : workspace_.projects())
                if (p->path == path) {
                    known = true;
                    projects.insert(p.get());
                }
            // Type 1 is the protocol's code for a created file. A changed or deleted project file
            // that is not loaded is ignored.
            if (!known && Member(change, "type") == Json(1))
                workspace_.AddProject(path);
            continue;
        }
        if (ProjectState* project = workspace_.ProjectOf(path))
            projects.insert(project); // members may have come or gone
        else
            for (auto& p : workspace_.projects())
                projects.insert(p.get()); // a file a project lists may have appeared
        // For an open file the editor's text counts, not the disk's, so a change on disk needs no
        // new check.
        if (!workspace_.IsOpen(path))
            ScheduleDiagnostics(path, false);
    }
    for (ProjectState* project : projects) {
        workspace_.ReloadProject(*project);
        PublishFile(project->path);
    }
}

// Replies null without waiting for the client's verdict on the edit; the file writes happen later,
// when Dispatch hands over the answer.
Json Server::ExecuteCommand(const Json& params) {
    std::string command = StringMember(params, "command");
    FormCommandResult result = RunFormCommand(workspace_, command, Member(params, "arguments"));
    // The callback outlives this call and std::function must be copyable, so the writes are held
    // through a shared pointer.
    auto writes = std::make_shared<std::vector<PendingWrite>>(std::move(result.writes));
    Ask("workspace/applyEdit", {{"label", result.label}, {"edit", result.edit}},
        [this, writes](const Json& answer) {
            // The pictures file follows only an edit the editor applied.
            if (Member(answer, "applied") != Json(true))
                return;
            for (const PendingWrite& w : *writes) {
                // Dispatch runs this callback outside its own handlers, so an exception would
                // leave Handle. Catching it for each write also lets the remaining ones go ahead.
                try {
                    CommitWrite(workspace_, w);
                } catch (const std::exception& e) {
                    Send({{"jsonrpc", "2.0"},
                          {"method", "window/showMessage"},
                          {"params",
                           {{"type", 1}, {"message", std::string("tinkerly: ") + e.what()}}}});
                }
            }
        });
    return nullptr;
}

// The client replaces a file's earlier list with this one, so an empty array clears it.
void Server::Publish(const std::string& path, const Json& diagnostics) {
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", UriFromPath(path)}, {"diagnostics", diagnostics}}}});
}

namespace {

// The pair is time in nanoseconds and size in bytes, or -1, -1 if the file cannot be examined. 5 s
// and 20 ns give 5000000020. Windows supplies whole seconds here, so the size helps to tell apart
// two saves within one second.
std::pair<long long, long long> StampOf(const std::string& path) {
#ifdef _WIN32
    // A narrow name would be taken in the ANSI code page.
    struct _stat64 st;
    if (::_wstat64(WideFromUtf8(path).c_str(), &st) != 0)
        return {-1, -1};
    return {static_cast<long long>(st.st_mtime) * 1000000000LL, static_cast<long long>(st.st_size)};
#else
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {-1, -1};
    return {static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
            static_cast<long long>(st.st_size)};
#endif
}

} // namespace

// Compares the disk with stamps_, where a new entry starts as 0, 0 and means not looked at yet.
// The first look just records the stamp; without that, each file would be reported as changed at
// startup.
void Server::CheckStamps() {
    if (!initialized_ || shutdown_)
        return;
    for (auto& project : workspace_.projects()) {
        auto stamp = StampOf(project->path);
        auto& known = stamps_[project->path];
        // While the project file is open its stamp is not updated, so a change made meanwhile is
        // noticed after it is closed.
        if (known != stamp && !workspace_.IsOpen(project->path)) {
            bool first = known == std::pair<long long, long long>{};
            known = stamp;
            if (!first) {
                workspace_.ReloadProject(*project);
                PublishProject(*project);
                // The listed files wait for the next call, which goes by the reloaded project.
                continue;
            }
        }
        // Every file the project lists, found or not, so one that appears
        // or goes away is noticed too.
        bool appeared = false;
        std::vector<std::string> listed;
        if (project->model)
            for (const ide::ProjectFile& f : project->model->files())
                if (!f.path.empty() && SourceKindOf(f.resolvedPath) != SourceKind::Other)
                    listed.push_back(Workspace::Normalize(f.resolvedPath));
        for (const std::string& path : listed) {
            if (workspace_.IsOpen(path))
                continue;
            auto now = StampOf(path);
            auto& seen = stamps_[path];
            if (seen == now)
                continue;
            bool first = seen == std::pair<long long, long long>{};
            bool existed = seen.first != -1;
            seen = now;
            if (first)
                continue;
            // Going from -1, -1 to a real stamp, or back, means the file appeared or vanished,
            // which needs a reload. If it exists both times, its content changed and a check of
            // that file is enough.
            if (existed != (now.first != -1))
                appeared = true;
            else
                ScheduleDiagnostics(path, true);
        }
        // Done after the loop, so several files appearing together cause one reload.
        if (appeared) {
            workspace_.ReloadProject(*project);
            PublishProject(*project);
        }
    }
}

void Server::PublishProject(ProjectState& project) {
    auto all = ProjectFindings(workspace_, project);
    // Files shown before and clean now get an empty list.
    for (const std::string& path : published_)
        if (!all.count(path) && workspace_.ProjectOf(path) == &project)
            all[path];
    // Open files of the project are published even when they have no findings and showed none
    // before.
    for (const std::string& path : workspace_.AllFiles())
        if (workspace_.IsOpen(path) && workspace_.ProjectOf(path) == &project)
            all[path];
    for (auto& [path, findings] : all) {
        std::shared_ptr<const TextDocument> doc = workspace_.Get(path);
        if (!doc)
            continue;
        // This publish covers the file, so a check still waiting for it would be repeated work.
        pending_.erase(path);
        Publish(path, ToDiagnostics(*doc, findings));
        if (findings.empty())
            published_.erase(path);
        else
            published_.insert(path);
    }
}

// Keeps published_ in step with the client: a path is in it while its last list was not empty. A
// file that can no longer be read is cleared once.
void Server::PublishFile(const std::string& path) {
    std::shared_ptr<const TextDocument> doc = workspace_.Get(path);
    if (!doc) {
        if (published_.erase(path))
            Publish(path, Json::array());
        return;
    }
    auto findings = FileFindings(workspace_, path);
    Publish(path, ToDiagnostics(*doc, findings));
    if (findings.empty())
        published_.erase(path);
    else
        published_.insert(path);
}

// The newest call sets the due time, whether earlier or later than the old one. The clock's zero
// point lies in the past and so means due at once.
void Server::ScheduleDiagnostics(const std::string& path, bool now) {
    SourceKind kind = SourceKindOf(path);
    if (kind == SourceKind::Other)
        return;
    pending_[path] = now ? Clock::time_point{} : Clock::now() + debounce_;
}

std::optional<Server::Clock::time_point> Server::NextDeadline() const {
    std::optional<Clock::time_point> next;
    for (const auto& [path, due] : pending_)
        if (!next || due < *next)
            next = due;
    return next;
}

// Due paths are copied first, because erasing from pending_ inside the loop over it would
// invalidate the iterator.
void Server::RunDue(Clock::time_point now) {
    std::vector<std::string> due;
    for (const auto& [path, when] : pending_)
        if (when <= now)
            due.push_back(path);
    for (const std::string& path : due) {
        // Removed before the check runs, so a file whose check throws is not tried again until
        // something schedules it.
        pending_.erase(path);
        try {
            PublishFile(path);
        } catch (const std::exception&) {
            // A file that cannot be checked shows nothing.
        }
    }
}

} // namespace tk::lsp
