/*
 * Keeps records sorted along one axis and moves the third and later ones to follow their
 * predecessors at a fixed gap. SpaceEvenly relies on the order Add builds and overwrites Top or
 * Left in place; NewPositionOf then leads from the original position, kept in OrigTop, to the new
 * one. Adding has to be finished before spacing, because Add compares current positions.
 */
#include "layout/spacer.h"

#include <cstdlib>
#include <limits>

namespace tk {

std::int16_t Position(const SpacerData& r, SpacerAxis axis) {
    return axis == SpacerAxis::Vertical ? r.Top : r.Left;
}

std::int16_t Extent(const SpacerData& r, SpacerAxis axis) {
    return axis == SpacerAxis::Vertical ? r.Height : r.Width;
}

std::string SpacerKey(std::int16_t position) {
    // Widened to int first, since the absolute value of -32768 does not fit 16 bits.
    std::string digits = std::to_string(std::abs(static_cast<int>(position)));
    if (digits.size() < 5)
        digits.insert(0, 5 - digits.size(), '0');
    return position < 0 ? "-" + digits : digits;
}

bool SpacerCollection::Add(const SpacerData& record) {
    std::string key = SpacerKey(Position(record, axis_));
    for (const auto& item : items_)
        if (item.first == key)
            return false;
    // Ordered by the position itself: the keys' text order would put -120
    // before -500.
    auto at = items_.begin();
    while (at != items_.end() && Position(at->second, axis_) <= Position(record, axis_))
        ++at;
    items_.insert(at, {std::move(key), record});
    return true;
}

void SpacerCollection::SpaceEvenly() {
    if (items_.size() < 3)
        return;
    const SpacerData& first = items_[0].second;
    const SpacerData& second = items_[1].second;
    // Negative when the first two overlap. With tops 0 and 150 and heights of 100 the gap is 50,
    // and a third record goes to 150 + 100 + 50 = 300.
    const long gap =
        long{Position(second, axis_)} - (long{Position(first, axis_)} + Extent(first, axis_));
    for (std::size_t i = 2; i < items_.size(); ++i) {
        // The predecessor already carries its new position, so shifts add up along the row.
        const SpacerData& previous = items_[i - 1].second;
        long next = long{Position(previous, axis_)} + Extent(previous, axis_) + gap;
        if (next < std::numeric_limits<std::int16_t>::min() ||
            next > std::numeric_limits<std::int16_t>::max())
            continue;
        SpacerData& r = items_[i].second;
        (axis_ == SpacerAxis::Vertical ? r.Top : r.Left) = static_cast<std::int16_t>(next);
    }
}

std::optional<std::int16_t> SpacerCollection::NewPositionOf(std::int16_t current) const {
    std::optional<std::int16_t> position;
    for (const auto& item : items_)
        if (item.second.OrigTop == current)
            position = Position(item.second, axis_);
    return position;
}

} // namespace tk
