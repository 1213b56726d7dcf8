/*
 * Checks two helpers. RandomBetween stays within the full signed 32-bit range, gives whole numbers
 * and yields NaN when the bounds are reversed. TruncateToInt32 drops the fraction toward zero and
 * refuses values outside int32, infinities and NaN.
 */
#include <doctest/doctest.h>

#include "CalculatorTables.h"

#include <cmath>
#include <limits>

using namespace Calculator;

TEST_CASE("RandomBetween covers the whole 32-bit range without overflowing the width")
{
    for (int i = 0; i < 50; ++i) {
        const double wide = RandomBetween(-2147483648.0, 2147483647.0);
        CHECK(wide >= -2147483648.0);
        CHECK(wide <= 2147483647.0);
        CHECK(wide == std::floor(wide));
    }
    // No empty range reaches the distribution, even when called directly.
    CHECK(std::isnan(RandomBetween(6, 1)));
}

TEST_CASE("TruncateToInt32 refuses what does not fit")
{
    const double kInfinity = std::numeric_limits<double>::infinity();
    int32_t value = 42;
    CHECK(TruncateToInt32(-2.9, value));
    CHECK(value == -2);
    CHECK(TruncateToInt32(2147483647.99, value));
    CHECK(value == 2147483647);
    // Reset so that the last check shows none of the refusals wrote the output.
    value = 42;
    CHECK_FALSE(TruncateToInt32(2147483648.0, value));
    CHECK_FALSE(TruncateToInt32(-kInfinity, value));
    CHECK_FALSE(TruncateToInt32(std::nan(""), value));
    CHECK(value == 42);
}
