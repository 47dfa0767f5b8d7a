/*
 * Walks from the host application through its active project and form to the selected controls,
 * and stops with an empty list where a link is null. SelectedControls is called once and its
 * items' addresses are gathered.
 */
#include "addin/selection.h"

#include "addin/addin.h"
#include "text/basic_error.h"

namespace tk {

std::vector<host::Control*> TakeSelectedControls(AddIn& addin) {
    std::vector<host::Control*> controls;
    ResumeNext([&] {
        if (!addin.VBInstance)
            return;
        host::Project* project = addin.VBInstance->ActiveProject();
        host::Form* form = project ? project->ActiveForm() : nullptr;
        if (!form)
            return;
        host::ControlCollection& selected = form->SelectedControls();
        const int count = selected.Count();
        for (int i = 0; i < count; ++i)
            controls.push_back(&selected.Item(i));
    });
    return controls;
}

} // namespace tk
