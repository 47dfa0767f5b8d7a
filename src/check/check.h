#pragma once
// The health report of a project: reads the project file and every file it
// lists with the IDE's own model and reports what would keep the project
// from opening or hanging together, one finding per fault. Pure: no dialogs,
// no add-in; the file system is the only contact with the outside.

#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace tk::check {

enum class Severity { Error, Warning };

struct Finding {
    std::string file; // relative to the project's folder, "/" separators
    long line = 0;    // 1-based; 0 for the file as a whole
    Severity severity = Severity::Error;
    std::string code; // one of FindingCodes()
    std::string message;
};

struct Report {
    std::vector<Finding> findings; // sorted by file, then line
    int files = 0;                 // files read: the project and its entries
    int errors() const;
    int warnings() const;
};

// Raises BasicError when the project file itself cannot be read.
Report CheckProject(FileSystem& files, const std::string& projectPath);

struct FindingCode {
    const char* code;
    Severity severity;
    const char* meaning;
};
// Every code a finding may carry, with what it means.
const std::vector<FindingCode>& FindingCodes();

const char* SeverityName(Severity severity);

} // namespace tk::check
