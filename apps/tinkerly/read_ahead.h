#pragma once
// A file read on a thread of its own, a few blocks ahead of its reader, so
// the system's copying of the bytes overlaps the work on them.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/file_system.h"

namespace tk::cli {

class ReadAhead {
public:
    ReadAhead(FileSystem& fs, std::string path);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block of the file, empty at its end; it lasts until the
    // next call. What failed on the way (opening, reading) is thrown here.
    std::string_view Next();

private:
    void Run(FileSystem& fs, const std::string& path);

    static constexpr std::size_t kBlockSize = std::size_t{1} << 18;
    static constexpr std::size_t kBlocks = 4;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Blocks go round: the reader fills them in turn, the user takes them
    // in the same order. `filled_` counts those read, `taken_` those handed
    // out, so filled_ - taken_ are waiting and taken_ + kBlocks - 1 - filled_
    // (the one the user holds kept back) are free.
    std::size_t filled_ = 0, taken_ = 0;
    bool ended_ = false, stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace tk::cli
