#pragma once
// The scenario language as data: one row per command, per dump and per
// state name. docs/scenarios.md documents every row; a test holds the two
// against each other.

#include <string>
#include <vector>

#include "scenario/runner.h"

namespace tk {
class AddIn;
}

namespace tk::scenario {

struct CommandRow {
    const char* name;
    const char* usage; // the arguments after the name
    void (*run)(Runner& runner, const Args& args);
};

// Lines that set up the world before and around the IDE.
const std::vector<CommandRow>& SetupCommands();
// What the user does: windows, controls, keys, answers, time.
const std::vector<CommandRow>& UserCommands();
// `dump WHAT ...`: args[0] is "dump", args[1] the row's name.
const std::vector<CommandRow>& Dumps();

// Every command, the dumps' `dump` included, in the order above.
const std::vector<CommandRow>& Commands();

struct StateRow {
    const char* name;
    std::string (*value)(AddIn& addin); // as `dump state` prints it
};
const std::vector<StateRow>& StateNames();

} // namespace tk::scenario
