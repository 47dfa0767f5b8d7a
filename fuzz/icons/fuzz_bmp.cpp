// Feeds arbitrary bytes to the reader of bitmap files: it must refuse bad
// input with IconError only, and what it accepts must hold sound images.

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tk::icons::FuzzOneReader(data, size,
                                    [](std::string_view b) { return tk::icons::ReadBmpFile(b); });
}
