#include "check/control_table.h"

#include <stdexcept>

#include "text/strings.h"

namespace tk::check {

std::uint64_t ControlTable::Hash(std::string_view name) {
    // FNV-1a over the upper-case bytes, so names equal but for case meet.
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(UpperChar(c));
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

std::size_t ControlTable::Slot(std::string_view name, std::uint64_t hash) const {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Id b = slots_[i];
        if (b == kNone || EqualsNoCase(this->name(b), name))
            return i;
    }
}

void ControlTable::Grow() {
    std::vector<Id> old(slots_.size() < 16 ? 32 : slots_.size() * 2, kNone);
    old.swap(slots_);
    for (Id b : old)
        if (b != kNone)
            slots_[Slot(name(b), Hash(name(b)))] = b;
}

ControlTable::Id ControlTable::Add(std::string_view name, long line) {
    if (blocks_.size() >= kNone)
        throw std::length_error("too many blocks in one form");
    if (2 * (distinct_ + 1) > slots_.size())
        Grow();
    Id id = static_cast<Id>(blocks_.size());
    blocks_.push_back({names_.size(), line});
    names_ += name;
    std::size_t slot = Slot(name, Hash(name));
    if (Id first = slots_[slot]; first == kNone) {
        slots_[slot] = id;
        blocks_[id].last = id;
        ++distinct_;
    } else {
        blocks_[blocks_[first].last].next = id;
        blocks_[first].last = id;
    }
    return id;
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

bool ControlTable::HasControl(std::string_view upper) const {
    if (slots_.empty())
        return false;
    Id first = slots_[Slot(upper, Hash(upper))];
    if (first == kNone)
        return false;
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
