#pragma once
// What a control block and a BeginProperty group have in common: property
// lines and nested groups, found by name without regard to case, read,
// changed and added in place in the file's lines.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ide/model/form_property.h"
#include "ide/model/form_text.h"

namespace tk::ide {

class PropertyGroup;

class PropertyBag {
public:
    virtual ~PropertyBag();
    PropertyBag(const PropertyBag&) = delete;
    PropertyBag& operator=(const PropertyBag&) = delete;

    // In file order.
    std::vector<const FormProperty*> properties() const;
    std::vector<PropertyGroup*> groups() const;

    const FormProperty* FindProperty(std::string_view name) const;
    PropertyGroup* FindGroup(std::string_view name) const;

    // The value as written; none when the property is absent.
    virtual std::optional<std::string> Get(std::string_view name) const;
    // The value as the IDE shows it (see DisplayValue).
    std::optional<std::string> GetValue(std::string_view name) const;

    // Sets the value as written: rewrites that property's line, or adds a
    // line at the end of this block's property lines, indented like its
    // siblings. Setting the value it already has changes nothing. Raises
    // BasicError 380 for a value holding a line break or control character,
    // for a name that cannot be written on a property line, and for the
    // name of a group.
    virtual void Set(std::string_view name, std::string_view raw);
    // Sets a value as shown (quoted, True/False written as the IDE does).
    virtual void SetValue(std::string_view name, std::string_view text);

    // 1-based line of the block's first line ("Begin ..." or
    // "BeginProperty ..."); 0 for a block added since loading.
    long line() const { return line_; }

protected:
    PropertyBag(FormText& text, LineList::iterator header, long line);

    // A new group of property lines after this block's property lines.
    PropertyGroup& AddGroup(std::string_view name, std::string_view guid,
                            const std::vector<std::pair<std::string, std::string>>& members);
    std::string MemberIndent() const;
    FormText& text() const { return *text_; }
    LineList::iterator header() const { return header_; }

private:
    friend struct FormParser;
    friend class FontRef;

    FormText* text_;
    LineList::iterator header_;
    LineList::iterator last_; // last line of the property area
    long line_;
    std::string indent_; // of the member lines; known once one exists
    bool indentKnown_ = false;
    std::vector<std::unique_ptr<FormProperty>> properties_;
    std::vector<std::unique_ptr<PropertyGroup>> groups_;
};

// "BeginProperty <Name> [{guid}]" ... "EndProperty".
class PropertyGroup : public PropertyBag {
public:
    const std::string& name() const { return name_; }
    // The class id after the name ("{0BE35203-...}"); "" when none.
    const std::string& guid() const { return guid_; }

private:
    friend class PropertyBag;
    friend struct FormParser;
    PropertyGroup(FormText& text, LineList::iterator header, long line, std::string name,
                  std::string guid)
        : PropertyBag(text, header, line), name_(std::move(name)), guid_(std::move(guid)) {}

    std::string name_;
    std::string guid_;
};

// Raises BasicError 380 "Invalid property value".
[[noreturn]] void RaiseInvalidProperty(std::string_view what);

} // namespace tk::ide
