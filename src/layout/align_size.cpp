#include "layout/align_size.h"

#include <algorithm>
#include <limits>

namespace tk {

namespace {

bool FitsLong(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// The edge a control is measured by: its own edge, or its far edge.
std::optional<std::int64_t> Measure(const AlignReading& c, bool twoProperty) {
    if (!c.edge)
        return std::nullopt;
    if (!twoProperty)
        return *c.edge;
    if (!c.size)
        return std::nullopt;
    std::int64_t far = std::int64_t{*c.edge} + *c.size;
    if (!FitsLong(far))
        return std::nullopt;
    return far;
}

} // namespace

std::vector<std::optional<std::int32_t>> AlignTargets(const std::vector<AlignReading>& controls,
                                                      bool twoProperty) {
    std::vector<std::optional<std::int32_t>> targets(controls.size());
    if (controls.size() < 2)
        return targets;

    // The reference comes from the controls themselves, so controls lying
    // wholly past the form's left or top edge, or far out to the right,
    // line up with each other rather than with a fixed number.
    std::optional<std::int64_t> reference;
    for (const AlignReading& c : controls) {
        auto m = Measure(c, twoProperty);
        if (!m)
            continue;
        if (!reference)
            reference = *m;
        else
            reference = twoProperty ? std::max(*reference, *m) : std::min(*reference, *m);
    }
    if (!reference)
        return targets;

    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!Measure(controls[i], twoProperty))
            continue;
        std::int64_t edge = twoProperty ? *reference - *controls[i].size : *reference;
        if (FitsLong(edge))
            targets[i] = static_cast<std::int32_t>(edge);
    }
    return targets;
}

std::vector<std::string> SizedProperties(int sizeFlags) {
    std::vector<std::string> names;
    if (sizeFlags & 1)
        names.emplace_back("Width");
    if (sizeFlags & 2)
        names.emplace_back("Height");
    return names;
}

} // namespace tk
