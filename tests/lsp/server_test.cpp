// The server driven message by message, as a client would, on a copy of
// the fixture project: lifecycle and protocol errors, diagnostics with
// debouncing, cancellation, and the lookups.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <thread>

#include "lsp/server.h"
#include "support/temp_dir.h"

namespace tk::lsp {
namespace {

// A message naming a path, with Windows's separators written as "/": there
// the server names files as the URI gave them and joins names with either.
std::string Slashed(const Json& message) {
    // Anything but a string is dumped, because get() would throw on it. A reply without an error
    // message thus compares as "null" and shows up in the failure text.
    std::string text = message.is_string() ? message.get<std::string>() : message.dump();
#ifdef _WIN32
    std::replace(text.begin(), text.end(), '\\', '/');
#endif
    return text;
}

using test::TempDir;

// Plays the editor's side without a process or a pipe: messages go straight into Handle(), and
// whatever the server sends is parsed and appended to sent. The lookups read sent right after
// Handle() returns, so they count on replies being delivered during that call.
class Client {
public:
    Client() : server_([this](const std::string& body) { sent.push_back(Json::parse(body)); }) {}

    // Sends a request and returns the whole response message.
    Json Request(const std::string& method, const Json& params) {
        // Ids run from 1 in the order of the requests. Initialize() therefore uses 1 and the first
        // request after it gets 2, which the cancellation test relies on.
        int id = nextId_++;
        server_.Handle(
            Dump({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
        // Searched from the newest message back, past any notifications the server sent after its
        // answer. If no message has the id, the failure is recorded and the caller goes on with a
        // null value.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if ((*it)["id"] == id)
                return *it;
        ADD_FAILURE() << "no response to " << method;
        return {};
    }
    Json Result(const std::string& method, const Json& params) {
        Json response = Request(method, params);
        EXPECT_TRUE(response.contains("result")) << response.dump();
        return response["result"];
    }
    void Notify(const std::string& method, const Json& params) {
        server_.Handle(Dump({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}));
    }
    // The handshake that has to come before other requests; those sent earlier are refused with
    // -32002. It can be done once per server, so a test that needs other options needs another
    // Client.
    void Initialize(const std::string& root, Json options = Json::object()) {
        Result("initialize", {{"processId", nullptr},
                              {"rootUri", UriFromPath(root)},
                              {"capabilities", Json::object()},
                              {"initializationOptions", options}});
        Notify("initialized", Json::object());
    }
    // The last diagnostics published for the file; null when none were.
    Json Diagnostics(const std::string& path) const {
        // A publication replaces the one before it for the same file, so the newest is the current
        // state. An empty array means the file was checked and has no findings; null means nothing
        // was ever published for it. Tests tell the two apart.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->value("method", "") == "textDocument/publishDiagnostics" &&
                (*it)["params"]["uri"] == UriFromPath(path))
                return (*it)["params"]["diagnostics"];
        return nullptr;
    }
    Server& server() { return server_; }
    // Declared before server_ so that it exists when the server is built and outlives it, since
    // the server's callback appends to it.
    std::vector<Json> sent;

private:
    Server server_;
    int nextId_ = 1;
};

class ServerTest : public ::testing::Test {
protected:
    // Works on a copy of the fixture, because tests add, cut short and remove files.
    ServerTest() {
        std::filesystem::copy(TK_LSP_FIXTURE, dir.path(), std::filesystem::copy_options::recursive);
    }
    std::string Path(const std::string& name) { return dir / name; }
    Json Doc(const std::string& name) { return {{"uri", UriFromPath(Path(name))}}; }
    // Line and character both count from 0, as the protocol has them. Tests add further members,
    // such as "context", to the returned object.
    Json At(const std::string& name, long line, long character) {
        return {{"textDocument", Doc(name)},
                {"position", {{"line", line}, {"character", character}}}};
    }
    // JSON carries UTF-8 while the files are in Windows-1252, so the bytes are converted first.
    // The text sent matches the disk, and version 1 leaves 2 for the first change.
    void Open(const std::string& name) {
        client.Notify("textDocument/didOpen",
                      {{"textDocument",
                        {{"uri", UriFromPath(Path(name))},
                         {"languageId", "vb"},
                         {"version", 1},
                         {"text", ToUtf8(test::FileBytes(Path(name)), CodePage::Windows1252)}}}});
    }
    TempDir dir;
    Client client;
};

// "code@line" for each finding, with lines from 0, so one comparison covers what was found, where,
// and in which order.
std::vector<std::string> Codes(const Json& diagnostics) {
    std::vector<std::string> codes;
    for (const Json& d : diagnostics)
        codes.push_back(d["code"].get<std::string>() + "@" +
                        std::to_string(d["range"]["start"]["line"].get<long>()));
    return codes;
}

TEST_F(ServerTest, ProtocolErrorsAreAnsweredAndTheServerGoesOn) {
    // Sent before the handshake on purpose.
    Json early = client.Request("textDocument/hover", At("Util.bas", 0, 0));
    EXPECT_EQ(early["error"]["code"], -32002);

    client.Initialize(dir.path());
    struct Case {
        const char* what;
        std::string body;
        int code;
    };
    // Written out as raw text, since Client can build only well-formed messages. The unknown
    // method also names an unknown file, and the expected -32601 shows that the method is judged
    // before its parameters.
    const Case cases[] = {
        {"not JSON", "{\"jsonrpc\": \"2.0\", \"id\": 7, ", -32700},
        {"not JSON-RPC 2.0", R"({"id": 8, "method": "shutdown"})", -32600},
        {"id of the wrong type", R"({"jsonrpc": "2.0", "id": {"a": 1}, "method": "x"})", -32600},
        {"a batch", R"([{"jsonrpc": "2.0", "id": 9, "method": "shutdown"}])", -32600},
        {"unknown method", R"({"jsonrpc": "2.0", "id": 10, "method": "textDocument/frobnicate",
            "params": {"textDocument": {"uri": "file:///nowhere/x.bas"}}})",
         -32601},
        {"params of the wrong shape", R"({"jsonrpc": "2.0", "id": 11, "method": "workspace/symbol",
            "params": {"query": 5}})",
         -32602},
        {"unknown file", R"({"jsonrpc": "2.0", "id": 12, "method": "textDocument/documentSymbol",
            "params": {"textDocument": {"uri": "file:///nowhere/x.bas"}}})",
         -32602},
        {"not a file URI", R"({"jsonrpc": "2.0", "id": 13, "method": "textDocument/hover",
            "params": {"textDocument": {"uri": "untitled:1"}, "position": {"line": 0, "character": 0}}})",
         -32602},
        {"second initialize",
         R"({"jsonrpc": "2.0", "id": 14, "method": "initialize", "params": {}})", -32600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        client.server().Handle(c.body);
        // Together with the clear() above, this checks that a bad message gets one answer and not
        // several.
        ASSERT_EQ(client.sent.size(), 1u);
        EXPECT_EQ(client.sent[0]["error"]["code"], c.code) << client.sent[0].dump();
    }
    // Unknown notifications get no reply at all.
    client.sent.clear();
    // A notification has no id that an answer could refer to, so silence is right both for an
    // unknown method and for a known one with unusable parameters.
    client.Notify("$/setTrace", {{"value", "off"}});
    client.Notify("textDocument/didChange", {{"bogus", true}});
    EXPECT_TRUE(client.sent.empty());

    // Still serving.
    EXPECT_TRUE(client.Result("workspace/symbol", {{"query", "Greeting"}}).size() == 1);
    // The proper ending in its order: after shutdown, requests are refused with -32600, and exit
    // then gives code 0 because shutdown came first.
    EXPECT_TRUE(client.Result("shutdown", nullptr).is_null());
    EXPECT_EQ(client.Request("workspace/symbol", {{"query", ""}})["error"]["code"], -32600);
    client.Notify("exit", nullptr);
    EXPECT_TRUE(client.server().exited());
    EXPECT_EQ(client.server().exitCode(), 0);
}

TEST_F(ServerTest, ExitWithoutShutdownIsAnError) {
    client.Initialize(dir.path());
    client.Notify("exit", nullptr);
    EXPECT_EQ(client.server().exitCode(), 1);
}

TEST_F(ServerTest, ProjectFindingsArePublishedOnTheirFiles) {
    client.Initialize(dir.path());
    EXPECT_EQ(Codes(client.Diagnostics(Path("Fixture.vbp"))),
              std::vector<std::string>{"missing-file@3"});
    Json form = client.Diagnostics(Path("Main.frm"));
    EXPECT_EQ(Codes(form), std::vector<std::string>{"orphan-event@53"});
    // Severity 2 is a warning in the protocol.
    EXPECT_EQ(form[0]["severity"], 2);
    EXPECT_EQ(form[0]["range"]["end"]["character"], 27); // the whole line
    // Null and not an empty array: a file without findings that was never opened gets no
    // publication.
    EXPECT_TRUE(client.Diagnostics(Path("Util.bas")).is_null());
}

// The server is handed the time by the caller, so the debounce is tested by passing chosen moments
// to RunDue() and nothing has to sleep.
TEST_F(ServerTest, EditsAreCheckedAfterTheDebounceAndOnSave) {
    client.Initialize(dir.path(), {{"debounceMs", 50}});
    Open("Util.bas");
    // A newly opened file is due at once, without the 50 ms wait. The empty array it publishes is
    // the state the later steps start from.
    client.server().RunDue(Server::Clock::now());
    EXPECT_EQ(client.Diagnostics(Path("Util.bas")), Json::array());

    // Delete "End Sub" of ShowMain (line 13), one incremental change.
    client.Notify("textDocument/didChange",
                  {{"textDocument", {{"uri", UriFromPath(Path("Util.bas"))}, {"version", 2}}},
                   {"contentChanges",
                    {{{"range",
                       {{"start", {{"line", 13}, {"character", 0}}},
                        {"end", {{"line", 13}, {"character", 7}}}}},
                      {"text", ""}}}}});
    auto due = client.server().NextDeadline();
    ASSERT_TRUE(due.has_value());
    // 10 ms before the deadline nothing may run, so the last publication is still the empty one
    // from opening. At the deadline itself the check does run.
    client.server().RunDue(*due - std::chrono::milliseconds(10));
    EXPECT_EQ(client.Diagnostics(Path("Util.bas")), Json::array()); // not yet
    client.server().RunDue(*due);
    EXPECT_EQ(Codes(client.Diagnostics(Path("Util.bas"))),
              std::vector<std::string>{"unterminated-procedure@10"});
    EXPECT_FALSE(client.server().NextDeadline().has_value());

    // The disk still has the End Sub: closing the file shows the disk's state.
    client.Notify("textDocument/didClose", {{"textDocument", Doc("Util.bas")}});
    // Closing drops the editor's text, so the check reads the file on disk, and an empty array has
    // to be published to take the old finding away.
    client.server().RunDue(Server::Clock::now());
    EXPECT_EQ(client.Diagnostics(Path("Util.bas")), Json::array());
}

TEST_F(ServerTest, FilesChangedOnDiskArePickedUp) {
    client.Initialize(dir.path());
    // The file the project lists but the fixture lacks. Once it exists, the project's finding is
    // cleared by an empty publication, without a call to RunDue(), and the new form can be found
    // by name.
    test::PutFile(Path("Missing.frm"), "VERSION 4.00\r\nBegin VB.Form frmMissing\r\nEnd\r\n");
    client.Notify("workspace/didChangeWatchedFiles",
                  {{"changes", {{{"uri", UriFromPath(Path("Missing.frm"))}, {"type", 1}}}}});
    EXPECT_EQ(client.Diagnostics(Path("Fixture.vbp")), Json::array());
    EXPECT_EQ(client.Result("workspace/symbol", {{"query", "frmMissing"}}).size(), 1u);
}

TEST_F(ServerTest, ACancelledRequestIsAnsweredAsCancelled) {
    client.Initialize(dir.path());
    // Cancelled before it is sent: initialize took id 1, so the next request is 2, and the
    // assertion below makes sure of that. The server has to remember the id until the request
    // arrives, and must answer it with -32800, not drop it.
    client.server().Cancel(2);
    Json response = client.Request("workspace/symbol", {{"query", ""}});
    ASSERT_EQ(response["id"], 2);
    EXPECT_EQ(response["error"]["code"], -32800);
    // The next request is served.
    EXPECT_FALSE(client.Result("workspace/symbol", {{"query", ""}}).empty());
}

TEST_F(ServerTest, DocumentSymbolsShowTheControlTreeAndTheSections) {
    client.Initialize(dir.path());
    Json symbols =
        client.Result("textDocument/documentSymbol", {{"textDocument", Doc("Main.frm")}});
    // The form with its control tree is one symbol, and the code sections follow it at the same
    // level. Controls nest as they do in the form, and an element of a control array carries its
    // index, as in "cmdGo(1)".
    ASSERT_EQ(symbols.size(), 5u);
    EXPECT_EQ(symbols[0]["name"], "frmMain");
    Json box = symbols[0]["children"][0];
    EXPECT_EQ(box["name"], "fraBox");
    EXPECT_EQ(box["children"][1]["name"], "cmdGo(1)");
    EXPECT_EQ(box["children"][1]["detail"], "VB.CommandButton");
    EXPECT_EQ(symbols[0]["children"][1]["name"], "txtName");
    EXPECT_EQ(symbols[1]["name"], "(declarations)");
    EXPECT_EQ(symbols[2]["name"], "cmdGo_Click");
    EXPECT_EQ(symbols[2]["range"]["start"]["line"], 42);
    EXPECT_EQ(symbols[2]["range"]["end"]["line"], 45);

    Json cls = client.Result("textDocument/documentSymbol", {{"textDocument", Doc("Counter.cls")}});
    ASSERT_EQ(cls.size(), 3u);
    EXPECT_EQ(cls[1]["name"], "Value");
    EXPECT_EQ(cls[1]["detail"], "Property Get");
    // In the protocol's numbering 7 is a property and 6 a method.
    EXPECT_EQ(cls[1]["kind"], 7);
    EXPECT_EQ(cls[2]["kind"], 6);
}

// "file:line:character" of each location.
std::vector<std::string> Places(const Json& locations) {
    std::vector<std::string> out;
    for (const Json& l : locations)
        out.push_back(
            std::filesystem::path(PathFromUri(l["uri"].get<std::string>())).filename().string() +
            ":" + std::to_string(l["range"]["start"]["line"].get<long>()) + ":" +
            std::to_string(l["range"]["start"]["character"].get<long>()));
    return out;
}

TEST_F(ServerTest, DefinitionsFollowTheProjectsRules) {
    client.Initialize(dir.path());
    struct Case {
        const char* what;
        const char* file;
        long line, character;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a procedure in another module", "Main.frm", 44, 24, {"Util.bas:4:16"}},
        {"a control: every element's Begin line",
         "Main.frm",
         44,
         40,
         {"Main.frm:13:29", "Main.frm:21:29"}},
        {"an event procedure's header: its control",
         "Main.frm",
         42,
         14,
         {"Main.frm:13:29", "Main.frm:21:29"}},
        {"a parameter", "Main.frm", 44, 42, {"Main.frm:42:24"}},
        {"a module-level variable", "Main.frm", 43, 5, {"Main.frm:40:4"}},
        {"a local variable", "Util.bas", 7, 20, {"Util.bas:5:8"}},
        {"a global constant", "Util.bas", 12, 30, {"Util.bas:2:13"}},
        {"a form's control through the form", "Util.bas", 12, 14, {"Main.frm:30:20"}},
        {"a form by name: its Begin line", "Util.bas", 11, 6, {"Main.frm:1:14"}},
        {"a module by name", "Main.frm", 44, 22, {"Util.bas:4:16"}},
        {"no word", "Util.bas", 1, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Places(client.Result("textDocument/definition", At(c.file, c.line, c.character))),
                  c.expected);
    }
}

TEST_F(ServerTest, ReferencesAreWholeWordsAcrossTheProject) {
    client.Initialize(dir.path());
    // The request starts from the declaration itself. With includeDeclaration off, the place 4:16
    // drops out even though the cursor is on it, and the uses stay in the same order.
    Json params = At("Util.bas", 4, 18);
    params["context"] = {{"includeDeclaration", true}};
    EXPECT_EQ(Places(client.Result("textDocument/references", params)),
              (std::vector<std::string>{"Main.frm:44:19", "Util.bas:4:16", "Util.bas:7:4"}));
    params["context"] = {{"includeDeclaration", false}};
    EXPECT_EQ(Places(client.Result("textDocument/references", params)),
              (std::vector<std::string>{"Main.frm:44:19", "Util.bas:7:4"}));
    // A control: its Begin lines and its uses, not the Caption "Go".
    params = At("Main.frm", 13, 30);
    params["context"] = {{"includeDeclaration", true}};
    EXPECT_EQ(Places(client.Result("textDocument/references", params)),
              (std::vector<std::string>{"Main.frm:13:29", "Main.frm:21:29", "Main.frm:44:35"}));
}

TEST_F(ServerTest, HoverShowsTheDeclaration) {
    client.Initialize(dir.path());
    Json hover = client.Result("textDocument/hover", At("Main.frm", 44, 24));
    EXPECT_EQ(hover["contents"]["value"],
              "```vb\nPublic Function Greeting(ByVal who As String) As String\n```\nUtil.bas:5");
    EXPECT_EQ(hover["range"]["start"]["character"], 19);
    EXPECT_TRUE(client.Result("textDocument/hover", At("Util.bas", 1, 6)).is_null());
    // A control through its form: its Begin line.
    EXPECT_EQ(client.Result("textDocument/hover", At("Util.bas", 12, 16))["contents"]["value"],
              "```vb\nBegin VB.TextBox txtName\n```\nMain.frm:31");
}

TEST_F(ServerTest, ColumnsAreUtf16AfterTheCodePage) {
    // In Windows-1252 every byte is one unit: "Grüße" holds two high bytes.
    client.Initialize(dir.path());
    Json params = At("Util.bas", 7, 20);
    params["context"] = {{"includeDeclaration", true}};
    EXPECT_EQ(Places(client.Result("textDocument/references", params)),
              (std::vector<std::string>{"Util.bas:5:8", "Util.bas:6:4", "Util.bas:7:15"}));
}

TEST(ServerCodePage, Utf8FilesCountSurrogatePairs) {
    TempDir dir;
    // An emoji (outside the BMP) and an e acute before the word.
    test::PutFile(dir / "U.vbp", "Module=U; U.bas\r\n");
    test::PutFile(dir / "U.bas", "Attribute VB_Name = \"U\"\r\n"
                                 "Sub Go()\r\n"
                                 "    s = \"\xF0\x9F\x98\x80\xC3\xA9\": Go\r\n"
                                 "End Sub\r\n");
    Client client;
    client.Initialize(dir.path(), {{"codePage", "utf-8"}});
    Json params = {{"textDocument", {{"uri", UriFromPath(dir / "U.bas")}}},
                   {"position", {{"line", 2}, {"character", 15}}},
                   {"context", {{"includeDeclaration", true}}}};
    // "    s = \"" is 9 units, the emoji 2, e acute 1, "\": " 3: Go at 15.
    Json refs = client.Result("textDocument/references", params);
    ASSERT_EQ(refs.size(), 2u);
    // Go is two units long, so the range ends at 17. Counted in UTF-8 bytes, the emoji would take
    // 4 and the e acute 2, and the word would start at 18 instead of 15.
    EXPECT_EQ(refs[1]["range"], ToJson(Range{{2, 15}, {2, 17}}));
    EXPECT_EQ(client.Request("initialize", {})["error"]["code"], -32600);

    // A fresh client, because the first has already been initialised and would refuse with -32600
    // whatever the options say.
    Client bad;
    EXPECT_EQ(bad.Request("initialize",
                          {{"initializationOptions", {{"codePage", "ebcdic"}}}})["error"]["code"],
              -32602);
}

} // namespace
} // namespace tk::lsp

namespace tk::lsp {
namespace {

// The request of ours the client got last, by method.
Json LastAsked(const Client& client, const std::string& method) {
    // A message with both a method and an id is a request the server makes of the client; its
    // notifications lack the id and its responses lack the method. Null means no such request was
    // made.
    for (auto it = client.sent.rbegin(); it != client.sent.rend(); ++it)
        if (it->value("method", "") == method && it->contains("id"))
            return *it;
    return nullptr;
}

// Cloning takes two exchanges. The command's own reply is null, and the new form goes out as a
// separate applyEdit request. The server writes the pictures file only when the client answers
// that request with applied set to true.
TEST_F(ServerTest, AClonesPicturesAreWrittenOnlyOnceTheEditorAppliedTheForm) {
    client.Initialize(dir.path());
    // The refusal has to come first: it leaves no Copy.frx behind, so the same command can be
    // given again. After the accepted round the file exists and the command is refused.
    for (bool applied : {false, true}) {
        SCOPED_TRACE(applied);
        Json reply = client.Request(
            "workspace/executeCommand",
            {{"command", "tinkerly.cloneForm"},
             {"arguments",
              {UriFromPath(Path("Pics.frm")), UriFromPath(Path("Copy.frm")), "frmCopy"}}});
        EXPECT_TRUE(reply["result"].is_null()) << reply.dump();
        Json ask = LastAsked(client, "workspace/applyEdit");
        ASSERT_FALSE(ask.is_null());
        // The order matters to the editor: the first change creates the file and the second puts
        // the text into it.
        Json changes = ask["params"]["edit"]["documentChanges"];
        EXPECT_EQ(changes[0]["kind"], "create");
        EXPECT_EQ(changes[0]["uri"], UriFromPath(Path("Copy.frm")));
        std::string text = changes[1]["edits"][0]["newText"];
        // The text must carry the new form name and point to Copy.frx, or the clone would go on
        // using the original's pictures file.
        EXPECT_NE(text.find("Begin VB.Form frmCopy\r\n"), std::string::npos);
        EXPECT_NE(text.find("\"Copy.frx\":0000"), std::string::npos);
        // Nothing on disk until the editor answers.
        EXPECT_FALSE(std::filesystem::exists(Path("Copy.frx")));
        // This is a response, so it has the id of the server's request and no method. The server
        // matches the two by that id.
        client.server().Handle(
            Dump({{"jsonrpc", "2.0"}, {"id", ask["id"]}, {"result", {{"applied", applied}}}}));
        EXPECT_EQ(std::filesystem::exists(Path("Copy.frx")), applied);
        EXPECT_FALSE(std::filesystem::exists(Path("Copy.frm"))); // the editor's to create
    }
    EXPECT_EQ(test::FileBytes(Path("Copy.frx")), test::FileBytes(Path("Pics.frx")));
    // Now the pictures file is in the way.
    Json again = client.Request(
        "workspace/executeCommand",
        {{"command", "tinkerly.cloneForm"},
         {"arguments", {UriFromPath(Path("Pics.frm")), UriFromPath(Path("Copy.frm")), "frmCopy"}}});
    EXPECT_EQ(Slashed(again["error"]["message"]),
              Slashed("File already exists: " + Path("Copy.frx")));
}

TEST_F(ServerTest, FormToolsRefuseWhatTheyCannotDo) {
    client.Initialize(dir.path());
    struct Case {
        const char* what;
        Json arguments;
        const char* command;
        std::string message;
    };
    const Case cases[] = {
        {"a control inside a frame",
         {UriFromPath(Path("Main.frm")), {"cmdGo"}},
         "tinkerly.deleteControls",
         "no control named cmdGo directly on the form"},
        {"not a form",
         {UriFromPath(Path("Util.bas")), {"x"}},
         "tinkerly.deleteControls",
         "Util.bas is not a form file"},
        {"onto itself",
         {UriFromPath(Path("Pics.frm")), UriFromPath(Path("Pics.frm")), {"imgLogo"}},
         "tinkerly.copyControls",
         "Output Form Name can't be the same as the original!"},
        {"an existing form",
         {UriFromPath(Path("Pics.frm")), UriFromPath(Path("Target.frm")), "frmX"},
         "tinkerly.cloneForm",
         "File already exists: " + Path("Target.frm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json reply = client.Request("workspace/executeCommand",
                                    {{"command", c.command}, {"arguments", c.arguments}});
        // Both sides pass through Slashed(), so a path in the message compares equal whichever
        // separator the server used on Windows.
        EXPECT_EQ(Slashed(reply["error"]["message"]), Slashed(c.message));
    }
    EXPECT_EQ(client.Request("workspace/executeCommand",
                             {{"command", "tinkerly.frobnicate"}})["error"]["code"],
              -32602);
    // Looks back over the whole test: none of the refused commands may have sent the editor an
    // edit.
    EXPECT_TRUE(LastAsked(client, "workspace/applyEdit").is_null());
}

} // namespace
} // namespace tk::lsp

namespace tk::lsp {
namespace {

#ifndef _WIN32 // POSIX pipes stand in for the client here
// The server on pipes, as the editor runs it: garbage is answered, and a
// client that goes away without a word ends the server.
TEST(RunServer, AnswersGarbageAndEndsWhenTheClientIsGone) {
    // The test writes to in[1] and the server reads in[0]; replies go from out[1] to out[0]. Index
    // 0 is the reading end of a pipe and 1 the writing end.
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    int status = -1;
    std::thread server([&] { status = RunServer(in[0], out[1]); });
    // Three frames: a body of 5 bytes that is not JSON, a header with an unusable length and no
    // body, and a good message of 58 bytes. The last one shows that reading finds its place again
    // after the bad header.
    std::string input = "Content-Length: 5\r\n\r\n{bad}"
                        "Content-Length: nope\r\n\r\n"
                        "Content-Length: 58\r\n\r\n"
                        R"({"jsonrpc":"2.0","id":1,"method":"shutdown","params":null})";
    ASSERT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    // Closing the writing end just before gives the server the end of its input, without which
    // this join would wait forever. Replies are read only afterwards, so together they have to fit
    // into the pipe's buffer.
    server.join();
    ::close(out[1]);
    std::string output;
    char buffer[4096];
    // read() returns 0 once no writing end is open, which is why out[1] is closed first, and only
    // after the server has finished with it.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::close(in[0]);
    // Read after the join, so the thread's write to status is complete.
    EXPECT_EQ(status, 1); // no exit notification
    EXPECT_NE(output.find(R"("code":-32700,"message":"the message is not JSON")"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("bad message header: Content-Length is not a number"), std::string::npos);
    EXPECT_NE(output.find(R"("code":-32002)"), std::string::npos); // shutdown before initialize
}

} // namespace
} // namespace tk::lsp

namespace tk::lsp {
namespace {
#endif

TEST(Folding, ProceduresAndTheirNestedBlocks) {
    TempDir dir;
    test::PutFile(dir / "F.bas", "Attribute VB_Name = \"F\"\r\n" // 0
                                 "Sub Walk(n As Integer)\r\n"    // 1
                                 "    If n > 0 Then Beep\r\n"    // 2: one line, no block
                                 "    For i = 1 To n\r\n"        // 3
                                 "        Select Case i\r\n"     // 4
                                 "        Case 1\r\n"            // 5
                                 "            Do\r\n"            // 6
                                 "            Loop\r\n"          // 7
                                 "        End Select\r\n"        // 8
                                 "    Next\r\n"                  // 9
                                 "End Sub\r\n");                 // 10
    Client client;
    client.Initialize(dir.path());
    Json ranges = client.Result("textDocument/foldingRange",
                                {{"textDocument", {{"uri", UriFromPath(dir / "F.bas")}}}});
    std::vector<std::string> folds;
    for (const Json& r : ranges)
        folds.push_back(std::to_string(r["startLine"].get<long>()) + "-" +
                        std::to_string(r["endLine"].get<long>()));
    // The procedure comes first, then its blocks in the order they close, so inner ones precede
    // outer ones: Loop on 7, End Select on 8, Next on 9. The end is the line of the closing
    // statement itself, and neither the single-line If nor the Case makes a fold.
    EXPECT_EQ(folds, (std::vector<std::string>{"1-10", "6-7", "4-8", "3-9"}));
}

} // namespace
} // namespace tk::lsp

namespace tk::lsp {
namespace {

TEST(ProjectDiscovery, EveryProjectOfTheFolderOrTheOnesNamed) {
    TempDir dir;
    test::PutFile(dir / "A.vbp", "Module=ModA; ModA.bas\r\n");
    test::PutFile(dir / "ModA.bas", "Attribute VB_Name = \"ModA\"\r\n");
    test::PutFile(dir / "sub/B.vbp", "Module=ModB; ModB.bas\r\n");
    test::PutFile(dir / "sub/ModB.bas", "Attribute VB_Name = \"ModB\"\r\n");
    test::PutFile(dir / "sub/C.mak", "ModC.bas\r\n");
    test::PutFile(dir / "sub/ModC.bas", "Attribute VB_Name = \"ModC\"\r\n");
    // Starts a new client on each call, since a server takes its root and options at initialize
    // and accepts that once. The module names found by the query show which projects were loaded.
    auto modules = [&](Json options, const std::string& root) {
        Client client;
        client.Initialize(root, std::move(options));
        std::vector<std::string> names;
        for (const Json& s : client.Result("workspace/symbol", {{"query", "Mod"}}))
            names.push_back(s["name"]);
        return names;
    };
    // The top folder's own project first; the ones below only without one.
    EXPECT_EQ(modules(Json::object(), dir.path()), std::vector<std::string>{"ModA"});
    // Both kinds of project file in one folder are taken, the .vbp and the .mak.
    EXPECT_EQ(modules(Json::object(), dir / "sub"), (std::vector<std::string>{"ModB", "ModC"}));
    // The option is one path or a list of them, relative to the root. It replaces the search:
    // sub/C.mak is loaded here although A.vbp lies in the top folder.
    EXPECT_EQ(modules({{"project", "sub/C.mak"}}, dir.path()), std::vector<std::string>{"ModC"});
    EXPECT_EQ(modules({{"project", {"A.vbp", "sub/B.vbp"}}}, dir.path()),
              (std::vector<std::string>{"ModA", "ModB"}));
    // With its own project gone, the top folder falls back to the ones below it, which the first
    // call did not report.
    std::filesystem::remove(dir / "A.vbp");
    EXPECT_EQ(modules(Json::object(), dir.path()), (std::vector<std::string>{"ModB", "ModC"}));
}

} // namespace
} // namespace tk::lsp

namespace tk::lsp {
namespace {

TEST_F(ServerTest, TheStampCheckNoticesFilesChangedAddedAndRemoved) {
    client.Initialize(dir.path());
    // The first call gives the later ones something to compare with, so it has to come before the
    // files change.
    client.server().CheckStamps(); // the stamps as found
    test::PutFile(Path("Missing.frm"), "VERSION 4.00\r\nBegin VB.Form frmMissing\r\nEnd\r\n");
    std::string util = test::FileBytes(Path("Util.bas"));
    // Cuts the text off at the last "End Sub", which leaves the final procedure open. The file
    // also gets shorter, so its size changes along with its time.
    test::PutFile(Path("Util.bas"), util.substr(0, util.rfind("End Sub")));
    client.server().CheckStamps();
    // The stamp check notices the change, and the findings for Util.bas are read after the due
    // checks have run. The finding is the same one the edit in the editor gave.
    client.server().RunDue(Server::Clock::now());
    EXPECT_EQ(client.Diagnostics(Path("Fixture.vbp")), Json::array());
    EXPECT_EQ(Codes(client.Diagnostics(Path("Util.bas"))),
              std::vector<std::string>{"unterminated-procedure@10"});
    std::filesystem::remove(Path("Missing.frm"));
    client.server().CheckStamps();
    // The removal is noticed as well, and the project's finding comes back right after the stamp
    // check, without a call to RunDue().
    EXPECT_EQ(Codes(client.Diagnostics(Path("Fixture.vbp"))),
              std::vector<std::string>{"missing-file@3"});
}

} // namespace
} // namespace tk::lsp
