#pragma once
// Tools > Options: the code windows' font, size and tab width, the code
// page a project's text is shown in, and the settings the connected
// add-ins offer. OK checks every field, then saves each where it belongs
// (the IDE's in VB.INI, an add-in's through its own setter); a field it
// refuses keeps the window open with that field focused.

#include <string>
#include <vector>

#include "host/host.h"
#include "platform/form.h"

namespace tk::ide {

class Ide;

class OptionsWindow : public Form {
public:
    explicit OptionsWindow(Ide& ide);
    // OK: true when everything was taken and the window closed.
    bool Apply();

protected:
    void Declare() override;

private:
    bool refuse(const std::string& field, const std::string& message, int index = -1);
    Ide& ide_;
    std::vector<host::Option> options_; // the add-ins' settings as they were at opening
};

} // namespace tk::ide
