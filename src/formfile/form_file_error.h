#pragma once
// Failures of the form-file engine. Each names the input it came from, so a
// caller holding two files (copy) can say which one is at fault.

#include <string>

#include "text/basic_error.h"

namespace tk {

enum class FormRole { Source, Target };

class FormFileError : public BasicError {
public:
    FormFileError(FormRole role, int number, std::string description = {}, std::string cause = {});
    FormRole role() const { return role_; }

private:
    FormRole role_;
};

// Error numbers and texts for input that cannot be a saved form.
namespace formfile_err {
inline constexpr int NotAForm = 321; // the run time's "Invalid file format"
inline constexpr const char* BinaryData = "Not a form file: it holds binary data";
inline constexpr const char* NoFormBlock = "Not a form file: no Begin VB.Form block";
// A run refused before anything is written because it would do more than
// asked without consent (the run time's "Can't perform requested operation").
inline constexpr int Refused = 17;
inline constexpr const char* MdiNotCloned =
    "An MDI form (Begin VB.MDIForm): MDI forms are not cloned";
} // namespace formfile_err

} // namespace tk
