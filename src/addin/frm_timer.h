#pragma once
// The hidden window that carries the polling timer and the common dialog
// the tools borrow. Its caption lets the window scans recognise it.

#include "platform/common_dialog.h"
#include "platform/form.h"

namespace tk {

class AddIn;

class FrmTimer : public Form {
public:
    explicit FrmTimer(AddIn& addin);

    Control& timerTinkerly() { return ctl("timerTinkerly"); }
    CommonDialog CommonDialog1;

protected:
    void Declare() override;

private:
    void Tick();
    AddIn& addin_;
};

} // namespace tk
