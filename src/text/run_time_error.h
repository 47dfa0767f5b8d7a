#pragma once
// Turns a C++ exception into the Basic error number the error box shows.

#include <exception>

namespace tk {

inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;

// A BasicError keeps its number; running out of memory is 7; any other
// failure (a bad position or length) is 5, as Basic reports a bad argument
// to its string functions.
int BasicErrorNumber(const std::exception& e);

} // namespace tk
