#pragma once
// The directory picker of the Code Finder: a drive list and a directory
// list; Ok makes the directory list's folder the SearchDirectory.

#include "platform/form.h"

namespace tk {

class AddIn;

class FrmSelectDirectory : public Form {
public:
    explicit FrmSelectDirectory(AddIn& addin);

protected:
    void Declare() override;
    void OnLoad() override;

private:
    AddIn& addin_;
};

// Shows frmSelectDirectory modally; returns when it is closed.
void ShowSelectDirectory(AddIn& addin);

} // namespace tk
