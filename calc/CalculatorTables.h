#pragma once
// The three process-wide tables that drive the calculator (named constants, operators,
// functions) and the random source behind "rand". They are filled once before main runs and
// never change afterwards, so readers need no lock.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Calculator {

struct ConstantEntry
{
    std::string name;
    double value;
};

typedef double (*BinaryFunction)(double left, double right);
typedef bool (*BinaryOperandCheck)(double left, double right);
// Arguments in call order: the first argument at the front.
typedef double (*ArgumentFunction)(const std::deque<double>& arguments);
typedef bool (*ArgumentCheck)(const std::deque<double>& arguments);

struct OperatorEntry
{
    int16_t id;
    int16_t precedence;  // a larger value binds tighter
    std::string symbol;
    BinaryFunction apply;  // null for the parentheses
    // Null when every pair of doubles has a result; otherwise the evaluation fails for the
    // operands this rejects instead of calling `apply` with them.
    BinaryOperandCheck accepts;
};

struct FunctionEntry
{
    int32_t id;
    std::string name;
    size_t argumentCount;
    ArgumentFunction apply;
    ArgumentCheck accepts;  // same meaning as in OperatorEntry
};

namespace OperatorId {
constexpr int16_t OpenParenthesis = 1;
constexpr int16_t CloseParenthesis = 2;
constexpr int16_t Add = 3;
constexpr int16_t Subtract = 4;
constexpr int16_t Multiply = 5;
constexpr int16_t Divide = 6;
constexpr int16_t Power = 7;
constexpr int16_t Remainder = 8;
}  // namespace OperatorId

// Searched in table order: the first name that the text begins with wins.
const std::vector<ConstantEntry>& ConstantTable();
const std::map<int16_t, OperatorEntry>& OperatorTable();
// Ids run from 1 in table order.
const std::map<int32_t, FunctionEntry>& FunctionTable();

const OperatorEntry* FindOperator(int16_t id);
const FunctionEntry* FindFunction(int32_t id);

// The function "rand": a uniformly drawn integer of [trunc(a), trunc(b)]. NaN when either
// argument does not truncate to a 32-bit integer or the range is empty.
double RandomBetween(double a, double b);
// The function "log": the logarithm of a to the base b.
double LogBase(double a, double b);

// Truncates toward zero into `result`; false (and `result` untouched) for NaN and for values
// whose integral part lies outside the 32-bit range, where the conversion would be undefined.
bool TruncateToInt32(double value, int32_t& result);

}  // namespace Calculator
