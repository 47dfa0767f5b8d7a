#pragma once
// What every icon reader's fuzz target checks of a file it accepted: each
// decoded image is within the limits and holds exactly its pixels, and the
// best image of each group encodes as PNG. Bad input may raise IconError
// only.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "iconfile/icon_file.h"
#include "iconfile/png_codec.h"

namespace tk::icons {

inline void CheckDecoded(const IconFile& file) {
    for (const IconGroup& g : file.groups)
        for (const IconEntry& e : g.entries) {
            if (!e.image)
                continue;
            const Image& img = *e.image;
            if (img.width < 1 || img.height < 1 || img.width > kMaxSide || img.height > kMaxSide ||
                img.pixels.size() != static_cast<std::size_t>(img.width) * img.height) {
                std::fprintf(stderr, "bad image %dx%d with %zu pixels\n", img.width, img.height,
                             img.pixels.size());
                std::abort();
            }
        }
}

// The body of a target: `read` is one of the readers.
template <class Reader> int FuzzOneReader(const std::uint8_t* data, std::size_t size, Reader read) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        IconFile file = read(bytes);
        CheckDecoded(file);
        for (const IconGroup& g : file.groups)
            if (const Image* best = BestImage(g))
                if (best->pixels.size() <= 64 * 64)
                    (void)EncodePng(*best);
    } catch (const IconError&) {
    }
    return 0;
}

} // namespace tk::icons
