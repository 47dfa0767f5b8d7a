#pragma once
// The controls a saved form's description holds, read leniently by the
// form-file tools' own line tests, so that copy and delete can say before
// they run what they would clash with, leave out or take along.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

struct OutlineControl {
    std::string cls;       // "VB.CommandButton"
    std::string name;      // as written
    int depth = 1;         // 1: placed directly on the form
    std::string container; // the control on the form that holds it; "" at depth 1
    bool hasIndex = false; // an element of a control array
};

// The description's controls in file order (the form itself left out).
// Stops quietly where the description ends or the text runs out.
std::vector<OutlineControl> OutlineControls(std::string_view formBytes);

// The line of a form's bytes that starts at `pos`, without its LF or CR LF;
// `pos` moves to the next line.
std::string_view NextFormLine(std::string_view formBytes, std::size_t& pos);

} // namespace tk
