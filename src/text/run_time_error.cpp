/*
 * Sorts an exception by its dynamic type into a Basic error number.
 */
#include "text/run_time_error.h"

#include "text/basic_error.h"

#include <new>
#include <stdexcept>

namespace tk {

int BasicErrorNumber(const std::exception& e) {
    if (auto* basic = dynamic_cast<const BasicError*>(&e))
        return basic->number();
    // A string asked to grow past its max_size throws length_error, which counts as memory.
    if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e))
        return kOutOfMemory;
    return err::InvalidProcedureCall;
}

} // namespace tk
