/*
 * Converts property values between the text on a form file's line and the text shown to the user.
 * DisplayValue goes from raw to shown; FormatValue goes back, taking its shape from the raw value
 * being replaced, or from the property's name when there is none. Unquote decides what counts as a
 * string in both directions. The functions share no state, and input that does not parse yields an
 * empty optional, false or the text as it stands.
 */
#include "ide/model/property_value.h"

#include <cmath>
#include <cstdlib>

#include "text/strings.h"

namespace tk::ide {

namespace {

// The string when `raw` is a plain quoted string (closing quote followed
// by nothing or a comment only).
std::optional<std::string> Unquote(std::string_view raw) {
    raw = TrimView(raw);
    if (raw.empty() || raw[0] != '"')
        return std::nullopt;
    std::string out;
    std::size_t i = 1;
    // Two quotes in a row stand for one: "a""b" comes out as a"b. A lone quote ends the loop with
    // i on the closing quote, so i reaching the end means that there was none.
    for (; i < raw.size(); ++i) {
        if (raw[i] == '"') {
            if (i + 1 < raw.size() && raw[i + 1] == '"') {
                out += '"';
                ++i;
                continue;
            }
            break;
        }
        out += raw[i];
    }
    if (i >= raw.size())
        return std::nullopt; // no closing quote
    // Only a comment may follow the closing quote. "Form1.frx":0000 leaves :0000 here and so is
    // not a string.
    std::string_view rest = TrimView(raw.substr(i + 1));
    if (!rest.empty() && rest[0] != '\'')
        return std::nullopt;
    return out;
}

struct EnumName {
    std::string_view property;
    std::string_view value;
    std::string_view name;
};

constexpr EnumName kEnumNames[] = {
    {"Appearance", "0", "Flat"},
    {"Appearance", "1", "3D"},
    {"BackStyle", "0", "Transparent"},
    {"BackStyle", "1", "Opaque"},
};

// Properties that hold strings, for a property not yet in the file.
constexpr std::string_view kStringProperties[] = {
    "Caption",   "Text",       "Tag",        "ToolTipText",  "LinkTopic",    "LinkItem",
    "DataField", "DataSource", "DataMember", "Name",         "FontName",     "HelpFile",
    "Key",       "Path",       "Pattern",    "FileName",     "DialogTitle",  "Filter",
    "InitDir",   "DefaultExt", "Connect",    "DatabaseName", "RecordSource", "PasswordChar",
};

// Judges by the comment alone; the number before it is not looked at.
bool IsBooleanValue(std::string_view raw) {
    std::size_t q = raw.find('\'');
    if (q == std::string_view::npos)
        return false;
    std::string_view comment = TrimView(raw.substr(q + 1));
    return EqualsNoCase(comment, "True") || EqualsNoCase(comment, "False");
}

std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
    return out;
}

std::string PadTo(std::string s, std::size_t width) {
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

} // namespace

std::string DisplayValue(std::string_view raw) {
    std::string_view v = TrimView(raw);
    if (!v.empty() && v[0] == '"') {
        if (auto s = Unquote(v))
            return *s;
        return std::string(v);
    }
    if (!v.empty() && v[0] == '$')
        return std::string(v);
    std::size_t q = v.find('\'');
    if (q == std::string_view::npos)
        return std::string(v);
    // The number and the comment must agree to give True or False: -1 'True shows as True, while 1
    // 'True shows as 1.
    std::string_view number = TrimView(v.substr(0, q));
    std::string_view comment = TrimView(v.substr(q + 1));
    if (number == "-1" && EqualsNoCase(comment, "True"))
        return "True";
    if (number == "0" && EqualsNoCase(comment, "False"))
        return "False";
    return std::string(number);
}

bool IsStringValue(std::string_view raw) {
    return Unquote(raw).has_value();
}

bool IsTrueText(std::string_view text) {
    text = TrimView(text);
    if (EqualsNoCase(text, "True"))
        return true;
    if (EqualsNoCase(text, "False"))
        return false;
    auto n = ParseNumber(text);
    return n && *n != 0;
}

std::string FormatValue(std::string_view name, std::string_view text,
                        std::optional<std::string_view> oldRaw) {
    bool isString = false;
    // The old value outranks the name list: a listed property whose old value is unquoted is
    // written without quotes.
    if (oldRaw) {
        isString = IsStringValue(*oldRaw);
    } else {
        for (std::string_view s : kStringProperties)
            if (EqualsNoCase(s, name))
                isString = true;
    }
    if (isString)
        return Quote(text);

    std::string_view t = TrimView(text);
    // A bare -1 or 0 gets its True or False comment only when it replaces a boolean. Elsewhere it
    // may be an ordinary number and stays as typed.
    bool wasBoolean = oldRaw && IsBooleanValue(*oldRaw);
    if (EqualsNoCase(t, "True") || (wasBoolean && t == "-1"))
        return "-1  'True";
    if (EqualsNoCase(t, "False") || (wasBoolean && t == "0"))
        return "0   'False";
    // BackStyle set to 1 becomes "1  'Opaque": the number is padded to three characters, then the
    // comment follows.
    for (const EnumName& e : kEnumNames)
        if (EqualsNoCase(e.property, name) && t == e.value)
            return PadTo(std::string(t), 3) + "'" + std::string(e.name);
    return std::string(t);
}

std::optional<long> ParseNumber(std::string_view raw) {
    std::string s(TrimView(raw));
    if (s.empty())
        return std::nullopt;
    const char* begin = s.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    if (end == begin)
        return std::nullopt;
    std::string_view rest = TrimView(std::string_view(end));
    if (!rest.empty() && rest[0] != '\'')
        return std::nullopt;
    // strtod also accepts infinities and NaN, and lround has no defined result outside the range
    // of long, so both are refused before rounding. Halves round away from zero: 2.5 gives 3.
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
        return std::nullopt;
    return std::lround(d);
}

bool IsPropertyName(std::string_view name) {
    if (name.empty() || name[0] == '"')
        return false;
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test as control
        // characters; the cast keeps accented letters valid.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == '=' || c == '\'')
            return false;
    }
    return !EqualsNoCase(name, "Begin") && !EqualsNoCase(name, "End") &&
           !EqualsNoCase(name, "BeginProperty") && !EqualsNoCase(name, "EndProperty");
}

std::string PropertyLineHead(std::string_view indent, std::string_view name) {
    return std::string(indent) + PadTo(std::string(name), 16) + "=   ";
}

} // namespace tk::ide
