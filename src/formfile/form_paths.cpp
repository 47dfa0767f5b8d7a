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
    std::string upper = UCase(formPath);
    std::size_t start = NameStart(upper);
    std::size_t dot = upper.rfind('.');
    if (dot == std::string::npos || dot < start)
        return upper + ".FRX";
    return upper.substr(0, dot + 1) + "FRX";
}

bool SameFormPath(std::string_view a, std::string_view b) {
    return UCase(TrimView(a)) == UCase(TrimView(b));
}

} // namespace tk
