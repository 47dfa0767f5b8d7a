/*
 * Throws a FormFileError for bytes holding a NUL, or when the first block line does not open a
 * form. Later block lines return at once, so nesting stays the caller's concern.
 */
#include "formfile/form_check.h"

#include "formfile/line_model.h"
#include "text/strings.h"

namespace tk {

FormCheck::FormCheck(std::string_view bytes, FormRole role, const char* mdiRefusal)
    : role_(role), mdiRefusal_(mdiRefusal) {
    if (bytes.find('\0') != std::string_view::npos)
        throw FormFileError(role_, formfile_err::NotAForm, formfile_err::BinaryData);
}

void FormCheck::BlockLine(std::string_view line) {
    if (seenBlockLine_)
        return;
    seenBlockLine_ = true;
    // Tested before the general check, which would otherwise report an MDI form as NoFormBlock.
    if (mdiRefusal_ && IsBlockStart(line) && Contains(line, "Begin VB.MDIForm"))
        throw FormFileError(role_, formfile_err::NotAForm, mdiRefusal_);
    if (!IsBlockStart(line) || !IsFormBlockStart(line))
        throw FormFileError(role_, formfile_err::NotAForm, formfile_err::NoFormBlock);
}

void FormCheck::Unclosed() const {
    if (!seenBlockLine_)
        throw FormFileError(role_, formfile_err::NotAForm, formfile_err::NoFormBlock);
    throw FormFileError(role_, err::InputPastEndOfFile);
}

} // namespace tk
