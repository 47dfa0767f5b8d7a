#pragma once
#include <string>
#include <string_view>

namespace tk {

// The text of the system error box: the error in quotes, then, after a
// line feed and a carriage return (in that order), the routine it came from.
std::string ReportErrorText(int number, std::string_view text, std::string_view procedure);

// Whoever shows or prints an error report; engines take one of these so
// that the add-in can show its box and the CLI can print the same text.
struct ErrorReporter {
    virtual ~ErrorReporter() = default;
    virtual void Report(int number, const std::string& text, const std::string& procedure) = 0;
};

} // namespace tk
