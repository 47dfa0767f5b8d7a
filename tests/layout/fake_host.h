/*
 * Stands in for the host with objects kept in memory: from an Application the code under test
 * reaches the Project, its Form, the form's Selection and the Controls in it. A Control owns its
 * Values, while Collection and Property only refer to them, so a value written through the host
 * interfaces is what get() returns next. The links from Application down to the selected controls
 * are plain pointers that own nothing; a test sets them and keeps the objects alive.
 */
#pragma once
// A designer's selection as the host offers it, made of controls with just
// the properties a test gives them. Names are matched without regard to
// case, as the IDE does; a property a control lacks raises 438, as does
// setting one it has as read-only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "text/basic_error.h"
#include "text/strings.h"

namespace tk::fake {

struct Values {
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::string> readOnly;

    // The pointer leads into items and is good until items grows. With duplicate names the first
    // one wins.
    std::string* find(const std::string& name) {
        for (auto& [n, v] : items)
            if (EqualsNoCase(n, name))
                return &v;
        return nullptr;
    }
    bool isReadOnly(const std::string& name) const {
        for (const auto& n : readOnly)
            if (EqualsNoCase(n, name))
                return true;
        return false;
    }
};

// Property and Collection refer to each other, so this declaration comes first and
// Property::Members() is defined after Collection is complete.
class Collection;

class Property : public host::Property {
public:
    Property(Values& values, std::string name, Collection* members)
        : values_(values), name_(std::move(name)), members_(members) {}
    // Looks the name up on every call instead of keeping a pointer, so items may grow in between.
    // The name must exist, which Collection::Item() checks before it makes a Property.
    std::string Value() const override { return *values_.find(name_); }
    void SetValue(const std::string& value) override {
        // Raised before the assignment, so a refused write leaves the old value in place.
        if (values_.isReadOnly(name_))
            Raise(383, "Property is read-only");
        *values_.find(name_) = value;
    }
    host::PropertyCollection& Members() override;

private:
    Values& values_;
    std::string name_;
    Collection* members_;
};

class Collection : public host::PropertyCollection {
public:
    explicit Collection(Values& values, Collection* font = nullptr)
        : values_(values), font_(font) {}
    host::Property& Item(const std::string& name) override {
        if (!values_.find(name))
            Raise(438, "Object doesn't support this property or method: " + name);
        // The key is in lower case, so "Left" and "LEFT" share one Property, made on first use.
        // Being held by pointer, it keeps its address as the map grows.
        auto& slot = items_[LCase(name)];
        if (!slot)
            slot = std::make_unique<Property>(values_, name,
                                              EqualsNoCase(name, "Font") ? font_ : nullptr);
        return *slot;
    }

private:
    Values& values_;
    Collection* font_;
    std::map<std::string, std::unique_ptr<Property>> items_;
};

inline host::PropertyCollection& Property::Members() {
    if (!members_)
        Raise(424);
    return *members_;
}

// A control; a font, when given, is reached as the "Font" property.
class Control : public host::Control {
public:
    Control(std::string name, Values properties, std::optional<Values> font = std::nullopt)
        : name(std::move(name)), values(std::move(properties)), font(std::move(font)) {
        // The parameter of the same name has been moved from, hence this->font. The empty "Font"
        // entry is there so that Item("Font") passes its existence check; the real values are
        // behind Members(). Both collections refer to data inside this object, which must
        // therefore stay where it was built.
        if (this->font) {
            fontMembers_ = std::make_unique<Collection>(*this->font);
            values.items.emplace_back("Font", "");
        }
        collection_ = std::make_unique<Collection>(values, fontMembers_.get());
    }
    host::PropertyCollection& Properties() override { return *collection_; }

    // The current value, or "-" when the control has no such property.
    std::string get(const std::string& property) {
        std::string* v = values.find(property);
        return v ? *v : "-";
    }
    std::string fontMember(const std::string& member) {
        std::string* v = font ? font->find(member) : nullptr;
        return v ? *v : "-";
    }

    const std::string name;
    Values values;
    std::optional<Values> font;

private:
    std::unique_ptr<Collection> fontMembers_;
    std::unique_ptr<Collection> collection_;
};

class Selection : public host::ControlCollection {
public:
    int Count() const override { return static_cast<int>(controls.size()); }
    host::Control& Item(int i) override {
        // Indexes count from 0, so Count() itself is already out of range.
        if (i < 0 || i >= Count())
            Raise(err::SubscriptOutOfRange);
        return *controls[static_cast<std::size_t>(i)];
    }
    std::vector<Control*> controls;
};

class Form : public host::Form {
public:
    host::ControlCollection& SelectedControls() override { return selection; }
    Selection selection;
};

class Project : public host::Project {
public:
    std::string FileName() const override { return "C:\\VB\\LAYOUT.VBP"; }
    // Hands the path back unchanged and records nothing.
    std::string AddFile(const std::string& path) override { return path; }
    host::Form* ActiveForm() override { return activeForm; }
    Form* activeForm = nullptr;
};

class Application : public host::Application {
public:
    host::Project* ActiveProject() override { return activeProject; }
    host::SubMenu& AddInMenu() override { Raise(err::ObjectRequired); }
    void ReopenProject(bool, const std::string&) override {}
    Project* activeProject = nullptr;
};

} // namespace tk::fake
