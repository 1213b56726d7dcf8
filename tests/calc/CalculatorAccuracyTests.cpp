/*
 * Checks the calculator's math functions and its power operator against a table of expected
 * doubles, then checks whole typed expressions through Evaluate. Each table row names a function
 * by its calculator name, which Apply finds by a linear search of FunctionTable, or names "^",
 * which goes to the power operator from FindOperator. UlpDistance measures the error by reading
 * both doubles' bit patterns as integers, and every check allows a distance of 0 or 1. The second
 * test also requires exact equality for two expressions, which the one-ulp tolerance alone would
 * not catch.
 */
#include <doctest/doctest.h>

#include "Calculator.h"
#include "CalculatorTables.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Calculator;

// The math functions against their correctly rounded values, on the arguments where a
// careless implementation goes wrong: huge arguments that need the whole of 2/pi to reduce,
// arguments next to multiples of pi/2 where the result is tiny, subnormals, and the ends of
// the double range. The expected values were computed with mpmath at 4000 bits and rounded
// to the nearest double; a result may be one unit in the last place away.

namespace {

// The distance in units in the last place between two doubles of the same sign: their bit
// patterns are consecutive integers then.
int64_t UlpDistance(double a, double b)
{
    // The early return also covers +0.0 against -0.0, which compare equal but have different sign
    // bits and would otherwise fall into the INT64_MAX branch below.
    if (a == b)
        return 0;
    // Copying the bytes reads each IEEE bit pattern as a signed 64-bit integer; among doubles of
    // one sign, neighbours differ by exactly 1, e.g. 1.0 and 0x1.0000000000001p+0.
    int64_t ia, ib;
    memcpy(&ia, &a, sizeof(a));
    memcpy(&ib, &b, sizeof(b));
    // With opposite signs the two integers lie on opposite sides of zero and their difference
    // counts no ulps, so the distance is made maximal: a result of the wrong sign always fails,
    // even next to zero.
    if ((ia < 0) != (ib < 0))
        return INT64_MAX;
    // Both integers have the same sign here, so the difference cannot overflow; for two negatives
    // it is still the count of steps between them.
    return ia > ib ? ia - ib : ib - ia;
}

// For a one-argument function only the first slot is given in the table, and aggregate
// initialisation sets the second slot to 0.0; Apply passes on only as many arguments as the
// function takes.
struct Case
{
    const char* function;  // the calculator's name, or "^"
    double arguments[2];
    double expected;
};

// The hex-float literals fix every bit of arguments and expectations; the trailing decimals are
// only for reading. Among them, the smallest subnormal 0x0.0000000000001p-1022 must come back
// unchanged from sin, tan, arcsin and arctan, because their results round to the argument itself.
const Case kCases[] = {
    {"sin", {0x1.0f0cf064dd592p+73}, -0x1.b453ab76bf397p-1},         // 1e+22 -> -0.8522008497671888
    {"sin", {-0x1.0f0cf064dd592p+73}, 0x1.b453ab76bf397p-1},         // -1e+22 -> 0.8522008497671888
    {"sin", {0x1.7e43c8800759cp+996}, -0x1.a2c16b010e385p-1},        // 1e+300 -> -0.8178819121159085
    {"sin", {0x1.fffffffffffffp+1023}, 0x1.452fc98b34e97p-8},        // 1.7976931348623157e+308 -> 0.004961954789184062
    {"sin", {0x1.921fb54442d18p+1}, 0x1.1a62633145c07p-53},          // 3.141592653589793 -> 1.2246467991473532e-16
    {"sin", {0x1.6300000000000p+8}, -0x1.f9bd0307d1de3p-16},         // 355.0 -> -3.014435335948845e-05
    {"sin", {0x1.6ac5b262ca1ffp+849}, 0x1.0000000000000p+0},         // 5.319372648326541e+255 -> 1.0
    {"sin", {0x0.0000000000001p-1022}, 0x0.0000000000001p-1022},     // 5e-324 -> 5e-324
    {"sin", {0x0.012688b70e62bp-1022}, 0x0.012688b70e62bp-1022},     // 1e-310 -> 1e-310
    {"sin", {0x1.0000000000000p+1023}, 0x1.205248cbdb760p-1},        // 8.98846567431158e+307 -> 0.563127779850884
    {"sin", {0x1.921fb54442d18p+0}, 0x1.0000000000000p+0},           // 1.5707963267948966 -> 1.0
    {"sin", {0x1.2d97c7f3321d2p+2}, -0x1.0000000000000p+0},          // 4.71238898038469 -> -1.0
    {"sin", {0x1.c6bf526340000p+49}, 0x1.b76f88136cebap-1},          // 1000000000000000.0 -> 0.8582727931702359
    {"sin", {0x1.0000000000000p-1}, 0x1.eaee8744b05f0p-2},           // 0.5 -> 0.479425538604203
    {"cos", {0x1.0f0cf064dd592p+73}, 0x1.0be2cef01c8f4p-1},          // 1e+22 -> 0.523214785395139
    {"cos", {0x1.7e43c8800759cp+996}, -0x1.2699022adc4c1p-1},        // 1e+300 -> -0.5753861119575491
    {"cos", {0x1.fffffffffffffp+1023}, -0x1.fffe62ecfab75p-1},       // 1.7976931348623157e+308 -> -0.9999876894265599
    {"cos", {0x1.921fb54442d18p+0}, 0x1.1a62633145c07p-54},          // 1.5707963267948966 -> 6.123233995736766e-17
    {"cos", {0x1.6ac5b262ca1ffp+849}, -0x1.14ae72e6ba22fp-61},       // 5.319372648326541e+255 -> -4.687165924254628e-19
    {"cos", {0x0.0000000000001p-1022}, 0x1.0000000000000p+0},        // 5e-324 -> 1.0
    {"cos", {0x1.c6bf526340000p+49}, -0x1.06c154609d33fp-1},         // 1000000000000000.0 -> -0.5131937377869703
    {"cos", {0x1.6300000000000p+8}, -0x1.fffffffc18e4cp-1},          // 355.0 -> -0.999999999545659
    {"cos", {0x1.0000000000000p+1023}, -0x1.a719f26c232bfp-1},       // 8.98846567431158e+307 -> -0.826369834614148
    {"cos", {0x1.0000000000000p-1}, 0x1.c1528065b7d50p-1},           // 0.5 -> 0.8775825618903728
    {"tan", {0x1.0f0cf064dd592p+73}, -0x1.a0f79c1b6b257p+0},         // 1e+22 -> -1.6287782256068988
    {"tan", {0x1.921fb54442d18p+0}, 0x1.d02967c31cdb5p+53},          // 1.5707963267948966 -> 1.633123935319537e+16
    {"tan", {0x1.7e43c8800759cp+996}, 0x1.6be411f37ac77p+0},         // 1e+300 -> 1.4214488238747245
    {"tan", {0x0.0000000000001p-1022}, 0x0.0000000000001p-1022},     // 5e-324 -> 5e-324
    {"tan", {0x1.6ac5b262ca1ffp+849}, -0x1.d9ba9a7975636p+60},       // 5.319372648326541e+255 -> -2.133485385753704e+18
    {"tan", {0x1.fffffffffffffp+1023}, -0x1.4530cfe729484p-8},       // 1.7976931348623157e+308 -> -0.004962015874444895
    {"tan", {0x1.921fb54442d18p-1}, 0x1.fffffffffffffp-1},           // 0.7853981633974483 -> 0.9999999999999999
    {"tan", {0x1.0000000000000p-1}, 0x1.17b4f5bf3474ap-1},           // 0.5 -> 0.5463024898437905
    {"arcsin", {0x1.0000000000000p+0}, 0x1.921fb54442d18p+0},        // 1.0 -> 1.5707963267948966
    {"arcsin", {0x1.0000000000000p-1}, 0x1.0c152382d7366p-1},        // 0.5 -> 0.5235987755982989
    {"arcsin", {0x1.56e1fc2f8f359p-997}, 0x1.56e1fc2f8f359p-997},    // 1e-300 -> 1e-300
    {"arcsin", {-0x1.fffffffffffffp-1}, -0x1.921fb50442d18p+0},      // -0.9999999999999999 -> -1.5707963118937354
    {"arcsin", {0x0.0000000000001p-1022}, 0x0.0000000000001p-1022},  // 5e-324 -> 5e-324
    {"arccos", {-0x1.0000000000000p+0}, 0x1.921fb54442d18p+1},       // -1.0 -> 3.141592653589793
    {"arccos", {0x1.0000000000000p-1}, 0x1.0c152382d7366p+0},        // 0.5 -> 1.0471975511965979
    {"arccos", {0x1.70ef54646d497p-57}, 0x1.921fb54442d18p+0},       // 1e-17 -> 1.5707963267948966
    {"arccos", {0x1.fffffffffffffp-1}, 0x1.0000000000000p-26},       // 0.9999999999999999 -> 1.4901161193847656e-08
    {"arccos", {0x0.0000000000001p-1022}, 0x1.921fb54442d18p+0},     // 5e-324 -> 1.5707963267948966
    {"arctan", {0x1.7e43c8800759cp+996}, 0x1.921fb54442d18p+0},      // 1e+300 -> 1.5707963267948966
    {"arctan", {0x1.0000000000000p+0}, 0x1.921fb54442d18p-1},        // 1.0 -> 0.7853981633974483
    {"arctan", {0x0.0000000000001p-1022}, 0x0.0000000000001p-1022},  // 5e-324 -> 5e-324
    {"arctan", {0x1.7d78400000000p+26}, 0x1.921fb5194fb3cp+0},       // 100000000.0 -> 1.5707963167948966
    {"arctan", {-0x1.0000000000000p-1}, -0x1.dac670561bb4fp-2},      // -0.5 -> -0.4636476090008061
    {"lg", {0x1.f400000000000p+9}, 0x1.8000000000000p+1},            // 1000.0 -> 3.0
    {"lg", {0x0.0000000000001p-1022}, -0x1.434e6420f4374p+8},        // 5e-324 -> -323.3062153431158
    {"lg", {0x1.fffffffffffffp+1023}, 0x1.34413509f79ffp+8},         // 1.7976931348623157e+308 -> 308.25471555991675
    {"lg", {0x1.0000000000000p+1}, 0x1.34413509f79ffp-2},            // 2.0 -> 0.3010299956639812
    {"lg", {0x1.56e1fc2f8f359p-997}, -0x1.2c00000000000p+8},         // 1e-300 -> -300.0
    {"ln", {0x0.0000000000001p-1022}, -0x1.74385446d71c3p+9},        // 5e-324 -> -744.4400719213812
    {"ln", {0x1.fffffffffffffp+1023}, 0x1.62e42fefa39efp+9},         // 1.7976931348623157e+308 -> 709.782712893384
    {"ln", {0x1.0000000000000p+1}, 0x1.62e42fefa39efp-1},            // 2.0 -> 0.6931471805599453
    {"ln", {0x1.0000000000001p+0}, 0x1.fffffffffffffp-53},           // 1.0000000000000002 -> 2.2204460492503128e-16
    {"ln", {0x1.5bf0a8b145769p+1}, 0x1.0000000000000p+0},            // 2.718281828459045 -> 1.0
    {"ln", {0x0.012688b70e62bp-1022}, -0x1.64e69394d9508p+9},        // 1e-310 -> -713.8013788281542
    {"sqrt", {0x1.fffffffffffffp+1023}, 0x1.fffffffffffffp+511},  // 1.7976931348623157e+308 -> 1.3407807929942596e+154
    {"sqrt", {0x0.0000000000001p-1022}, 0x1.0000000000000p-537},  // 5e-324 -> 2.2227587494850775e-162
    {"sqrt", {0x1.0000000000000p+1}, 0x1.6a09e667f3bcdp+0},       // 2.0 -> 1.4142135623730951
    {"sqrt", {0x0.012688b70e62bp-1022}, 0x1.1297872d9cbaep-515},  // 1e-310 -> 9.999999999999986e-156
    {"sqrt", {0x1.8000000000000p+1}, 0x1.bb67ae8584caap+0},       // 3.0 -> 1.7320508075688772
    {"^", {0x1.0000000000000p+1, -0x1.0c80000000000p+10}, 0x0.0000000000001p-1022},  // 2.0, -1074.0 -> 5e-324
    {"^", {0x1.4000000000000p+3, 0x1.6000000000000p+4}, 0x1.0f0cf064dd592p+73},      // 10.0, 22.0 -> 1e+22
    {"^",
     {0x1.0000000000001p+0, 0x1.0000000000000p+52},
     0x1.5bf0a8b145769p+1},  // (1+2^-52)^(2^52) -> 2.718281828459045
    {"^",
     {0x1.fffffffffffffp+1023, 0x1.0000000000000p-1},
     0x1.fffffffffffffp+511},  // DBL_MAX^0.5 -> 1.3407807929942596e+154
    {"^", {0x1.8000000000000p+1, 0x1.0000000000000p-1}, 0x1.bb67ae8584caap+0},      // 3.0, 0.5 -> 1.7320508075688772
    {"^", {0x1.8277ae147ae14p+9, 0x1.0000000000000p+1}, 0x1.23b6907487fcbp+19},     // 772.935, 2.0 -> 597428.5142249999
    {"^", {0x1.0000000000000p+1, 0x1.0000000000000p-1}, 0x1.6a09e667f3bcdp+0},      // 2.0, 0.5 -> 1.4142135623730951
    {"^", {0x1.0000000000000p-1, 0x1.0c80000000000p+10}, 0x0.0000000000001p-1022},  // 0.5, 1074.0 -> 5e-324
    {"^",
     {0x1.000001ad7f29bp+0, 0x1.dcd6500000000p+29},
     0x1.349445c228792p+144},  // 1.0000001^1e9 -> 2.6881038582144647e+43
    {"^", {0x1.c000000000000p+2, -0x1.9000000000000p+7}, 0x1.7164cbd3be708p-562},  // 7^-200 -> 9.558549579477074e-170
};

// "^" is applied to both arguments. Any other name is looked up by comparing entry names, and the
// function receives a deque of its first argumentCount arguments. An unknown name makes doctest's
// FAIL end the test case; the final return only satisfies the return type.
double Apply(const Case& c)
{
    if (strcmp(c.function, "^") == 0)
        return FindOperator(OperatorId::Power)->apply(c.arguments[0], c.arguments[1]);
    for (const auto& entry : FunctionTable()) {
        if (entry.second.name == c.function)
            return entry.second.apply(std::deque<double>(c.arguments, c.arguments + entry.second.argumentCount));
    }
    FAIL("no function ", c.function);
    return 0;
}

}  // namespace

// All rows run in one test case, so CAPTURE attaches each row's function and arguments to the
// failure message. This is what identifies the failing row.
TEST_CASE("math functions are within one ulp of the correctly rounded value")
{
    for (const Case& c : kCases) {
        CAPTURE(c.function);
        CAPTURE(c.arguments[0]);
        CAPTURE(c.arguments[1]);
        // Apply ends the whole test case through FAIL when a row names no known function.
        const double actual = Apply(c);
        CHECK_MESSAGE(UlpDistance(actual, c.expected) <= 1, "got: ", actual, ", expected: ", c.expected);
    }
}

// Unlike the table, these go through tokenizing as well, so decimal literals such as 1e22 and the
// constants PI and E must also parse to their nearest doubles for the results to land within one
// ulp.
TEST_CASE("typed expressions give the correctly rounded double")
{
    struct Typed
    {
        const char* text;
        double expected;
    };
    const Typed cases[] = {
        {"sin 1e22", -0.8522008497671888},
        {"cos(1e300)", -0.5753861119575491},
        {"sin(PI)", 1.2246467991473532e-16},
        {"cos(PI/2)", 6.123233995736766e-17},
        // One rounding of the exact product, not two (first to 64 bits, then to 53).
        {"772.935*338.831", 261894.33898500001},
        {"sqrt(1.7976931348623157e308)", 1.3407807929942596e154},
        {"1.7976931348623157e308^0.5", 1.3407807929942596e154},
        {"lg 1000", 3},
        {"ln E", 1},
    };
    for (const Typed& c : cases) {
        CAPTURE(c.text);
        double value = 0;
        // REQUIRE stops here if parsing or evaluation fails, since the value would be left at 0
        // and the ulp check would say nothing.
        REQUIRE(Evaluate(c.text, value));
        CHECK_MESSAGE(UlpDistance(value, c.expected) <= 1, "got: ", value);
    }
    // The product and the root are exact to the last bit.
    double product = 0, root = 0;
    REQUIRE(Evaluate("772.935*338.831", product));
    REQUIRE(Evaluate("sqrt(1.7976931348623157e308)", root));
    CHECK(product == 261894.33898500001);
    CHECK(root == 1.3407807929942596e154);
}
