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
    // An error the old program showed in a box of its own ("Tinkerly
    // Error", the error's text) instead of the system error box. Where no
    // such box can be shown it is reported like any other.
    virtual void ReportInOwnBox(int number, const std::string& text, const std::string& procedure) {
        Report(number, text, procedure);
    }
};

} // namespace tk
