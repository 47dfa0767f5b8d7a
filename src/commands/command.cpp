#include "commands/command.h"

#include "common/addin.h"
#include "common/shared_services.h"
#include "common/window_discovery.h"
#include "platform/basic_error.h"

namespace tk {

void Command::prepare() { PrepareCommand(addin_); }

void Command::findVBWindow() {
    ResumeNext([&] { addin_.VBWindowCaption = FindVBWindow(addin_); });
}

} // namespace tk
