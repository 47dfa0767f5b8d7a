// A control's key round-trips, and only digits make an array index.

#include <gtest/gtest.h>

#include "text/control_key.h"

namespace tk {
namespace {

TEST(ControlKey, FormatsAndParsesAlike) {
    struct Case {
        const char* key;
        bool ok;
        const char* name;
        int index;
    };
    // An index of -1 stands for a name without one. Text lacking the closing parenthesis is still
    // a plain name, so "cmdDigit(4" comes back whole with -1, while an empty, negative, non-digit
    // or 999999 index is refused.
    const Case cases[] = {
        {"cmdOK", true, "cmdOK", -1},           {"cmdDigit(4)", true, "cmdDigit", 4},
        {"cmdDigit(0)", true, "cmdDigit", 0},   {"cmdDigit()", false, "", -1},
        {"cmdDigit(-1)", false, "", -1},        {"cmdDigit(x)", false, "", -1},
        {"cmdDigit(4", true, "cmdDigit(4", -1}, {"a(999999)", false, "", -1},
    };
    for (const Case& c : cases) {
        std::string name;
        // No row expects 7, so a plain name passes only if the parser itself writes -1.
        int index = 7;
        ASSERT_EQ(ParseControlKey(c.key, name, index), c.ok) << c.key;
        if (!c.ok)
            continue;
        EXPECT_EQ(name, c.name) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        EXPECT_EQ(ControlKey(name, index), c.key);
    }
}

} // namespace
} // namespace tk
