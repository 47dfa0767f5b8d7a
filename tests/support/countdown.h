#pragma once
// Countdown fault injection: a run repeated with its k-th file-system call
// failing, for k = 1, 2, ... until a run meets no fault, so every step of
// it fails once in turn.

#include <gtest/gtest.h>

#include <functional>

#include "files/faulty_file_system.h"

namespace tk::test {

// `reset` sets everything up afresh and returns the file system the run
// goes through; `run` is the step under test; `check(k)` looks at what it
// left (k is 0 for the run that met no fault). Returns the number of calls
// the clean run made; fails the test when none comes within `limit`.
inline int CountDown(const std::function<FaultyFileSystem&()>& reset,
                     const std::function<void()>& run, const std::function<void(int)>& check,
                     int limit = 2000) {
    for (int k = 1; k <= limit; ++k) {
        SCOPED_TRACE(::testing::Message() << "call " << k << " fails");
        FaultyFileSystem& fs = reset();
        int before = fs.failures();
        fs.FailAt(FaultKind::Any, k);
        run();
        fs.ClearFaults();
        bool faulted = fs.failures() != before;
        check(faulted ? k : 0);
        if (!faulted)
            return k - 1;
    }
    ADD_FAILURE() << "no run without a fault in " << limit << " steps";
    return limit;
}

} // namespace tk::test
