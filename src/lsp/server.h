#pragma once
// The language server: takes the client's messages one at a time, keeps the
// workspace, answers requests and pushes diagnostics. Transport-free, so
// the tests drive it message by message; RunServer wires it to stdio.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "lsp/protocol.h"
#include "lsp/workspace.h"

namespace tk::lsp {

class Server {
public:
    using Clock = std::chrono::steady_clock;
    // `send` writes one JSON message to the client.
    explicit Server(std::function<void(const std::string&)> send);

    // One message's JSON text as it came in.
    void Handle(const std::string& body);
    // A frame whose headers could not be read.
    void HandleBadHeader(const std::string& error);

    // Marks a request cancelled; safe from another thread, so the reader
    // can cancel a request the server is still busy with.
    void Cancel(const Json& id);

    // When pending work (debounced diagnostics) is due; none when idle.
    std::optional<Clock::time_point> NextDeadline() const;
    void RunDue(Clock::time_point now);

    // The stamp check for clients that do not report file changes: a
    // project file changed on disk is read again, and a file of it that
    // changed (and is not open) is checked again.
    void CheckStamps();

    bool exited() const { return exited_; }
    // 0 after shutdown then exit, 1 for an exit without shutdown.
    int exitCode() const { return shutdown_ ? 0 : 1; }
    // The client's process, from initialize; 0 when not given.
    long clientProcess() const { return clientProcess_; }

    Workspace& workspace() { return workspace_; }

    // True when the request is cancelled; long loops call it.
    bool Cancelled() const;

private:
    void Dispatch(const Json& message);
    // A request's result: JSON, or for the large answers (thousands of
    // locations) JSON text written directly, which costs far less.
    struct Answer {
        Answer(Json value) : json(std::move(value)) {}
        explicit Answer(std::string text) : raw(std::move(text)) {}
        Json json;
        std::string raw;
    };
    Answer Request(const std::string& method, const Json& params);
    void Notification(const std::string& method, const Json& params);
    void Reply(const Json& id, Json result);
    void ReplyError(const Json& id, int code, const std::string& message);
    void Send(const Json& message);
    // A request of ours to the client; `done` gets the result (null on an error).
    void Ask(const std::string& method, const Json& params, std::function<void(const Json&)> done);

    Json Initialize(const Json& params);
    void Initialized();
    void DidOpen(const Json& params);
    void DidChange(const Json& params);
    void DidSave(const Json& params);
    void DidClose(const Json& params);
    void DidChangeWatchedFiles(const Json& params);
    Json ExecuteCommand(const Json& params);

    // The document a request names; raises InvalidParams for a file the
    // server cannot read.
    std::string PathOf(const Json& params);
    std::shared_ptr<const TextDocument> DocumentOf(const std::string& path);

    void ScheduleDiagnostics(const std::string& path, bool now);
    void PublishFile(const std::string& path);
    void PublishProject(ProjectState& project);
    void Publish(const std::string& path, const Json& diagnostics);

    std::function<void(const std::string&)> send_;
    Workspace workspace_;
    bool initialized_ = false;
    bool shutdown_ = false;
    bool exited_ = false;
    long clientProcess_ = 0;
    std::chrono::milliseconds debounce_{200};
    bool watchRegistration_ = false;
    int indentWidth_ = 3; // the add-in's Indent
    int formatWidth_ = 4; // as `tinkerly format`, whatever the editor's tab size

    std::map<std::string, Clock::time_point> pending_;              // diagnostics due per file
    std::set<std::string> published_;                               // files with diagnostics shown
    std::map<std::string, std::pair<long long, long long>> stamps_; // time, size when checked

    mutable std::mutex cancelMutex_;
    std::set<std::string> cancelled_;
    std::string current_; // the request being answered, as dumped JSON

    int nextOwnId_ = 1;
    std::map<std::string, std::function<void(const Json&)>> asked_;
};

// Reads frames from `in`, writes replies to `out` until exit or the end of
// the input (or the client process is gone); returns the exit status.
int RunServer(int in, int out);

} // namespace tk::lsp
