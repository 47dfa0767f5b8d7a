/*
 * Works on the path text alone and does not touch the disk. Both public path builders start from
 * the position after the last separator, so a dot in a folder name is not taken for an extension.
 */
#include "formfile/form_paths.h"

#include "text/strings.h"

namespace tk {

namespace {

std::size_t NameStart(std::string_view path) {
    std::size_t sep = path.find_last_of("\\/");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

} // namespace

std::string NameUpToFirstDot(std::string_view path) {
    std::string_view name = path.substr(NameStart(path));
    return std::string(name.substr(0, name.find('.')));
}

std::string CompanionPathFor(std::string_view formPath) {
    std::size_t start = NameStart(formPath);
    std::size_t dot = formPath.rfind('.');
    // For C:\A.B\MAIN the last dot is at 4 but the name starts at 7, so the dot is the folder's
    // and the extension is appended.
    if (dot == std::string_view::npos || dot < start)
        return std::string(formPath) + ".frx";
    std::string_view ext = formPath.substr(dot + 1);
    bool upper = !ext.empty() && UCase(ext) == ext && LCase(ext) != ext;
    return std::string(formPath.substr(0, dot + 1)) + (upper ? "FRX" : "frx");
}

bool SameFormPath(std::string_view a, std::string_view b) {
    return UCase(TrimView(a)) == UCase(TrimView(b));
}

} // namespace tk
