/*
 * Wraps the IDE's designers and project in the objects that add-ins work with. A project hands out
 * the active form, a form its selected controls, and property collections hand out properties by
 * name. Values are not cached: reads and writes go straight to the DesignForm, while the wrapper
 * objects are made on first use and kept by their owner.
 */
#include "ide/host_objects.h"

#include "ide/ide.h"
#include "ide/workspace.h"
#include "text/basic_error.h"

namespace tk::ide {

HostProperty::HostProperty(DesignForm& form, std::string control, std::string name, bool fontMember)
    : form_(form), control_(std::move(control)), name_(std::move(name)), fontMember_(fontMember) {}

std::string HostProperty::Value() const {
    return fontMember_ ? form_.fontProperty(control_, name_) : form_.property(control_, name_);
}

void HostProperty::SetValue(const std::string& value) {
    if (fontMember_)
        form_.setFontProperty(control_, name_, value);
    else
        form_.setProperty(control_, name_, value);
}

// Only a control's own Font property has members. A font member such as Name raises here too, so
// the nesting stops after one level.
host::PropertyCollection& HostProperty::Members() {
    if (fontMember_ || name_ != "Font")
        Raise(err::ObjectRequired);
    if (!members_)
        members_ = std::make_unique<HostPropertyCollection>(form_, control_, true);
    return *members_;
}

HostPropertyCollection::HostPropertyCollection(DesignForm& form, std::string control,
                                               bool fontMembers)
    : form_(form), control_(std::move(control)), fontMembers_(fontMembers) {}

host::Property& HostPropertyCollection::Item(const std::string& name) {
    // If the check below raises, the slot stays empty, and the next request for that name checks
    // again.
    auto& slot = items_[name];
    if (!slot) {
        // Reading the value checks that the control has the property.
        if (fontMembers_)
            (void)form_.fontProperty(control_, name);
        else if (name == "Font")
            (void)form_.fontProperty(control_, "Name");
        else
            (void)form_.property(control_, name);
        slot = std::make_unique<HostProperty>(form_, control_, name, fontMembers_);
    }
    return *slot;
}

host::Control& HostControlCollection::Item(int i) {
    if (i < 0 || i >= Count())
        Raise(err::SubscriptOutOfRange);
    return *items_[static_cast<std::size_t>(i)];
}

// Builds new wrappers only when the designer's selection differs from the one last used, or when
// there are none.
host::ControlCollection& HostForm::SelectedControls() {
    // Controls handed out before stay valid while this form object lives.
    if (builtFrom_ != designer_.selection() || selected_.items_.empty()) {
        for (auto& c : selected_.items_)
            retired_.push_back(std::move(c));
        selected_.items_.clear();
        for (const auto& name : designer_.selection())
            selected_.items_.push_back(std::make_unique<HostControl>(designer_.design(), name));
        builtFrom_ = designer_.selection();
    }
    return selected_;
}

std::string HostProject::FileName() const {
    return ide_.workspace().projectPath();
}

std::string HostProject::AddFile(const std::string& path) {
    return ide_.AddProjectFile(path);
}

host::Form* HostProject::ActiveForm() {
    DesignerWindow* d = ide_.activeDesigner();
    if (!d)
        return nullptr;
    // A change of designer replaces the form object, which ends the life of the previous one and
    // of the controls it handed out.
    if (!active_ || &active_->designer() != d)
        active_ = std::make_unique<HostForm>(*d);
    return active_.get();
}

} // namespace tk::ide
