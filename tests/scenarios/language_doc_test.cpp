// docs/scenarios.md and the runner's tables name the same commands, dumps
// and state names, so neither can drift from the other.

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scenario/commands.h"

namespace tk::scenario {
namespace {

std::string ReadDoc() {
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/docs/scenarios.md");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Every `code span` of a text.
std::vector<std::string> Spans(const std::string& text) {
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos;
         open = text.find('`', open)) {
        std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos)
            break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return spans;
}

std::string Word(const std::string& text, int n) {
    std::istringstream words(text);
    std::string w;
    for (int i = 0; i <= n && (words >> w); ++i) {
    }
    return w;
}

struct Doc {
    std::set<std::string> lines; // "click", "dump state", ...
    std::set<std::string> states;
};

// The first cell of each table row documents lines; the row of
// `dump state NAME` lists the state names.
Doc ReadTables() {
    Doc doc;
    std::istringstream in(ReadDoc());
    for (std::string row; std::getline(in, row);) {
        if (row.rfind("| `", 0) != 0)
            continue;
        std::size_t cellEnd = row.find(" | ");
        std::string cell = row.substr(0, cellEnd);
        for (const auto& span : Spans(cell)) {
            std::string name = Word(span, 0);
            if (name == "dump")
                name += " " + Word(span, 1);
            doc.lines.insert(name);
            if (name == "dump state")
                for (const auto& s : Spans(row.substr(cellEnd)))
                    doc.states.insert(s);
        }
    }
    return doc;
}

TEST(ScenarioLanguage, DocumentsEveryCommandAndDumpAndNothingElse) {
    std::set<std::string> table;
    for (const auto& row : Commands())
        if (std::string(row.name) != "dump")
            table.insert(row.name);
    for (const auto& row : Dumps())
        table.insert(std::string("dump ") + row.name);
    EXPECT_EQ(ReadTables().lines, table);
}

TEST(ScenarioLanguage, DocumentsEveryStateName) {
    std::set<std::string> table;
    for (const auto& row : StateNames())
        table.insert(row.name);
    EXPECT_EQ(ReadTables().states, table);
}

} // namespace
} // namespace tk::scenario
