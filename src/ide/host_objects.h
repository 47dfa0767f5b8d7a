/*
 * Thin objects that put the host interfaces over the IDE, so that a caller can walk from the
 * project to a form, on to its selected controls and then to their properties. Controls and
 * properties hold a DesignForm reference and a name instead of a pointer to the control itself, so
 * they must not be used once that form is gone.
 */
#pragma once
// The host interface's objects over the IDE: the project, the active
// designer's form, its selected controls and their properties.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"

namespace tk::ide {

class Ide;
class DesignForm;
class DesignerWindow;
class HostControl;

class HostProperty : public host::Property {
public:
    HostProperty(DesignForm& form, std::string control, std::string name, bool fontMember = false);
    std::string Value() const override;
    void SetValue(const std::string& value) override;
    host::PropertyCollection& Members() override;

private:
    DesignForm& form_;
    std::string control_, name_;
    bool fontMember_;
    std::unique_ptr<host::PropertyCollection> members_;
};

class HostPropertyCollection : public host::PropertyCollection {
public:
    HostPropertyCollection(DesignForm& form, std::string control, bool fontMembers = false);
    host::Property& Item(const std::string& name) override;

private:
    DesignForm& form_;
    std::string control_;
    bool fontMembers_;
    std::map<std::string, std::unique_ptr<HostProperty>> items_;
};

class HostControl : public host::Control {
public:
    // Both arguments go on to the property collection; the control keeps no state of its own and
    // is known only by its name within the form.
    HostControl(DesignForm& form, std::string name) : properties_(form, std::move(name)) {}
    host::PropertyCollection& Properties() override { return properties_; }

private:
    HostPropertyCollection properties_;
};

class HostControlCollection : public host::ControlCollection {
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    host::Control& Item(int i) override;
    // Pointers, so a HostControl handed out by reference stays where it is when the vector grows.
    std::vector<std::unique_ptr<HostControl>> items_;
};

class HostForm : public host::Form {
public:
    explicit HostForm(DesignerWindow& designer) : designer_(designer) {}
    host::ControlCollection& SelectedControls() override;
    DesignerWindow& designer() const { return designer_; }

private:
    DesignerWindow& designer_;
    HostControlCollection selected_;
    std::vector<std::string> builtFrom_;
    std::vector<std::unique_ptr<HostControl>> retired_;
};

class HostProject : public host::Project {
public:
    explicit HostProject(Ide& ide) : ide_(ide) {}
    std::string FileName() const override;
    std::string AddFile(const std::string& path) override;
    host::Form* ActiveForm() override;
    // The designers are about to go (the project is reloaded).
    void Forget() { active_.reset(); }

private:
    Ide& ide_;
    // The HostForm inside refers to a DesignerWindow it does not own, so Forget has to run before
    // the designers are destroyed.
    std::unique_ptr<HostForm> active_;
};

} // namespace tk::ide
