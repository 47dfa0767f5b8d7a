#pragma once
// The arithmetic of Align and Size, apart from the host: what each selected
// control is to be given, from what was read off the controls.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// One selected control as Align measured it: its edge property (Left or
// Top) and, for Align Right and Bottom, its size property (Width or
// Height). Absent where the control lacks the property.
struct AlignReading {
    std::optional<std::int32_t> edge;
    std::optional<std::int32_t> size;
};

// The new edge value of each control, in the order given; none for a
// control that is left where it is.
//
// Without a size property (twoProperty false) every control goes to the
// smallest edge; with one, every control's far edge (edge + size) goes to
// the largest far edge. Only controls that could be measured count, and
// only they are moved; with fewer than two controls nothing moves.
std::vector<std::optional<std::int32_t>> AlignTargets(const std::vector<AlignReading>& controls,
                                                      bool twoProperty);

// The properties Size copies from the first selected control to the
// others: bit 1 of sizeFlags "Width", bit 2 "Height".
std::vector<std::string> SizedProperties(int sizeFlags);

} // namespace tk
