// --help, derived from the subcommand table: the overview lists every
// subcommand, and each one's own help gives its usage, summary, options
// and an example of itself.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "files/real_file_system.h"
#include "subcommands.h"

namespace tk::cli {
namespace {

struct Outcome {
    int rc;
    std::string out, err;
};

Outcome Tinkerly(const Args& args) {
    std::istringstream in;
    std::ostringstream out, err;
    RealFileSystem files;
    Io io{in, out, err, files};
    int rc = Dispatch(io, args);
    return {rc, out.str(), err.str()};
}

TEST(Help, TheOverviewListsEverySubcommand) {
    Outcome help = Tinkerly({"--help"});
    EXPECT_EQ(help.rc, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(Tinkerly({"help"}).out, help.out);
    EXPECT_EQ(Tinkerly({"-h"}).out, help.out);
    for (const Subcommand& sub : Subcommands()) {
        std::string entry =
            std::string("\n  ") + sub.name + " " + sub.usage + "\n      " + sub.summary + "\n";
        EXPECT_NE(help.out.find(entry), std::string::npos) << sub.name;
    }
    // Without arguments the overview goes to standard error, as a usage error.
    Outcome bare = Tinkerly({});
    EXPECT_EQ(bare.rc, 2);
    EXPECT_EQ(bare.err, help.out);
}

TEST(Help, EachSubcommandHasUsageSummaryAndExample) {
    std::set<std::string> names;
    for (const Subcommand& sub : Subcommands()) {
        SCOPED_TRACE(sub.name);
        EXPECT_TRUE(names.insert(sub.name).second) << "listed twice";
        ASSERT_NE(sub.run, nullptr);
        Outcome help = Tinkerly({sub.name, "--help"});
        EXPECT_EQ(help.rc, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with(UsageLine(sub) + "\n\n" + sub.summary + "\n")) << help.out;
        std::size_t example = help.out.find("\nExample:\n  ");
        ASSERT_NE(example, std::string::npos) << help.out;
        EXPECT_NE(help.out.find(std::string("tinkerly ") + sub.name + " ", example),
                  std::string::npos)
            << help.out;
        EXPECT_EQ(help.out.find("\nOptions:\n") != std::string::npos, *sub.options != '\0');
        // --help anywhere among the arguments, or -h alone, asks for it.
        EXPECT_EQ(Tinkerly({sub.name, "x", "--help"}).out, help.out);
        EXPECT_EQ(Tinkerly({sub.name, "-h"}).out, help.out);
    }
}

TEST(Help, AnUnknownSubcommandIsAUsageError) {
    Outcome run = Tinkerly({"frobnicate"});
    EXPECT_EQ(run.rc, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tinkerly: unknown subcommand 'frobnicate' (see tinkerly --help)\n");
}

} // namespace
} // namespace tk::cli
