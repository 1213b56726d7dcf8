/*
 * Table tests of the calculator row: CalculateTypedText accepts only text that ends in "=" and
 * holds a valid expression, writing the expression, "=", and its answer; FormatCalculatorAnswer
 * renders one value, and CalculatorAnswerValue takes the answer back out of a line.
 */
#include <doctest/doctest.h>

#include "CalculatorAnswer.h"

#include <cmath>
#include <limits>

TEST_CASE("typed text: which texts are calculated and the answer line they give")
{
    struct Case
    {
        const wchar_t* typed;
        bool calculated;
        const char* line;
    };
    // Whole answers print without a fraction, others with six decimals; -2^63 still fits a signed
    // 64-bit integer, while 2^63 and beyond switch to short exponent form and overflow prints as
    // inf.
    const Case cases[] = {
        {L"1+2=", true, "1+2=3"},
        {L"1/4=", true, "1/4=0.250000"},
        {L"(1+2)*3=", true, "(1+2)*3=9"},
        {L"-2^63=", true, "-2^63=-9223372036854775808"},
        {L"2^63=", true, "2^63=9.22337e+18"},
        {L"2^64=", true, "2^64=1.84467e+19"},
        {L"-2^64=", true, "-2^64=-1.84467e+19"},
        {L"10^300*10^300=", true, "10^300*10^300=inf"},
        {L"-10^300*10^300=", true, "-10^300*10^300=-inf"},
        {L"(1+2=", false, ""},
        {L"a=b=", false, ""},
        {L"1+2", false, ""},
        {L"=", false, ""},
        {L"", false, ""},
        {L"1++=", false, ""},
        {L"notepad=", false, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        // Preset so that a calculated case must overwrite the line.
        std::string line = "untouched";
        CHECK(CalculateTypedText(c.typed, line) == c.calculated);
        if (c.calculated)
            CHECK(line == c.line);
    }
}

TEST_CASE("answer line of a value: integral, fractional, beyond 64 bits, infinite, no number")
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        bool formatted;
        const char* line;
    };
    // -0.0 prints as 0, and a value just past the signed 64-bit range loses its exact digits.
    const Case cases[] = {
        {3.0, true, "e=3"},
        {-0.0, true, "e=0"},
        {0.5, true, "e=0.500000"},
        {-1.25, true, "e=-1.250000"},
        // The largest double below 2^63 still has an exact 64-bit form.
        {9223372036854774784.0, true, "e=9223372036854774784"},
        {-9223372036854775808.0, true, "e=-9223372036854775808"},
        {9223372036854775808.0, true, "e=9.22337e+18"},
        {1e300, true, "e=1e+300"},
        {infinity, true, "e=inf"},
        {-infinity, true, "e=-inf"},
        {nan, false, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        std::string line;
        CHECK(FormatCalculatorAnswer("e", c.value, line) == c.formatted);
        if (c.formatted)
            CHECK(line == c.line);
    }
}

TEST_CASE("an expression of any length gives its whole line")
{
    std::wstring typed;
    for (int i = 0; i < 400; ++i)
        typed += L"1+";
    // 401 ones summed: the typed text has 803 characters, so the line is 802 plus "=401", 806 in
    // all.
    typed += L"1=";
    std::string line;
    REQUIRE(CalculateTypedText(typed, line));
    // The expression without its "=", then "=401".
    CHECK(line.size() == typed.size() - 1 + 4);
    CHECK(line.substr(line.size() - 4) == "=401");
}

TEST_CASE("the value a calculator row copies")
{
    struct Case
    {
        const char* line;
        bool found;
        const char* value;
    };
    // A line with two "=" signs gives no value.
    const Case cases[] = {
        {"1+2=3", true, "3"},
        {"1/4=0.250000", true, "0.250000"},
        {"2^64=1.84467e+19", true, "1.84467e+19"},
        {"no answer", false, ""},
        {"a=b=c", false, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.line);
        std::string value;
        CHECK(CalculatorAnswerValue(c.line, value) == c.found);
        if (c.found)
            CHECK(value == c.value);
    }
}
