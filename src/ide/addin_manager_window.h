#pragma once
// The Add-In Manager: the known add-ins with a check box each. OK connects
// the checked ones, disconnects the others and records the choice in
// VB.INI, so the IDE connects them again at its next start.

#include <string>
#include <vector>

#include "platform/form.h"

namespace tk::ide {

class AddInManager;

class AddInManagerWindow : public Form {
public:
    explicit AddInManagerWindow(AddInManager& manager);

protected:
    void Declare() override;

private:
    void Apply();
    AddInManager& manager_;
    std::vector<std::string> progIds_;
};

} // namespace tk::ide
