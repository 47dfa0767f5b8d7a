#pragma once
// A file's commit run on a thread of its own, its new content handed over
// in pieces while the caller is still working the rest of it out: a large
// form is written and sent to the disk while it is being read. What goes
// is written to the commit's temporary only, so a caller that finds at the
// end that the run must not happen abandons it and the file stays as it
// was, its temporary gone.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/file_system.h"

namespace tk {

class BackgroundCommit {
public:
    // What commits the file: it calls `produce` with the temporary and
    // publishes it once that returns, or drops it when it raises.
    using Produce = std::function<void(FileHandle&)>;
    using Commit = std::function<void(const Produce& produce)>;

    explicit BackgroundCommit(Commit commit);
    // Abandons the commit unless Finish ran.
    ~BackgroundCommit();
    BackgroundCommit(const BackgroundCommit&) = delete;
    BackgroundCommit& operator=(const BackgroundCommit&) = delete;

    // Bytes that stay where they are until Finish or Abandon returns (the
    // mapped form).
    void Put(std::string_view bytes);
    // Bytes that may change or go once the call returns: copied.
    void PutCopy(std::string_view bytes);

    // The content is complete: waits for the commit and raises its failure.
    void Finish();
    // The run is off: waits for the commit to give up and drop its
    // temporary. Raises nothing; returns what the commit itself failed
    // with before it was stopped, if it did.
    std::exception_ptr Abandon();
    // The same without waiting: the commit gives up while the caller goes
    // on, and is waited for by Abandon or when this is dropped.
    void Drop();

private:
    struct Piece {
        std::string_view bytes;
        std::string owned; // PutCopy's bytes; `bytes` is then empty
    };
    enum class State { Open, Complete, Abandoned };

    void Add(Piece piece);
    void Run();
    void WritePieces(FileHandle& out);
    void Signal(State state);
    void Stop(State state);

    Commit commit_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Piece> pieces_;
    State state_ = State::Open;
    std::atomic<bool> abandoned_ = false; // looked at between writes, unlocked
    bool failed_ = false;                 // the commit raised: what is put is dropped
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace tk
