#pragma once
// The tool-tip window of every Tinkerly window: its timer watches the
// pointer, and over a control whose tag holds "TT:[...]" a small label with
// the tip shows next to the pointer.

#include "platform/form.h"

namespace tk {

class AddIn;

class FrmToolTips : public Form {
public:
    explicit FrmToolTips(AddIn& addin);

    static constexpr int kIdleInterval = 1000;
    static constexpr int kShowingInterval = 5;

    // Finds the control of a loaded Tinkerly window whose window handle is
    // `hwnd`; it becomes TipControl.
    bool FindTipControl(Hwnd hwnd);
    // Shows the tip of `control` for the pointer at (x, y) pixels.
    void ShowTip(int x, int y, Control& control);
    void HideTip();

    Control* tipControl() const { return TipControl; }

protected:
    void Declare() override;
    void OnLoad() override;

private:
    void Tick();
    bool isTinkerlyForm(const Form& form) const;

    AddIn& addin_;
    Hwnd LastTipWindow = 0;
    Control* TipControl = nullptr;
};

} // namespace tk
