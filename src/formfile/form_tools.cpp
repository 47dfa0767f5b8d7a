/*
 * Runs clone, copy and delete as single calls, each on a fresh engine so that no option or
 * selection carries over into the next call.
 */
#include "formfile/form_tools.h"

namespace tk {

CloneResult CloneForm(std::string_view sourceBytes, std::string_view sourcePath,
                      std::string_view newPath, std::string_view newName) {
    FormFileEngine engine;
    return engine.Clone(sourceBytes, sourcePath, newPath, newName);
}

std::string CopyControls(std::string_view sourceBytes, std::string_view targetBytes,
                         const std::vector<std::string>& names, MenuCopy menus) {
    FormFileEngine engine;
    // Options and selection must be set before Copy runs, since the call itself passes only the
    // two texts.
    engine.CopyMenus = menus == MenuCopy::CopyAll;
    engine.SelectedControls = ControlsNamed(names);
    return engine.Copy(sourceBytes, targetBytes);
}

std::string DeleteControls(std::string_view formBytes, const std::vector<std::string>& names,
                           DeleteScope scope) {
    FormFileEngine engine;
    // With CodeOnly the named controls are still selected, but the engine is told to keep them.
    engine.KeepControls = scope == DeleteScope::CodeOnly;
    engine.SelectedControls = ControlsNamed(names);
    return engine.Delete(formBytes);
}

} // namespace tk
