#pragma once
// Lets a mapped file's pages go as one pass over it leaves them behind, so
// a pass over a form of hundreds of megabytes holds a few megabytes of it.
// A page let go and read again is read back from the file.

#include <algorithm>
#include <cstddef>

#include "files/file_bytes.h"

namespace tk::check {

class PassedPages {
public:
    PassedPages() = default;
    // `base`: where the text the pass reads starts in `bytes`.
    PassedPages(const FileBytes* bytes, std::size_t base) : bytes_(bytes), base_(base) {
        Ahead(0, 2 * kStep);
    }

    // The pass is done with everything before `pos` (from `base`): those
    // pages go, and the next step's are mapped in one go.
    void Passed(std::size_t pos) {
        if (bytes_ && pos >= done_ + kStep) {
            bytes_->Release(base_ + done_, base_ + pos);
            Ahead(pos + kStep, pos + 2 * kStep);
            done_ = pos;
        }
    }

private:
    void Ahead(std::size_t from, std::size_t to) const {
        if (bytes_)
            bytes_->Prefetch(std::min(base_ + from, bytes_->size()),
                             std::min(base_ + to, bytes_->size()));
    }

    static constexpr std::size_t kStep = std::size_t{4} << 20;
    const FileBytes* bytes_ = nullptr;
    std::size_t base_ = 0;
    std::size_t done_ = 0;
};

} // namespace tk::check
