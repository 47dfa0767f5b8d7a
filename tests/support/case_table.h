#pragma once
// Case tables: each row carries a `name`, which gtest prints for the row
// and uses as the name of its test.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tk::test {

// INSTANTIATE_TEST_SUITE_P(Suite, Test, ValuesIn(rows), tk::test::RowName())
struct RowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

} // namespace tk::test

// Declares, beside the row type, how gtest prints a row: by its name.
#define TK_NAMED_ROW(Row)                                                                          \
    [[maybe_unused]] inline void PrintTo(const Row& row, std::ostream* os) {                       \
        *os << row.name;                                                                           \
    }
