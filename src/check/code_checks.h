#pragma once
// Checks on a module's code: procedures closed before the next one begins,
// event procedures whose control is gone, lines too long for the editor.

#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "check/control_table.h"

namespace tk::check {

// `code` starts at line `firstLine` of `file`. `controls` holds the form's
// blocks; null for a module or class, whose procedures
// are not event procedures of controls. `afterDescription`: the code
// follows a form's description, so a control block in it was lost from
// there.
void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const ControlTable* controls, std::vector<Finding>& out,
               bool afterDescription = false);

} // namespace tk::check
