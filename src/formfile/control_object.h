#pragma once
// One entry of the selected-controls list. Only ControlName is filled and
// read; the other fields exist because the IDE's selection record has them.

#include <string>
#include <vector>

namespace tk {

struct ControlObject {
    std::string ControlName;
    std::string ControlType;
    std::string ControlDesc;
    std::string ControlCode;
};

using ControlList = std::vector<ControlObject>;

// A list holding one record per name, in order.
ControlList ControlsNamed(const std::vector<std::string>& names);

} // namespace tk
