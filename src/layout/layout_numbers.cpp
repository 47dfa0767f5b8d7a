#include "layout/layout_numbers.h"

#include <cmath>
#include <limits>

#include "text/strings.h"

namespace tk {

namespace {

// Only plain decimals: the host hands out numbers as "1200" or "-120.5",
// never in exponent or hexadecimal form.
std::optional<double> ParseDecimal(std::string_view text) {
    std::string_view t = TrimView(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        negative = t[i++] == '-';
    double value = 0;
    int digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits)
        value = value * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits, scale /= 10)
            value += (t[i] - '0') * scale;
    }
    if (digits == 0 || i != t.size())
        return std::nullopt;
    return negative ? -value : value;
}

template <class Int> std::optional<Int> ToInt(std::string_view text) {
    auto v = ParseDecimal(text);
    if (!v)
        return std::nullopt;
    // nearbyint rounds ties to even in the default rounding mode.
    double r = std::nearbyint(*v);
    if (r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(r);
}

} // namespace

std::optional<std::int16_t> ToInteger(std::string_view text) {
    return ToInt<std::int16_t>(text);
}

std::optional<std::int32_t> ToLong(std::string_view text) {
    return ToInt<std::int32_t>(text);
}

} // namespace tk
