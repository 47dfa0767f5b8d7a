#pragma once
// One "Name = value" line of a form description.

#include <cstddef>
#include <string>
#include <string_view>

#include "ide/model/text_lines.h"

namespace tk::ide {

class FormProperty {
public:
    const std::string& name() const { return name_; }
    // The value as written, from the first character after the blanks that
    // follow "=" to the end of the line.
    std::string_view raw() const;
    // The value as the IDE shows it (see DisplayValue).
    std::string Value() const;
    // 1-based line in the file as loaded; 0 for a line added since.
    long line() const { return line_; }
    bool changed() const { return changed_; }

private:
    friend class PropertyBag;
    friend struct FormParser;
    FormProperty(std::string name, LineList::iterator where, std::size_t valueStart, long line)
        : name_(std::move(name)), where_(where), valueStart_(valueStart), line_(line) {}
    // Keeps the line's head (indentation, name, "=", blanks), replaces the value.
    void Rewrite(std::string_view raw, const std::string& eol);

    std::string name_;
    LineList::iterator where_;
    std::size_t valueStart_;
    long line_;
    bool changed_ = false;
};

} // namespace tk::ide
