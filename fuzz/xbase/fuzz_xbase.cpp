// Feeds arbitrary bytes to the xBase converter: it must not crash or hang,
// and its output must stay within a fixed multiple of its input.

#include "editor/xbase/convert_xbase.h"
#include "text/report_error_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

struct CountingReporter : tk::ErrorReporter {
    void Report(int, const std::string&, const std::string&) override { ++reports; }
    int reports = 0;
};

// The longest expansion is a short line that draws a note or a name into
// the output (a lone "$", or END after a long routine name).
constexpr std::size_t kGrowth = 64;
constexpr std::size_t kSlack = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CountingReporter reporter;
    std::string out = tk::ConvertXBaseBlock(text, reporter);
    if (out.size() > kGrowth * size + kSlack) {
        std::fprintf(stderr, "output of %zu bytes for %zu bytes of input\n", out.size(), size);
        std::abort();
    }
    return 0;
}
