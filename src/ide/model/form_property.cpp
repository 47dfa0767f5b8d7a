/*
 * Reads and replaces the value part of one line of a form, leaving everything before the stored
 * value offset as it was written.
 */
#include "ide/model/form_property.h"

#include "ide/model/property_value.h"

namespace tk::ide {

std::string_view FormProperty::raw() const {
    std::string_view text = where_->text;
    return valueStart_ <= text.size() ? text.substr(valueStart_) : std::string_view();
}

std::string FormProperty::Value() const {
    return DisplayValue(raw());
}

void FormProperty::Rewrite(std::string_view raw, const std::string& eol) {
    std::string& text = where_->text;
    if (valueStart_ > text.size())
        valueStart_ = text.size();
    text.resize(valueStart_);
    text += raw;
    // A line that had no line end still has none afterwards.
    if (!where_->end.empty())
        where_->end = eol;
    changed_ = true;
}

} // namespace tk::ide
