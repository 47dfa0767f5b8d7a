#pragma once
// The Copy Controls options window: copy the menus, the controls, or both,
// and whether the controls' pictures go with them.

#include <string>

#include "platform/form.h"

namespace tk {

class FrmCopyOptions : public Form {
public:
    explicit FrmCopyOptions(Runtime& runtime);
    // Shows the window modally and returns 0 (No, or closed otherwise),
    // 1 Menu, 2 Controls, 3 both.
    int Display();
    // Whether "Pictures" was checked when the window closed.
    bool CopyPictures();

protected:
    void Declare() override;
    void OnLoad() override;

private:
    std::string result_ = "0";
};

} // namespace tk
