/*
 * Passes number and text to BasicError and keeps the role.
 */
#include "formfile/form_file_error.h"

namespace tk {

FormFileError::FormFileError(FormRole role, int number, std::string description)
    : BasicError(number, std::move(description)), role_(role) {}

} // namespace tk
