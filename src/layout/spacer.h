#pragma once
// Vertical and Horizontal Space: one SpacerData record per selected
// control, kept in a keyed collection ordered along the spacing axis, and
// the even spacing computed over it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tk {

// One control being spaced, in Basic Integers. OrigTop is the control's
// position along the axis as first read, by which it is found again; Top
// (vertical) or Left (horizontal) receives the new position.
struct SpacerData {
    std::int16_t Height = 0;
    std::int16_t Top = 0;
    std::int16_t Left = 0;
    std::int16_t Width = 0;
    std::int16_t OrigTop = 0;
};

enum class SpacerAxis { Vertical, Horizontal };

// Top or Left, the record's position along the axis.
std::int16_t Position(const SpacerData& r, SpacerAxis axis);
// Height or Width, its extent along the axis.
std::int16_t Extent(const SpacerData& r, SpacerAxis axis);

// A position formatted "00000": "00120", "-00120".
std::string SpacerKey(std::int16_t position);

class SpacerCollection {
public:
    explicit SpacerCollection(SpacerAxis axis) : axis_(axis) {}

    // Inserts the record before the first one further along the axis, or
    // last. False, and nothing added, when a record with the same key (the
    // same position) is already there.
    bool Add(const SpacerData& record);

    // Keeps the first two records where they are and puts every later one
    // after its predecessor with the gap between the first two. A new
    // position that does not fit an Integer leaves that record where it was.
    void SpaceEvenly();

    // Where a control now at `current` along the axis goes: the position of
    // the record first read there (the last such record, should there be
    // more than one). None when no record was read there.
    std::optional<std::int16_t> NewPositionOf(std::int16_t current) const;

    const std::vector<std::pair<std::string, SpacerData>>& items() const { return items_; }
    SpacerAxis axis() const { return axis_; }

private:
    SpacerAxis axis_;
    std::vector<std::pair<std::string, SpacerData>> items_; // key, record
};

} // namespace tk
