#pragma once
// Checks on a module's code: procedures closed before the next one begins,
// event procedures whose control is gone, lines too long for the editor.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"

namespace tk::check {

// `code` starts at line `firstLine` of `file`. `controls` holds the form's
// control names, upper-cased; null for a module or class, whose procedures
// are not event procedures of controls. `afterDescription`: the code
// follows a form's description, so a control block in it was lost from
// there.
void CheckCode(std::string_view code, long firstLine, const std::string& file,
               const std::set<std::string>* controls, std::vector<Finding>& out,
               bool afterDescription = false);

} // namespace tk::check
