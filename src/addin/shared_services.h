#pragma once
// Small routines most commands share.

#include <string>

namespace tk {

class AddIn;
class Form;

// Refreshes ProjectFileName and loads the polling-timer window once.
void PrepareCommand(AddIn& addin);

// ProjectFileName = the active project's file name; errors ignored.
void RefreshProjectFileName(AddIn& addin);

// Centres a form on the screen.
void CenterForm(Form& form);

// The system error box (style 16, "Tinkerly: System Error"); any failure
// inside it ends it silently.
void ReportError(AddIn& addin, int number, const std::string& text, const std::string& procedure);

} // namespace tk
