/*
 * Reads a file on a background thread into a ring of reused blocks while the caller takes them
 * through Next. Run fills and counts the blocks, Next hands them out in the same order, and both
 * wait on one condition variable. The mutex covers only the counts and flags, since a block
 * belongs to one side at a time. A failure in Run is stored and rethrown by Next once the blocks
 * already read are used up.
 */
#include "read_ahead.h"

namespace tk::cli {

ReadAhead::ReadAhead(FileSystem& fs, std::string path) : blocks_(kBlocks) {
    for (Block& b : blocks_)
        b.bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
    thread_ = std::thread([this, &fs, path = std::move(path)] { Run(fs, path); });
}

ReadAhead::~ReadAhead() {
    {
        // Wakes a reader waiting for a free block; a Read already under way must return before the
        // join does.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ReadAhead::Run(FileSystem& fs, const std::string& path) {
    try {
        auto file = fs.Open(path, OpenMode::Read);
        for (;;) {
            std::size_t slot;
            {
                // With four blocks and none taken, reading pauses at three filled, as 3 + 1 < 0 +
                // 4 is false.
                std::unique_lock lock(mutex_);
                // The block the user holds is not refilled under it.
                changed_.wait(lock, [&] { return stop_ || filled_ + 1 < taken_ + kBlocks; });
                if (stop_)
                    return;
                slot = filled_ % kBlocks;
            }
            Block& block = blocks_[slot];
            block.size = file->Read(block.bytes.get(), kBlockSize);
            {
                std::lock_guard lock(mutex_);
                if (block.size == 0)
                    ended_ = true;
                else
                    ++filled_;
            }
            changed_.notify_all();
            if (block.size == 0)
                break;
        }
        file->Close();
    } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
        ended_ = true;
    }
    changed_.notify_all();
}

std::string_view ReadAhead::Next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return taken_ < filled_ || ended_; });
    if (taken_ == filled_) {
        if (failure_)
            std::rethrow_exception(failure_);
        return {};
    }
    const Block& block = blocks_[taken_ % kBlocks];
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return {block.bytes.get(), block.size};
}

} // namespace tk::cli
