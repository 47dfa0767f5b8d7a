// Feeds the language server a byte stream as a client would send it: each
// run starts a fresh server on a copy of the fixture project, initializes
// it and opens a module, then reads the input as framed messages (headers,
// a blank line, a body), broken ones included. Checks that the server never
// crashes or hangs, and that everything it sends is one JSON-RPC 2.0 object.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "lsp/protocol.h"
#include "lsp/server.h"
#include "lsp/transport.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok, const char* what) {
    if (ok)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

const fs::path& Folder() {
    static fs::path dir = [] {
        char name[] = "/tmp/fuzz-lsp-XXXXXX";
        Check(::mkdtemp(name) != nullptr, "no temporary folder");
        return fs::path(name);
    }();
    return dir;
}

// The fixture afresh: commands may have cloned or rewritten forms.
fs::path FreshProject() {
    fs::path project = Folder() / "p";
    fs::remove_all(project);
    fs::copy(TK_LSP_FIXTURE, project, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(project))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    return project;
}

std::string Framed(const tk::lsp::Json& message) {
    std::string body = message.dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tk::lsp::Json;
    fs::path project = FreshProject();
    tk::lsp::Server server([](const std::string& body) {
        Json sent = Json::parse(body, nullptr, false);
        Check(sent.is_object(), "the server sent something that is not a JSON object");
        Check(sent.value("jsonrpc", "") == "2.0", "the server sent a message without jsonrpc 2.0");
    });

    std::string module = tk::lsp::UriFromPath((project / "Util.bas").string());
    std::string stream =
        Framed({{"jsonrpc", "2.0"},
                {"id", 0},
                {"method", "initialize"},
                {"params",
                 {{"processId", nullptr},
                  {"rootUri", tk::lsp::UriFromPath(project.string())},
                  {"capabilities", Json::object()}}}}) +
        Framed({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", Json::object()}}) +
        Framed({{"jsonrpc", "2.0"},
                {"method", "textDocument/didOpen"},
                {"params",
                 {{"textDocument",
                   {{"uri", module},
                    {"languageId", "vb"},
                    {"version", 1},
                    {"text", "Sub Main()\r\n    x = 1\r\nEnd Sub\r\n"}}}}}});
    stream.append(reinterpret_cast<const char*>(data), size);
    // "@D" in a message names the project's folder as a URI, so seeds can
    // name its files wherever the run puts it.
    std::string folder = tk::lsp::UriFromPath(project.string());

    std::size_t pos = 0;
    tk::lsp::FrameReader reader([&](char* buffer, std::size_t room) {
        std::size_t n = std::min(room, stream.size() - pos);
        stream.copy(buffer, n, pos);
        pos += n;
        return n;
    });
    for (int frames = 0; frames < 256 && !server.exited(); ++frames) {
        tk::lsp::Frame frame = reader.Next();
        if (frame.kind == tk::lsp::Frame::End)
            break;
        if (frame.kind == tk::lsp::Frame::BadHeader)
            server.HandleBadHeader(frame.error);
        else {
            for (std::size_t at = frame.body.find("@D");
                 at != std::string::npos && frame.body.size() < tk::lsp::kMaxContent;
                 at = frame.body.find("@D", at + folder.size()))
                frame.body.replace(at, 2, folder);
            server.Handle(frame.body);
        }
    }
    // Debounced diagnostics run too.
    server.RunDue(tk::lsp::Server::Clock::now() + std::chrono::hours(1));
    return 0;
}
