#include "CalculatorTables.h"

#include "AccurateMath.h"

#include <cmath>
#include <limits>
#include <random>

namespace Calculator {

bool TruncateToInt32(double value, int32_t& result)
{
    // Written so that NaN fails the test too.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    result = static_cast<int32_t>(value);
    return true;
}

namespace {

const double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// Both operands as 32-bit integers, or false where the integer remainder has no defined
// result: a zero divisor, and INT_MIN % -1, whose quotient overflows and traps on x86.
bool RemainderOperands(double left, double right, int32_t& dividend, int32_t& divisor)
{
    return TruncateToInt32(left, dividend) && TruncateToInt32(right, divisor) && divisor != 0 &&
           !(dividend == std::numeric_limits<int32_t>::min() && divisor == -1);
}

bool AcceptsRemainder(double left, double right)
{
    int32_t dividend, divisor;
    return RemainderOperands(left, right, dividend, divisor);
}

double Remainder(double left, double right)
{
    int32_t dividend, divisor;
    if (!RemainderOperands(left, right, dividend, divisor))
        return kNotANumber;
    return dividend % divisor;
}

// The draw range of "rand", or false when the uniform distribution would be handed an empty
// (negative) range or a bound that is no 32-bit integer.
bool RandomRange(double a, double b, int32_t& low, int32_t& high)
{
    return TruncateToInt32(a, low) && TruncateToInt32(b, high) && low <= high;
}

bool AcceptsRandomRange(const std::deque<double>& arguments)
{
    int32_t low, high;
    return RandomRange(arguments[0], arguments[1], low, high);
}

// Static initialisation runs top to bottom within one translation unit; that fixes the order
// constants, operators, random device, generator seed, functions.

const std::vector<ConstantEntry> g_constants = {
    {"PI", 3.141592653589793},
    {"E", 2.718281828459045},
};

const std::map<int16_t, OperatorEntry> g_operators = {
    {OperatorId::OpenParenthesis, {OperatorId::OpenParenthesis, 0, "(", nullptr, nullptr}},
    {OperatorId::CloseParenthesis, {OperatorId::CloseParenthesis, 0, ")", nullptr, nullptr}},
    {OperatorId::Add, {OperatorId::Add, -4, "+", [](double l, double r) { return l + r; }, nullptr}},
    {OperatorId::Subtract, {OperatorId::Subtract, -4, "-", [](double l, double r) { return l - r; }, nullptr}},
    {OperatorId::Multiply, {OperatorId::Multiply, -3, "*", [](double l, double r) { return l * r; }, nullptr}},
    // IEEE division: a zero divisor gives an infinity or NaN, not a failure.
    {OperatorId::Divide, {OperatorId::Divide, -3, "/", [](double l, double r) { return l / r; }, nullptr}},
    {OperatorId::Power,
     {OperatorId::Power, -2, "^", [](double l, double r) { return lumoro_libm_pow(l, r); }, nullptr}},
    {OperatorId::Remainder, {OperatorId::Remainder, -3, "%", Remainder, AcceptsRemainder}},
};

std::random_device g_randomDevice;
std::mt19937 g_generator(g_randomDevice());

std::map<int32_t, FunctionEntry> BuildFunctionTable()
{
    struct Row
    {
        const char* name;
        size_t argumentCount;
        ArgumentFunction apply;
        ArgumentCheck accepts;
    };
    typedef const std::deque<double>& Args;
    const Row rows[] = {
        {"sin", 1, [](Args a) { return lumoro_libm_sin(a[0]); }, nullptr},
        {"cos", 1, [](Args a) { return lumoro_libm_cos(a[0]); }, nullptr},
        {"tan", 1, [](Args a) { return lumoro_libm_tan(a[0]); }, nullptr},
        {"arcsin", 1, [](Args a) { return lumoro_libm_asin(a[0]); }, nullptr},
        {"arccos", 1, [](Args a) { return lumoro_libm_acos(a[0]); }, nullptr},
        {"arctan", 1, [](Args a) { return lumoro_libm_atan(a[0]); }, nullptr},
        {"lg", 1, [](Args a) { return lumoro_libm_log10(a[0]); }, nullptr},
        {"ln", 1, [](Args a) { return lumoro_libm_log(a[0]); }, nullptr},
        {"log", 2, [](Args a) { return LogBase(a[0], a[1]); }, nullptr},
        {"abs", 1, [](Args a) { return std::fabs(a[0]); }, nullptr},
        {"int", 1, [](Args a) { return lumoro_libm_floor(a[0]); }, nullptr},
        {"sqrt", 1, [](Args a) { return lumoro_libm_sqrt(a[0]); }, nullptr},
        {"rand", 2, [](Args a) { return RandomBetween(a[0], a[1]); }, AcceptsRandomRange},
    };
    std::map<int32_t, FunctionEntry> table;
    int32_t nextId = 1;
    for (const Row& row : rows) {
        table[nextId] = FunctionEntry{nextId, row.name, row.argumentCount, row.apply, row.accepts};
        ++nextId;
    }
    return table;
}

const std::map<int32_t, FunctionEntry> g_functions = BuildFunctionTable();

}  // namespace

const std::vector<ConstantEntry>& ConstantTable()
{
    return g_constants;
}
const std::map<int16_t, OperatorEntry>& OperatorTable()
{
    return g_operators;
}
const std::map<int32_t, FunctionEntry>& FunctionTable()
{
    return g_functions;
}

const OperatorEntry* FindOperator(int16_t id)
{
    auto found = g_operators.find(id);
    return found == g_operators.end() ? nullptr : &found->second;
}

const FunctionEntry* FindFunction(int32_t id)
{
    auto found = g_functions.find(id);
    return found == g_functions.end() ? nullptr : &found->second;
}

double RandomBetween(double a, double b)
{
    int32_t low, high;
    if (!RandomRange(a, b, low, high))
        return kNotANumber;
    // 64-bit so that the full range INT_MIN..INT_MAX does not overflow the width.
    std::uniform_int_distribution<int64_t> offset(0, int64_t(high) - low);
    return static_cast<double>(low + offset(g_generator));
}

double LogBase(double a, double b)
{
    return lumoro_libm_log(a) / lumoro_libm_log(b);
}

}  // namespace Calculator
