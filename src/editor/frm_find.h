#pragma once
// The editor's two small search dialogs. Each is loaded for one use and
// writes what the user chose into the add-in's search state.

#include "platform/form.h"

namespace tk {

class AddIn;

class FrmFind : public Form {
public:
    explicit FrmFind(AddIn& addin);
    bool cancelled = false; // closed with Cancel

protected:
    void Declare() override;
    void OnLoad() override;
    void OnActivate() override;

private:
    AddIn& addin_;
};

class FrmReplace : public Form {
public:
    explicit FrmReplace(AddIn& addin);

protected:
    void Declare() override;
    void OnLoad() override;
    void OnQueryUnload(bool& cancel, UnloadMode mode) override;

private:
    AddIn& addin_;
};

} // namespace tk
