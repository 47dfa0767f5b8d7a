#pragma once
// What every icon reader's fuzz target checks of a file it accepted: each
// decoded image is within the limits and holds exactly its pixels.

#include <cstdio>
#include <cstdlib>

#include "icons/icon_file.h"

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

} // namespace tk::icons
