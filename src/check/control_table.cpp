#include "check/control_table.h"

#include <stdexcept>

#include "text/strings.h"

namespace tk::check {

std::uint32_t ControlTable::Hash(std::string_view name) {
    // FNV-1a over the upper-case bytes, so names equal but for case meet.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(UpperChar(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

std::size_t ControlTable::Slot(std::string_view name, std::uint32_t hash) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        std::uint64_t s = slots_[i];
        if (s == kFree || (s >> 32 == hash && EqualsNoCase(this->name(static_cast<Id>(s)), name)))
            return i;
    }
}

void ControlTable::Reserve(std::size_t blocks) {
    blocks_.reserve(blocks);
    names_.reserve(blocks * 8);
}

ControlTable::Id ControlTable::Add(std::string_view name, long line) {
    if (blocks_.size() >= kNone)
        throw std::length_error("too many blocks in one form");
    blocks_.push_back({names_.size(), line});
    names_ += name;
    return static_cast<Id>(blocks_.size() - 1);
}

void ControlTable::Prefetch(std::uint32_t hash) const {
#if defined(__GNUC__)
    if (!slots_.empty())
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#else
    (void)hash;
#endif
}

void ControlTable::Index() {
    const std::size_t n = blocks_.size();
    // At most two thirds full, so probes stay short; sized once, as every
    // name is known by now.
    std::size_t count = 32;
    while (3 * n > 2 * count)
        count *= 2;
    slots_.assign(count, kFree);
    std::vector<std::uint32_t> hashes(n);
    for (std::size_t b = 0; b < n; ++b)
        hashes[b] = Hash(name(static_cast<Id>(b)));
    // Each slot is a cache miss in a table of megabytes: the ones a few
    // names ahead are asked for while this one is placed.
    constexpr std::size_t kAhead = 16;
    for (std::size_t b = 0; b < n; ++b) {
        if (b + kAhead < n)
            Prefetch(hashes[b + kAhead]);
        Id id = static_cast<Id>(b);
        Block& block = blocks_[id];
        block.next = block.last = kNone;
        std::size_t slot = Slot(name(id), hashes[b]);
        if (slots_[slot] == kFree) {
            slots_[slot] = std::uint64_t{hashes[b]} << 32 | id;
            block.last = id;
        } else {
            Id first = static_cast<Id>(slots_[slot]);
            blocks_[blocks_[first].last].next = id;
            blocks_[first].last = id;
        }
    }
}

void ControlTable::SetIndex(Id block, std::optional<int> index) {
    Block& b = blocks_[block];
    b.flags = static_cast<std::uint8_t>(kIndexSeen | (index ? kHasIndex : 0));
    b.index = index.value_or(0);
}

std::string_view ControlTable::name(Id block) const {
    std::size_t end = block + 1 < blocks_.size() ? blocks_[block + 1].at : names_.size();
    return std::string_view(names_).substr(blocks_[block].at, end - blocks_[block].at);
}

std::optional<int> ControlTable::index(Id block) const {
    if (!(blocks_[block].flags & kHasIndex))
        return std::nullopt;
    return blocks_[block].index;
}

bool ControlTable::HasControl(std::string_view name, std::uint32_t hash) const {
    if (slots_.empty())
        return false;
    std::uint64_t s = slots_[Slot(name, hash)];
    if (s == kFree)
        return false;
    Id first = static_cast<Id>(s);
    // Only block 0 is the form; a control of its name comes after it.
    return first != 0 || blocks_[first].next != kNone;
}

std::vector<ControlTable::Id> ControlTable::SharedNames() const {
    std::vector<Id> out;
    for (Id b = 0; b < blocks_.size(); ++b)
        if (blocks_[b].last != kNone && blocks_[b].next != kNone)
            out.push_back(b);
    return out;
}

} // namespace tk::check
