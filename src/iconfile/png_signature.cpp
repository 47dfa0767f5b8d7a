/*
 * Recognises PNG data by its eight-byte signature, refusing shorter input before comparing.
 */
#include <cstring>

#include "iconfile/png_codec.h"

namespace tk::icons {

bool IsPng(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

} // namespace tk::icons
