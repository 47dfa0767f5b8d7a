/*
 * Hands queued bytes from the caller to a worker thread that feeds them to the commit. Put and
 * PutCopy add pieces under the mutex, and WritePieces, called back from inside the commit, takes
 * them in batches. The state leaves Open once, for Complete or Abandoned, and Finish and Abandon
 * then join the worker before collecting its failure.
 */
#include "formfile/background_commit.h"

#include <algorithm>
#include <utility>

namespace tk {

namespace {

// What the produce raises when the caller abandons the run.
struct Abandoned {};

// Pieces of at most 1 MB: single writes of a hundred MB cost the system
// more.
constexpr std::size_t kMostAtOnce = std::size_t{1} << 20;

} // namespace

BackgroundCommit::BackgroundCommit(Commit commit)
    : commit_(std::move(commit)), thread_([this] { Run(); }) {}

BackgroundCommit::~BackgroundCommit() {
    Abandon();
}

void BackgroundCommit::Run() {
    try {
        commit_([this](FileHandle& out) { WritePieces(out); });
    } catch (const Abandoned&) {
        // The caller knows.
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    // Reached after success too, so anything put once the commit has ended is dropped.
    std::lock_guard lock(mutex_);
    failed_ = true;
    pieces_.clear();
}

void BackgroundCommit::WritePieces(FileHandle& out) {
    std::vector<Piece> taken;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !pieces_.empty() || state_ != State::Open; });
            if (state_ == State::Abandoned)
                throw Abandoned{};
            // Complete ends the loop only once the queue is empty, so pieces put before Finish
            // still get written; Abandoned, tested first, discards them.
            if (pieces_.empty())
                return; // complete, all written
            // Taking the whole batch lets the slow writes run unlocked, without holding up Put.
            taken.swap(pieces_);
        }
        for (const Piece& piece : taken) {
            std::string_view bytes = piece.owned.empty() ? piece.bytes : piece.owned;
            // 2,500,000 bytes go out as two writes of 1,048,576 and one of 402,848, with
            // abandonment checked before each.
            for (std::size_t at = 0; at < bytes.size(); at += kMostAtOnce) {
                if (abandoned_)
                    throw Abandoned{};
                out.Write(bytes.substr(at, std::min(bytes.size() - at, kMostAtOnce)));
            }
        }
        taken.clear();
    }
}

void BackgroundCommit::Put(std::string_view bytes) {
    if (!bytes.empty())
        Add({bytes, {}});
}

void BackgroundCommit::PutCopy(std::string_view bytes) {
    if (!bytes.empty())
        Add({{}, std::string(bytes)});
}

void BackgroundCommit::Add(Piece piece) {
    std::lock_guard lock(mutex_);
    if (failed_ || state_ != State::Open)
        return;
    pieces_.push_back(std::move(piece));
    ready_.notify_one();
}

void BackgroundCommit::Signal(State state) {
    std::lock_guard lock(mutex_);
    // The first signal wins: the destructor's Abandon after Finish changes nothing.
    if (state_ == State::Open) {
        state_ = state;
        abandoned_ = state == State::Abandoned;
    }
    ready_.notify_one();
}

void BackgroundCommit::Stop(State state) {
    Signal(state);
    if (thread_.joinable())
        thread_.join();
}

void BackgroundCommit::Finish() {
    Stop(State::Complete);
    std::exception_ptr failure;
    {
        std::lock_guard lock(mutex_);
        failure = failure_;
        failure_ = nullptr;
    }
    if (failure)
        std::rethrow_exception(failure);
}

std::exception_ptr BackgroundCommit::Abandon() {
    Stop(State::Abandoned);
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, nullptr);
}

void BackgroundCommit::Drop() {
    // Without a join the worker may still be reading bytes given to Put, so they must outlive this
    // call.
    Signal(State::Abandoned);
}

} // namespace tk
