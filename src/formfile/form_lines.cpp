#include "formfile/form_lines.h"

#include <cstring>

namespace tk {

std::string_view FormLineReader::Read() {
    if (AtEnd()) throw FormFileError(role_, err::InputPastEndOfFile);
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    const char* start = data + pos_;
    std::size_t rest = size - pos_;
    const void* lf = std::memchr(start, '\n', rest);
    std::size_t end = lf ? static_cast<const char*>(lf) - data : size;
    if (const void* cr = std::memchr(start, '\r', end - pos_)) end = static_cast<const char*>(cr) - data;
    std::string_view line(data + pos_, end - pos_);
    if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
        pos_ = end + 2;
    else
        pos_ = end + 1;
    return line;
}

} // namespace tk
