/*
 * Joins the setup rows, the user rows and a row for dump into one table, built on first use. The
 * dump row looks its first argument up in a separate table and fails the script when no row
 * matches.
 */
#include "scenario/commands.h"

namespace tk::scenario {

namespace {

void Dump(Runner& r, const Args& a) {
    const std::string& what = r.Arg(a, 1);
    for (const CommandRow& row : Dumps())
        if (what == row.name)
            return row.run(r, a);
    r.Fail("unknown dump " + what);
}

} // namespace

const std::vector<CommandRow>& Commands() {
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> all = SetupCommands();
        const auto& user = UserCommands();
        all.insert(all.end(), user.begin(), user.end());
        all.push_back({"dump", "WHAT ...", Dump});
        return all;
    }();
    return rows;
}

} // namespace tk::scenario
