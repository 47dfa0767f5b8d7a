#pragma once
// Property values of form descriptions: as written in the file ("raw") and
// as the IDE's property objects show them.

#include <optional>
#include <string>
#include <string_view>

namespace tk::ide {

// The value as the IDE shows it: a quoted string without its quotes,
// "True" / "False" for -1 'True / 0 'False, the number of an enumerated
// value without its comment. A reference into the binary companion file
// ("Form1.frx":0000, $"Form1.frx":0000) and anything else: as written.
std::string DisplayValue(std::string_view raw);

// The text to write for property `name` set to `text` (a value as shown),
// shaped like the value it replaces (`oldRaw`; none when the property is
// new): quoted when the property holds a string, -1 'True / 0 'False for
// True and False, the value's name after Appearance and BackStyle numbers.
std::string FormatValue(std::string_view name, std::string_view text,
                        std::optional<std::string_view> oldRaw);

// True for a raw value that is a plain quoted string (not a companion-file
// reference).
bool IsStringValue(std::string_view raw);

// A number of twips (or any number) read from a raw value; decimals are
// rounded. None when the value is not a number.
std::optional<long> ParseNumber(std::string_view raw);

// The start of a property line: the indentation, the name padded to 16
// characters as the IDE writes it, then "=   ".
std::string PropertyLineHead(std::string_view indent, std::string_view name);

// A name that can stand before "=" on a property line: no blanks, control
// characters, "=" or "'", no leading quote, and not a block keyword.
bool IsPropertyName(std::string_view name);

// True for "True", "-1" and other non-zero numbers.
bool IsTrueText(std::string_view text);

} // namespace tk::ide
