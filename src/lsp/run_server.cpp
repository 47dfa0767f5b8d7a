// The server on two file descriptors: a reader thread takes frames off the
// input (and acts on $/cancelRequest at once, so a long request can stop),
// the main thread answers them in order and runs the debounced work.

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <thread>

#include "lsp/server.h"
#include "lsp/transport.h"

namespace tk::lsp {

namespace {

struct Inbox {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Frame> frames;
    bool ended = false;
};

#ifdef _WIN32
long ReadSome(int fd, char* buffer, std::size_t size) {
    return ::_read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
long WriteSome(int fd, const char* bytes, std::size_t size) {
    return ::_write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
#else
long ReadSome(int fd, char* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}
long WriteSome(int fd, const char* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}
#endif

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        long n = WriteSome(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ProcessGone(long pid) {
#ifdef _WIN32
    if (pid <= 0)
        return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    bool gone = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return gone;
#else
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
#endif
}

} // namespace

// Shared with the reader thread, which may outlive the call while it
// waits in read().
struct Session {
    explicit Session(int out)
        : writer([this, out](std::string_view bytes) {
              if (!WriteAll(out, bytes))
                  outputGone = true;
              return !outputGone;
          }),
          server([this](const std::string& body) { writer.Write(body); }) {}
    std::atomic<bool> outputGone = false;
    FrameWriter writer;
    Server server;
    Inbox inbox;
};

int RunServer(int in, int out) {
#ifndef _WIN32
    ::signal(SIGPIPE, SIG_IGN);
#endif
    auto session = std::make_shared<Session>(out);
    Server& server = session->server;
    Inbox& inbox = session->inbox;
    std::atomic<bool>& outputGone = session->outputGone;

    std::thread reader([session, in] {
        Inbox& inbox = session->inbox;
        FrameReader frames([in](char* buffer, std::size_t size) -> std::size_t {
            for (;;) {
                long n = ReadSome(in, buffer, size);
                if (n < 0 && errno == EINTR)
                    continue;
                return n > 0 ? static_cast<std::size_t>(n) : 0;
            }
        });
        for (;;) {
            Frame frame = frames.Next();
            if (frame.kind == Frame::End)
                break;
            if (frame.kind == Frame::Message &&
                frame.body.find("$/cancelRequest") != std::string::npos) {
                Json message = Json::parse(frame.body, nullptr, false);
                if (message.is_object() && message["method"] == "$/cancelRequest" &&
                    message.contains("params") && message["params"].is_object() &&
                    message["params"].contains("id"))
                    session->server.Cancel(message["params"]["id"]);
            }
            std::lock_guard lock(inbox.mutex);
            inbox.frames.push_back(std::move(frame));
            inbox.ready.notify_one();
        }
        std::lock_guard lock(inbox.mutex);
        inbox.ended = true;
        inbox.ready.notify_one();
    });

    auto nextStampCheck = Server::Clock::now();
    for (;;) {
        Frame frame;
        bool have = false, ended = false;
        {
            std::unique_lock lock(inbox.mutex);
            // Wake at least every second to see whether the client lives.
            auto until = Server::Clock::now() + std::chrono::seconds(1);
            if (auto due = server.NextDeadline(); due && *due < until)
                until = *due;
            inbox.ready.wait_until(lock, until,
                                   [&] { return !inbox.frames.empty() || inbox.ended; });
            if (!inbox.frames.empty()) {
                frame = std::move(inbox.frames.front());
                inbox.frames.pop_front();
                have = true;
            } else {
                ended = inbox.ended;
            }
        }
        if (have) {
            if (frame.kind == Frame::BadHeader)
                server.HandleBadHeader(frame.error);
            else
                server.Handle(frame.body);
        } else if (ended) {
            break; // the client closed its end: nobody is left to serve
        }
        if (server.exited() || outputGone)
            break;
        // Pending diagnostics wait while messages are queued, so a burst of
        // keystrokes is checked once.
        bool busy;
        {
            std::lock_guard lock(inbox.mutex);
            busy = !inbox.frames.empty();
        }
        if (!busy) {
            auto now = Server::Clock::now();
            if (now >= nextStampCheck) {
                server.CheckStamps();
                nextStampCheck = now + std::chrono::seconds(2);
            }
            server.RunDue(now);
        }
        if (ProcessGone(server.clientProcess()))
            break;
    }
    int status = server.exited() ? server.exitCode() : 1;
    // The reader may be blocked in read(); the process ends with it.
    reader.detach();
    return status;
}

} // namespace tk::lsp
