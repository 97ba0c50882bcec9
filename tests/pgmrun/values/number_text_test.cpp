// Numbers read from text: whole numbers of up to 15 digits are taken as exact integers, anything
// else is read in full; both must give what a correctly rounding atof gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "pgmrun/values/number_text.h"

namespace pgmrun {
namespace {

struct DecimalCase {
    const char* text;
    size_t count;         // bytes handed over
    const char* as_atof;  // the same number as atof would see it
};

TEST(DecimalValue, GivesTheCorrectlyRoundedValueOnBothSidesOfTheIntegerShortcut) {
    const DecimalCase cases[] = {
        {"0", 1, "0"},
        {"007", 3, "7"},
        {"1000000", 7, "1000000"},
        {"999999999999999", 15, "999999999999999"},
        {"1234567890123456", 16, "1234567890123456"},
        {"9007199254740993", 16, "9007199254740993"},  // 2^53 + 1 rounds
        {"123456789012345678901", 21, "123456789012345678901"},
        {"12.5", 4, "12.5"},
        {"12.", 3, "12."},
        {"12e3", 4, "12e3"},
        {"12E-2", 5, "12E-2"},
        {"12e", 3, "12"},
        {"12abc", 5, "12"},
        {"12345", 3, "123"},
        {"-42", 3, "-42"},
        {"16777217", 8, "16777217"},
        {".", 1, "0"},
        {"", 0, "0"},
    };
    for (const DecimalCase& c : cases) {
        const double expected = std::strtod(c.as_atof, nullptr);
        const double got = decimal_value(reinterpret_cast<const uint8_t*>(c.text), c.count);
        EXPECT_EQ(got, expected) << "'" << std::string(c.text, c.count) << "'";
    }
}

TEST(ExactInteger, TakesOnlyWholeNumbersOfAtMostFifteenDigits) {
    struct Case {
        const char* text;
        size_t digits;  // 0: not taken
    };
    const Case cases[] = {
        {"7)", 1},
        {"1000000:", 7},
        {"123456789012345 ", 15},
        {"1234567890123456", 0},
        {"1.5", 0},
        {"1e3", 0},
        {"1E3", 0},
        {"x1", 0},
        {"12+3", 2},
    };
    for (const Case& c : cases) {
        double value = -1;
        const size_t n =
            exact_integer(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text), value);
        EXPECT_EQ(n, c.digits) << c.text;
        if (n != 0) {
            EXPECT_EQ(value, std::strtod(c.text, nullptr)) << c.text;
        }
    }
}

}  // namespace
}  // namespace pgmrun
