#pragma once
// The About window: product, platform and version, and a Close button.

#include "platform/form.h"

namespace tk {

class FrmAbout : public Form {
public:
    explicit FrmAbout(Runtime& runtime);

protected:
    void Declare() override;
    void OnLoad() override;
};

// Shows the About window modally; returns after Close.
void ShowAbout(class AddIn& addin);

} // namespace tk
