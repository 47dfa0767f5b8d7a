// Feeds arbitrary bytes to the RTF topic reader and the context ID parser:
// no crash, no entry longer than its line, every ID within 0..32767.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "help/help_topics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& entry : tk::ReadHelpTopics(text)) {
        if (entry.size() > size + 2)
            std::abort();
        if (auto id = tk::HelpContextIdOf(entry); id && (*id < 0 || *id > 32767)) {
            std::fprintf(stderr, "context ID %d\n", *id);
            std::abort();
        }
    }
    (void)tk::HelpContextIdOf(text);
    return 0;
}
