#pragma once
// Copy Controls with pictures: the copied blocks' references into the
// source form's pictures file are pointed at the target's pictures file,
// and the records they name are appended to it, so the target no longer
// depends on the source's file.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tk {

class PictureCarrier {
public:
    // `sourceStem` is the name references to the source's file carry (the
    // source form's name without extension), `sourceFrx` that file's bytes
    // (nothing when there is none); `targetStem` the name the rewritten
    // references get; `targetSize` the size of the target's file now.
    PictureCarrier(std::string sourceStem, std::optional<std::string> sourceFrx,
                   std::string targetStem, std::uint64_t targetSize);

    // Rewrites every reference to the source's file in `blocks` (CR LF
    // lines). Raises a FormFileError (role Source) naming the line when the
    // source has no pictures file or a record does not fit in it; `blocks`
    // is then unusable.
    void Rewrite(std::string& blocks);

    // The records to append to the target's file, in order; "" when the
    // blocks referred to none.
    const std::string& appended() const { return appended_; }
    // The names of other pictures files the blocks refer to (left as they
    // are), upper-cased, each once.
    const std::set<std::string>& otherFiles() const { return otherFiles_; }

private:
    std::string RewriteLine(std::string_view line);

    std::string sourceStem_;
    std::optional<std::string> sourceFrx_;
    std::string targetStem_;
    std::uint64_t targetSize_;
    std::string appended_;
    std::map<std::uint64_t, std::uint64_t> moved_; // source offset -> target offset
    std::set<std::string> otherFiles_;
};

} // namespace tk
