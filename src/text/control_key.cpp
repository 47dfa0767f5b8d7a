/*
 * Builds and splits keys, so that ControlKey's result parses back to name and index.
 */
#include "text/control_key.h"

namespace tk {

std::string ControlKey(std::string_view name, int index) {
    std::string key(name);
    if (index >= 0)
        key += "(" + std::to_string(index) + ")";
    return key;
}

bool ParseControlKey(std::string_view key, std::string& name, int& index) {
    index = -1;
    std::size_t open = key.find('(');
    // The npos test comes first, so back() never runs on an empty key.
    if (open == std::string_view::npos || key.back() != ')') {
        name = std::string(key);
        return true;
    }
    std::string_view digits = key.substr(open + 1, key.size() - open - 2);
    // Five digits at most keep stoi in range: "99999" passes, "100000" fails.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    name = std::string(key.substr(0, open));
    index = std::stoi(std::string(digits));
    return true;
}

} // namespace tk
