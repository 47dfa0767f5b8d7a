/*
 * Turns Basic error numbers into exceptions that carry a text. Raise builds a BasicError and
 * throws it, and the constructor asks ErrorText for the words when no description came with the
 * number.
 */
#include "text/basic_error.h"

namespace tk {

std::string ErrorText(int number) {
    switch (number) {
    case 3:
        return "Return without GoSub";
    case 5:
        return "Invalid procedure call";
    case 6:
        return "Overflow";
    case 7:
        return "Out of memory";
    case 9:
        return "Subscript out of range";
    case 11:
        return "Division by zero";
    case 13:
        return "Type mismatch";
    case 28:
        return "Out of stack space";
    case 52:
        return "Bad file name or number";
    case 53:
        return "File not found";
    case 54:
        return "Bad file mode";
    case 55:
        return "File already open";
    case 57:
        return "Device I/O error";
    case 58:
        return "File already exists";
    case 59:
        return "Bad record length";
    case 61:
        return "Disk full";
    case 62:
        return "Input past end of file";
    case 67:
        return "Too many files";
    case 70:
        return "Permission denied";
    case 75:
        return "Path/File access error";
    case 76:
        return "Path not found";
    case 91:
        return "Object variable or With block variable not set";
    case 424:
        return "Object required";
    case 438:
        return "Object doesn't support this property or method";
    case 3021:
        return "No current record";
    case 32755:
        return "Cancel was selected.";
    default:
        // Numbers without a case, such as 340 or 380 from the header, get this text unless the
        // thrower passes a description.
        return "Application-defined or object-defined error";
    }
}

// The base class is built first and only copies the description, so it can still be moved into
// description_ afterwards and both hold the same text. The cause is kept apart and shows in
// neither.
BasicError::BasicError(int number, std::string description, std::string cause)
    : std::runtime_error(description.empty() ? ErrorText(number) : description), number_(number),
      description_(description.empty() ? ErrorText(number) : std::move(description)),
      cause_(std::move(cause)) {}

void Raise(int number, std::string description) {
    throw BasicError(number, std::move(description));
}

} // namespace tk
