/*
 * Passes output from the caller to a single writing thread through a short queue, and hands the
 * written buffers back for reuse. One mutex guards the queue, the spare buffers and the flags.
 * Finish lets the queue drain and joins the thread, so Write must not be called after it.
 */
#include "write_behind.h"

namespace tk::cli {

WriteBehind::WriteBehind(Io& io) : io_(io), thread_([this] { Run(); }) {}

WriteBehind::~WriteBehind() {
    Finish();
}

void WriteBehind::Write(std::string_view bytes) {
    std::string piece;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_.size() < kPieces; });
        if (!spare_.empty()) {
            piece = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    // Copied outside the lock, so the thread can take and return pieces meanwhile.
    piece.assign(bytes);
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(piece));
    }
    changed_.notify_all();
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !waiting_.empty() || finished_; });
        // Empty here means finished, so pieces queued before Finish are still taken.
        if (waiting_.empty())
            return;
        std::string piece = std::move(waiting_.front());
        waiting_.pop_front();
        bool failed = failed_;
        lock.unlock();
        // After a failed write the rest is dropped: the output is broken.
        if (!failed && !WriteOut(io_, piece))
            failed = true;
        lock.lock();
        failed_ = failed;
        spare_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

bool WriteBehind::Finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    return !failed_;
}

} // namespace tk::cli
