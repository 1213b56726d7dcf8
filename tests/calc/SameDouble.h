#pragma once
#include <cmath>

// Exact comparison that also tells -0 from +0 and takes any NaN for any NaN.
inline bool SameDouble(double actual, double expected)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}
