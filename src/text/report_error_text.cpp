/*
 * Builds the error message; the procedure name loses its outer blanks, while the error text goes
 * in unchanged.
 */
#include "text/report_error_text.h"

#include "text/strings.h"

namespace tk {

std::string ReportErrorText(int number, std::string_view text, std::string_view procedure) {
    std::string s = "The Following Error \"";
    s += std::to_string(number);
    s += ": ";
    s += text;
    s += "\"\n\rOccured in Function/Sub \"";
    s += TrimView(procedure);
    s += "\"";
    return s;
}

} // namespace tk
