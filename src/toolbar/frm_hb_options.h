#pragma once
// The Hot Button options: minimise, extend or shorten, or unload the
// toolbar. The dialog only returns the choice; the toolbar carries it out.

#include "platform/form.h"

namespace tk {

class AddIn;

namespace hb_choice {
inline constexpr int None = 0, Minimize = 1, ExtendOrShorten = 2, Unload = 3;
}

class FrmHBOptions : public Form {
public:
    explicit FrmHBOptions(AddIn& addin);
    // Shows the dialog modally; after it has closed, the choice it recorded
    // (None when it was closed without one of its buttons).
    int Display();

protected:
    void Declare() override;
    void OnLoad() override;

private:
    void choose(int choice);
    AddIn& addin_;
    int choice_ = hb_choice::None;
};

} // namespace tk
