#pragma once
#include "text/report_error_text.h"

#include <string>
#include <vector>

// Keeps every error report, so a test can check there was none, or the one.
struct RecordingReporter : tk::ErrorReporter {
    struct Entry {
        int number;
        std::string text;
        std::string procedure;
    };
    void Report(int number, const std::string& text, const std::string& procedure) override {
        entries.push_back({number, text, procedure});
    }
    std::vector<Entry> entries;
};
