#pragma once
// The preview of the generated code: a read-only look at the text the last
// Show Code built. It shows the current text whenever it becomes active.

#include "platform/desktop.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmShowCode : public Form {
public:
    explicit FrmShowCode(AddIn& addin);
    ~FrmShowCode() override;

protected:
    void Declare() override;
    void OnLoad() override;
    void OnActivate() override;
    void OnUnload(bool& cancel) override;

private:
    // The run time raises OnActivate only from Show; activation by the user
    // (back from another application) is seen on the desktop.
    struct ActivationWatch : DesktopObserver {
        explicit ActivationWatch(FrmShowCode& f) : form(f) {}
        void ActiveChanged(Window* w) override;
        FrmShowCode& form;
    };
    void refresh();
    void watch(bool on);

    AddIn& addin_;
    ActivationWatch watch_{*this};
    bool watching_ = false;
};

} // namespace tk
