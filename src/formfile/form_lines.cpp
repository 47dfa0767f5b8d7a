#include "formfile/form_lines.h"

#include <cstring>

namespace tk {

std::string_view FormLineReader::Read() {
    if (AtEnd())
        throw FormFileError(role_, err::InputPastEndOfFile);
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    const char* start = data + pos_;
    std::size_t rest = size - pos_;
    // A line ends at LF or CR LF; a CR anywhere else is part of the line.
    const void* lf = std::memchr(start, '\n', rest);
    std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
    pos_ = lf ? end + 1 : size;
    if (lf && end > 0 && end - 1 >= static_cast<std::size_t>(start - data) && data[end - 1] == '\r')
        --end;
    return std::string_view(start, end - static_cast<std::size_t>(start - data));
}

} // namespace tk
