// tinkerly help-topics FILE.RTF: the topic entries Select Help Topic would
// show for a help project's RTF source, one a line.

#include <ostream>

#include "cli.h"
#include "help/help_topics.h"

namespace tk::cli {

int RunHelpTopics(Io& io, Args args) {
    if (args.size() != 1 || !UnknownOption(args).empty())
        return UsageError(io, "usage: tinkerly help-topics FILE.RTF");
    FileBytes bytes;
    if (!ReadInput(io, args[0], bytes))
        return kError;
    // Any other file would list nothing and look like a source without
    // topics.
    std::string_view text = bytes.view();
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text.substr(start, 5) != "{\\rtf")
        return Fail(io, args[0], "not an RTF file (it does not begin with {\\rtf)");
    for (const std::string& entry : ReadHelpTopics(bytes.view()))
        io.out << entry << "\n";
    return 0;
}

} // namespace tk::cli
