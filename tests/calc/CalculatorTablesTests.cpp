#include <doctest/doctest.h>

#include "CalculatorTables.h"
#include "SameDouble.h"

#include <cmath>
#include <limits>
#include <string>

using namespace Calculator;

namespace {
const double kInfinity = std::numeric_limits<double>::infinity();
}

TEST_CASE("constant table holds PI then E") {
    const auto& constants = ConstantTable();
    REQUIRE(constants.size() == 2);
    CHECK(constants[0].name == "PI");
    CHECK(constants[0].value == 3.141592653589793);
    CHECK(constants[1].name == "E");
    CHECK(constants[1].value == 2.718281828459045);
}

TEST_CASE("operator table: ids, symbols and precedences") {
    struct Row {
        int16_t id;
        const char* symbol;
        int16_t precedence;
        bool hasFunction;
    };
    const Row rows[] = {{1, "(", 0, false}, {2, ")", 0, false}, {3, "+", -4, true},
                        {4, "-", -4, true}, {5, "*", -3, true}, {6, "/", -3, true},
                        {7, "^", -2, true}, {8, "%", -3, true}};
    REQUIRE(OperatorTable().size() == 8);
    for (const Row& row : rows) {
        CAPTURE(row.symbol);
        const OperatorEntry* entry = FindOperator(row.id);
        REQUIRE(entry != nullptr);
        CHECK(entry->id == row.id);
        CHECK(entry->symbol == row.symbol);
        CHECK(entry->precedence == row.precedence);
        CHECK((entry->apply != nullptr) == row.hasFunction);
    }
}

TEST_CASE("function table: ids follow table order from 1") {
    const char* names[] = {"sin", "cos", "tan", "arcsin", "arccos", "arctan", "lg",
                           "ln",  "log", "abs", "int",    "sqrt",   "rand"};
    REQUIRE(FunctionTable().size() == 13);
    int32_t id = 1;
    for (const char* name : names) {
        CAPTURE(name);
        const FunctionEntry* entry = FindFunction(id);
        REQUIRE(entry != nullptr);
        CHECK(entry->id == id);
        CHECK(entry->name == name);
        const bool twoArguments = entry->name == "log" || entry->name == "rand";
        CHECK(entry->argumentCount == (twoArguments ? 2u : 1u));
        ++id;
    }
}

TEST_CASE("operator functions: results and refused operands") {
    struct Row {
        int16_t id;
        double left, right;
        bool accepted;
        double result;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {OperatorId::Divide, 1, 0, true, kInfinity},
        {OperatorId::Power, 2, 10, true, 1024},
        {OperatorId::Remainder, 7.9, 2.1, true, 1},  // 7 % 2
        {OperatorId::Remainder, -7, 2, true, -1},    // sign of the left operand
        {OperatorId::Remainder, 7, -2, true, 1},
        {OperatorId::Remainder, -2147483648.9, 3, true, -2},  // truncates to INT_MIN
        {OperatorId::Remainder, 2147483647.5, 2, true, 1},
        {OperatorId::Remainder, 5, 0.9, false, nan},  // divisor truncates to 0
        {OperatorId::Remainder, -2147483648.0, -1, false, nan},  // INT_MIN % -1 traps
        {OperatorId::Remainder, 1e10, -1, false, nan},
        {OperatorId::Remainder, 2147483648.0, 3, false, nan},
        {OperatorId::Remainder, -2147483649.0, 3, false, nan},
        {OperatorId::Remainder, nan, 3, false, nan},
        {OperatorId::Remainder, 3, kInfinity, false, nan},
    };
    for (const Row& row : rows) {
        CAPTURE(row.id);
        CAPTURE(row.left);
        CAPTURE(row.right);
        const OperatorEntry* entry = FindOperator(row.id);
        REQUIRE(entry != nullptr);
        const bool accepted = !entry->accepts || entry->accepts(row.left, row.right);
        CHECK(accepted == row.accepted);
        // Even refused operands must not fault when the function is called directly.
        CHECK(SameDouble(entry->apply(row.left, row.right), row.result));
    }
}

TEST_CASE("LogBase divides natural logarithms") {
    CHECK(LogBase(8, 2) == 3);
    CHECK(LogBase(5, 1) == kInfinity);
    CHECK(std::isnan(LogBase(1, 1)));
}

TEST_CASE("RandomBetween draws integers of the closed range") {
    for (int i = 0; i < 200; ++i) {
        const double draw = RandomBetween(1, 6);
        CHECK(draw >= 1);
        CHECK(draw <= 6);
        CHECK(draw == std::floor(draw));
    }
    CHECK(RandomBetween(5, 5) == 5);
    CHECK(RandomBetween(5.9, 5.2) == 5);  // both truncate to 5
    CHECK(RandomBetween(-2147483648.0, -2147483648.0) == -2147483648.0);
    const double wide = RandomBetween(-2147483648.0, 2147483647.0);
    CHECK(wide >= -2147483648.0);
    CHECK(wide <= 2147483647.0);
    // No empty or unrepresentable range reaches the distribution.
    CHECK(std::isnan(RandomBetween(6, 1)));
    CHECK(std::isnan(RandomBetween(0, 2147483648.0)));
    CHECK(std::isnan(RandomBetween(std::nan(""), 1)));
}

TEST_CASE("TruncateToInt32 refuses what does not fit") {
    int32_t value = 42;
    CHECK(TruncateToInt32(-2.9, value));
    CHECK(value == -2);
    CHECK(TruncateToInt32(2147483647.99, value));
    CHECK(value == 2147483647);
    value = 42;
    CHECK_FALSE(TruncateToInt32(2147483648.0, value));
    CHECK_FALSE(TruncateToInt32(-kInfinity, value));
    CHECK_FALSE(TruncateToInt32(std::nan(""), value));
    CHECK(value == 42);
}
