/*
 * Runs the align, size and space commands on the selected controls. Each command takes the
 * selection once and collects the readings it needs before its first write, so no target is worked
 * out from a half-changed layout. Host access goes through Read and Write, whose ResumeNext turns
 * a failing property into an empty reading or a skipped write, and the loop carries on with the
 * next control.
 */
#include "layout/layout_flows.h"

#include <optional>
#include <utility>
#include <vector>

#include "addin/selection.h"
#include "layout/align_size.h"
#include "layout/layout_numbers.h"
#include "text/basic_error.h"

namespace tk {

namespace {

// The assignment sits inside the guarded call, so an access that raises leaves the optional empty.
std::optional<std::string> Read(host::Control& c, const std::string& name) {
    std::optional<std::string> value;
    ResumeNext([&] { value = c.Properties().Item(name).Value(); });
    return value;
}

void Write(host::Control& c, const std::string& name, const std::string& value) {
    ResumeNext([&] { c.Properties().Item(name).SetValue(value); });
}

std::optional<std::int32_t> ReadLong(host::Control& c, const std::string& name) {
    auto text = Read(c, name);
    return text ? ToLong(*text) : std::nullopt;
}

// A value that cannot be read, or does not fit an Integer, stays 0.
void ReadInteger(host::Control& c, const std::string& name, std::int16_t& into) {
    if (auto text = Read(c, name))
        if (auto v = ToInteger(*text))
            into = *v;
}

// OrigTop follows the axis, while the other four fields are read for both axes.
SpacerData NewSpacerData(host::Control& c, SpacerAxis axis) {
    SpacerData r;
    ReadInteger(c, "Top", r.Top);
    ReadInteger(c, axis == SpacerAxis::Vertical ? "top" : "Left", r.OrigTop);
    ReadInteger(c, "Left", r.Left);
    ReadInteger(c, "Height", r.Height);
    ReadInteger(c, "Width", r.Width);
    return r;
}

} // namespace

void AlignSelectedControls(AddIn& addin, const std::string& mainProp,
                           const std::string& shiftProp) {
    std::vector<host::Control*> controls = TakeSelectedControls(addin);
    if (controls.size() < 2)
        return;
    const bool twoProperty = !shiftProp.empty();
    std::vector<AlignReading> readings;
    for (host::Control* c : controls) {
        AlignReading r;
        r.edge = ReadLong(*c, mainProp);
        if (twoProperty)
            r.size = ReadLong(*c, shiftProp);
        // Added even when both readings are empty, because targets are matched to controls by
        // index.
        readings.push_back(r);
    }
    auto targets = AlignTargets(readings, twoProperty);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (targets[i])
            Write(*controls[i], mainProp, std::to_string(*targets[i]));
}

void SizeSelectedControls(AddIn& addin, int sizeFlags) {
    std::vector<host::Control*> controls = TakeSelectedControls(addin);
    if (controls.size() < 2)
        return;
    // A size the first control lacks is not given to the others.
    std::vector<std::pair<std::string, std::string>> sizes;
    for (const std::string& name : SizedProperties(sizeFlags))
        if (auto v = Read(*controls[0], name))
            sizes.emplace_back(name, *v);
    // Starts at 1, since control 0 supplied the sizes.
    for (std::size_t i = 1; i < controls.size(); ++i)
        for (const auto& [name, value] : sizes)
            Write(*controls[i], name, value);
}

void SpaceSelectedControls(AddIn& addin, SpacerAxis axis) {
    std::vector<host::Control*> controls = TakeSelectedControls(addin);
    SpacerCollection records(axis);
    for (host::Control* c : controls)
        records.Add(NewSpacerData(*c, axis));
    // With tops 100, 300 and 900 and heights of 100, the first gap is 100, so the third record
    // goes to 300 + 100 + 100 = 500.
    records.SpaceEvenly();

    // Each control is found again by its position as first read; controls
    // that shared a position move together with the one that was recorded.
    const std::string property = axis == SpacerAxis::Vertical ? "Top" : "Left";
    for (host::Control* c : controls) {
        // A control whose position cannot be read was recorded at 0; here its reading is empty and
        // it is skipped, not moved by that record.
        auto text = Read(*c, property);
        auto current = text ? ToInteger(*text) : std::nullopt;
        if (!current)
            continue;
        if (auto to = records.NewPositionOf(*current))
            Write(*c, property, std::to_string(*to));
    }
}

} // namespace tk
