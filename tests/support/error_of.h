#pragma once
// The Basic error number a step raises; 0 when it runs through.

#include <functional>

#include "text/basic_error.h"

namespace tk::test {

inline int ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const BasicError& e) {
        return e.number();
    }
    return 0;
}

} // namespace tk::test
