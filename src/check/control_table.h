#pragma once
// The form's blocks as the checks need them: name, line and control-array
// index of each, in file order, grouped by name without regard to case. A
// few machine words a block, so a form of a million controls stays small.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk::check {

class ControlTable {
public:
    using Id = std::uint32_t;
    static constexpr Id kNone = ~Id{0};

    // Room for about `blocks` blocks; a guess, as pages never used cost
    // nothing, while growing copies all and faults in new pages.
    void Reserve(std::size_t blocks);
    // The form's own block comes first; every later one is a control.
    Id Add(std::string_view name, long line);
    // Groups the blocks by name once they are all added; HasControl,
    // SharedNames and NextOfName need it.
    void Index();
    // Only the first Index line of a block counts; `index` is none when
    // that line holds no number.
    void SetIndex(Id block, std::optional<int> index);
    bool indexSeen(Id block) const { return blocks_[block].flags & kIndexSeen; }

    std::size_t size() const { return blocks_.size(); }
    std::string_view name(Id block) const;
    long line(Id block) const { return blocks_[block].line; }
    std::optional<int> index(Id block) const;

    // True when a control (not the form) carries the name, in any case. A
    // caller with many names to look up can start loading a name's slot
    // early (Prefetch) and ask later with the same hash.
    static std::uint32_t Hash(std::string_view name);
    void Prefetch(std::uint32_t hash) const;
    bool HasControl(std::string_view name, std::uint32_t hash) const;
    bool HasControl(std::string_view name) const { return HasControl(name, Hash(name)); }

    // The first block of each name that more than one block carries, in
    // file order; NextOfName walks the rest of that name, kNone after the last.
    std::vector<Id> SharedNames() const;
    Id NextOfName(Id block) const { return blocks_[block].next; }

private:
    static constexpr std::uint8_t kIndexSeen = 1, kHasIndex = 2;

    struct Block {
        std::uint64_t at; // the name's start in names_; it ends where the next one starts
        long line;
        Id next = kNone; // the next block of the same name
        Id last = kNone; // for the first of a name: its last block
        int index = 0;
        std::uint8_t flags = 0;
    };

    // The slot of the name's first block, or the free slot it would take.
    std::size_t Slot(std::string_view name, std::uint32_t hash) const;

    std::string names_; // every name as written, one after another
    std::vector<Block> blocks_;
    // Open addressing over the first block of each name: its hash above
    // its id, so a probe tells most other names apart without reading
    // them; kFree marks a free slot.
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};
    std::vector<std::uint64_t> slots_;
};

} // namespace tk::check
