// Feeds arbitrary bytes to the reader of PE executables' icon groups: it must refuse bad
// input with IconError only, and what it accepts must hold sound images.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "icons/icon_file.h"
#include "icons/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        tk::icons::IconFile file = tk::icons::ReadPeIcons(bytes);
        tk::icons::CheckDecoded(file);
        for (const tk::icons::IconGroup& g : file.groups)
            if (const tk::icons::Image* best = tk::icons::BestImage(g))
                if (best->pixels.size() <= 64 * 64)
                    (void)tk::icons::EncodePng(*best);
    } catch (const tk::icons::IconError&) {
    }
    return 0;
}
