/*
 * Turns plain names into selection records, leaving the other three fields of each empty.
 */
#include "formfile/control_object.h"

namespace tk {

ControlList ControlsNamed(const std::vector<std::string>& names) {
    ControlList list;
    list.reserve(names.size());
    for (const auto& name : names)
        list.push_back(ControlObject{name, {}, {}, {}});
    return list;
}

} // namespace tk
