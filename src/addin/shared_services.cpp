#include "addin/shared_services.h"

#include "addin/addin.h"
#include "addin/frm_timer.h"
#include "host/host.h"
#include "platform/message_box_codes.h"
#include "platform/runtime.h"
#include "text/basic_error.h"
#include "text/report_error_text.h"

namespace tk {

void RefreshProjectFileName(AddIn& addin) {
    ResumeNext([&] {
        host::Project* project = addin.VBInstance ? addin.VBInstance->ActiveProject() : nullptr;
        // Raising skips the assignment, so without a project the previous ProjectFileName remains.
        if (!project)
            Raise(err::ObjectVariableNotSet);
        addin.ProjectFileName = project->FileName();
    });
}

void PrepareCommand(AddIn& addin) {
    RefreshProjectFileName(addin);
    if (addin.TimerLoaded)
        return;
    // Set before the attempt, so a failed load is not repeated while the flag stands.
    addin.TimerLoaded = true;
    ResumeNext([&] {
        if (!addin.frmTimer)
            addin.frmTimer = std::make_unique<FrmTimer>(addin);
        addin.frmTimer->Load();
        // Interval 0 keeps the timer idle until work is scheduled.
        addin.frmTimer->timerTinkerly().setInterval(0);
    });
}

void CenterForm(Form& form) {
    Runtime& rt = form.runtime();
    form.move(rt.screenWidth() / 2 - form.width() / 2, rt.screenHeight() / 2 - form.height() / 2,
              form.width(), form.height());
}

void ReportError(AddIn& addin, int number, const std::string& text, const std::string& procedure) {
    ResumeNext([&] {
        addin.runtime.dialogs().MsgBox(ReportErrorText(number, text, procedure), mb::Critical,
                                       "Tinkerly: System Error");
    });
}

} // namespace tk
