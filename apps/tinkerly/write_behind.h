#pragma once
// Standard output written on a thread of its own, so the system's copying
// of the bytes overlaps the making of what follows.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli.h"

namespace tk::cli {

class WriteBehind {
public:
    explicit WriteBehind(Io& io);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The bytes are copied: the caller may reuse its own at once. Waits
    // while a few pieces are still to be written.
    void Write(std::string_view bytes);
    // Waits until all is written; false when a write failed.
    bool Finish();

private:
    void Run();

    static constexpr std::size_t kPieces = 4;

    Io& io_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_; // written pieces, their memory kept for reuse
    bool finished_ = false, failed_ = false;
    std::thread thread_;
};

} // namespace tk::cli
