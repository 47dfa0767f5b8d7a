#pragma once
// The three form-file tools as single calls, without dialogs: what the
// command line and the benchmarks run. Each raises a FormFileError and
// produces nothing when an input is not a form or ends inside a block.

#include <string>
#include <string_view>
#include <vector>

#include "formfile/form_file_engine.h"

namespace tk {

enum class MenuCopy { Leave, CopyAll };
enum class DeleteScope { ControlsAndCode, CodeOnly };

CloneResult CloneForm(std::string_view sourceBytes, std::string_view sourcePath,
                      std::string_view newPath, std::string_view newName);

std::string CopyControls(std::string_view sourceBytes, std::string_view targetBytes,
                         const std::vector<std::string>& names, MenuCopy menus);

std::string DeleteControls(std::string_view formBytes, const std::vector<std::string>& names,
                           DeleteScope scope);

} // namespace tk
