#pragma once
// The third-party corpus is read in place from ../shared/corpus. A checkout
// without it skips the tests that need it instead of failing them.

#include <gtest/gtest.h>

#include <filesystem>

inline bool TkCorpusPresent() {
    return std::filesystem::is_directory(TK_CORPUS_DIR);
}

// First statement of a test that reads the corpus.
#define TK_REQUIRE_CORPUS()                                                                        \
    do {                                                                                           \
        if (!TkCorpusPresent())                                                                    \
            GTEST_SKIP() << "no corpus at " TK_CORPUS_DIR;                                         \
    } while (0)
