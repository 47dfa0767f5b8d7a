#include "commands/command.h"

#include "addin/addin.h"
#include "addin/shared_services.h"
#include "addin/window_discovery.h"
#include "text/basic_error.h"

namespace tk {

void Command::prepare() {
    PrepareCommand(addin_);
}

// A failed search keeps the earlier caption.
void Command::findVBWindow() {
    ResumeNext([&] { addin_.VBWindowCaption = FindVBWindow(addin_); });
}

} // namespace tk
