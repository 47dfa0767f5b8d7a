#pragma once
// Refuses input that cannot be a saved form before anything is written:
// binary bytes, a first block line that does not open the form, or a form
// description that runs to the end of the file without its closing line.

#include <string_view>

#include "formfile/form_file_error.h"

namespace tk {

class FormCheck {
public:
    // Raises when the bytes hold a NUL (no text file the IDE saves does).
    // `mdiRefusal`, when given, is the refusal of an MDI form, which the
    // run would otherwise refuse as no form at all.
    FormCheck(std::string_view bytes, FormRole role, const char* mdiRefusal = nullptr);

    // Called with each block start or end line of the description, in order;
    // the first must be the form's own "Begin VB.Form" line.
    void BlockLine(std::string_view line);

    // The description ended with the file: raises "no Begin VB.Form" when no
    // block line was seen, else "Input past end of file".
    [[noreturn]] void Unclosed() const;

private:
    FormRole role_;
    const char* mdiRefusal_;
    bool seenBlockLine_ = false;
};

} // namespace tk
