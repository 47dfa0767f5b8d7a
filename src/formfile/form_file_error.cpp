/*
 * Stores the role beside BasicError's number and texts, for role() to return.
 */
#include "formfile/form_file_error.h"

namespace tk {

FormFileError::FormFileError(FormRole role, int number, std::string description, std::string cause)
    : BasicError(number, std::move(description), std::move(cause)), role_(role) {}

} // namespace tk
