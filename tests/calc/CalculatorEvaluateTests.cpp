/*
 * Exercises the calculator's three passes, Tokenize, ToPostfix and EvaluatePostfix, and the
 * Evaluate call that runs them all. The main table pairs each input text with either its value or
 * the pass that must reject it. RunPasses runs the passes one at a time to find where an input
 * stops. Evaluate must then succeed for exactly the Value rows and leave its output untouched
 * otherwise. Smaller tests pin down ScanNumber's end positions, token kinds, postfix order, the
 * leading-sign flag, the range of rand, and an input of maximal length.
 */
#include <doctest/doctest.h>

#include "Calculator.h"
#include "SameDouble.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace Calculator;

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();
// A sentinel no row expects, written into each output beforehand so a failing call that still
// wrote a result is noticed.
const double kUntouched = -12345.678;

// Where an expression stops: it gives a value, or the named pass fails.
enum class Outcome {
    Value,
    FailsTokenize,
    FailsPostfix,
    FailsEvaluate
};

// Used only for failure messages; the trailing "?" covers values outside the enumeration.
const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Value:
        return "value";
    case Outcome::FailsTokenize:
        return "fails in Tokenize";
    case Outcome::FailsPostfix:
        return "fails in ToPostfix";
    case Outcome::FailsEvaluate:
        return "fails in EvaluatePostfix";
    }
    return "?";
}

// Stops at the first pass that fails, and that pass's outcome is the answer. The value is handed
// straight to EvaluatePostfix, and the caller never inspects it.
Outcome RunPasses(const std::string& text, double& value)
{
    std::vector<Token> tokens, postfix;
    if (!Tokenize(text, tokens))
        return Outcome::FailsTokenize;
    if (!ToPostfix(tokens, postfix))
        return Outcome::FailsPostfix;
    if (!EvaluatePostfix(postfix, value))
        return Outcome::FailsEvaluate;
    return Outcome::Value;
}

struct Case
{
    std::string text;
    Outcome outcome;
    double value;
};

// The one-letter aliases keep each table row on one short line.
const Outcome V = Outcome::Value;
const Outcome T = Outcome::FailsTokenize;
const Outcome P = Outcome::FailsPostfix;
const Outcome X = Outcome::FailsEvaluate;

// Failing rows carry a 0 that is never read. The remainder rows agree with both operands being
// truncated toward zero to 32-bit ints before %: 7.9%2.1 is 7%2 = 1, 5%0.9 becomes 5%0 and fails,
// 2147483647.5 keeps 2147483647 while 2147483648 is out of range, and 0-2147483648.5 becomes
// -2147483648, whose remainder by 3 is -2. The log rows match the first argument's logarithm
// divided by the second's: log(8,2) = 3, so a base of 1 divides by ln 1 = 0, giving infinity for 5
// and 0/0 = NaN for 1.
const Case kCases[] = {
    // Precedence and associativity.
    {"1+2*3", V, 7},
    {"1-2*3+4", V, -1},
    {"2^3^2", V, 64},  // left-associative: (2^3)^2
    {"8/2/2", V, 2},
    {"2 + 3", V, 5},
    {"2^(0-1)", V, 0.5},
    {"2^10", V, 1024},
    {"0.1+0.2", V, 0.1 + 0.2},
    // Signs.
    {"-5", V, -5},
    {"+5", V, 5},
    {"-2^2", V, -4},
    {"(-3)*2", V, -6},
    {"-(2+3)", V, -5},
    {"2*(-3)", X, 0},  // "-" takes 2 as its left operand, "*" then finds one value
    {"5(-3)", V, 2},   // the same rule: 5-3
    {"2*-3", T, 0},
    {"2^-1", T, 0},
    // An operator that ends the expression or a group has no right operand.
    {"1+2-", T, 0},
    {"5-", T, 0},
    {"(5-)", T, 0},
    {"-", T, 0},
    {"5*", T, 0},
    {"(1+)*2", T, 0},
    // ... or one whose right side gives no value of its own: a lone value is not a sign's.
    {"5-()", X, 0},
    {"2+sin", X, 0},  // sin takes the 2, "+" is left with one value
    {"1+2-sin", X, 0},
    {"2-(sin)", X, 0},
    {"2+log 8", X, 0},                  // log takes 2 and 8
    {"(2)sin", V, 0.9092974268256817},  // no operator involved: the function takes the value left
    // Functions.
    {"log(8,2)", V, 3},
    {"log 8 2", V, 3},
    {"log(5,1)", V, kInfinity},
    {"log(1,1)", V, kNan},
    {"log(8)", X, 0},
    // The comma only separates like a space: "2*4 2" is 2 and 4*2, so log gets 2 and 8.
    {"log(2*4,2)", V, 0.33333333333333337},
    {"log((2*4),2)", V, 3},
    {"sqrt 16", V, 4},
    {"sqrt16", V, 4},
    {"sin(0)", V, 0},
    {"(sin 2)", V, 0.9092974268256817},
    {"sin(-1)", V, -0.8414709848078965},
    {"cos 0+1", V, 2},   // a function binds tighter than any operator
    {"lg 100^3", V, 8},  // (lg 100)^3
    {"2^sqrt 4", V, 4},
    {"2+sqrt 9*2", V, 8},
    {"arctan 1*4", V, 3.141592653589793},
    {"ln E", V, 1},
    {"int(-2.5)", V, -3},  // floor, not truncation
    {"0*(0-1)", V, -0.0},
    {"abs(0*(0-1))", V, 0.0},
    {"sqrt(0-1)", V, kNan},  // NaN is a value, not a failure
    {"sin", X, 0},
    {"(sin)", X, 0},
    {"2 sin 1", T, 0},
    {"sin sin 1", T, 0},
    {"sin -1", T, 0},
    {"sin *2", T, 0},
    // Constants and names.
    {"PI*2", V, 6.283185307179586},
    {"E", V, 2.718281828459045},
    {"2PI", V, 3.141592653589793},
    {"pi", T, 0},
    {"Sin(0)", T, 0},
    {"SQRT 4", T, 0},
    {"PIx", T, 0},
    // Left-over values and separators.
    {"5 6", V, 6},
    {"2(3)", V, 3},
    {"1,2", V, 2},
    {",, 7 ,", V, 7},
    {"1\t+2", T, 0},  // a tab is no separator
    // Parentheses and emptiness.
    {"", X, 0},
    {"   ", X, 0},
    {"()", X, 0},
    {"(1", T, 0},
    {"1)", T, 0},
    {")(", P, 0},
    {"((2))", V, 2},
    // Numbers.
    {"1e3", V, 1000},
    {"2E3", V, 2000},
    {"1.5e-3", V, 0.0015},
    {"1.e2", V, 100},
    {"12.", V, 12},
    {"100000000000000000000", V, 1e20},
    {".5", T, 0},
    {"2E", T, 0},  // the stream's extraction fails: there is no position to go on from
    {"1e", T, 0},
    {"1e+", T, 0},
    {"1e+PI", T, 0},
    {"1e999", T, 0},  // beyond the double range
    {"1.2.3", T, 0},
    {"0x10", T, 0},
    // Division and remainder.
    {"10%3", V, 1},
    {"7.9%2.1", V, 1},
    {"(-7)%2", V, -1},
    {"-7%2", V, -1},    // -(7%2)
    {"7%(0-2)", V, 1},  // the sign of the left operand
    {"1/0", V, kInfinity},
    {"0/0", V, kNan},
    {"5%0", X, 0},
    {"5%0.9", X, 0},
    {"1e10%(0-1)", X, 0},
    {"(0-2147483648)%(0-1)", X, 0},  // INT_MIN % -1
    {"(0-2147483647)%(0-1)", V, 0},
    {"2147483648%3", X, 0},
    {"2147483647%2", V, 1},
    {"2147483647.5%2", V, 1},
    {"(0-2147483649)%3", X, 0},
    {"(0-2147483648.5)%3", V, -2},
    {"(0/0)%2", X, 0},
    {"2%(1/0)", X, 0},
    // rand.
    {"rand(5,5)", V, 5},
    {"rand(5.9,5.2)", V, 5},  // both truncate to 5
    {"rand((0-2147483648),(0-2147483648))", V, -2147483648.0},
    {"rand(6,1)", X, 0},
    {"rand(0,2147483648)", X, 0},
    {"rand((0/0),1)", X, 0},
    {"rand 1", X, 0},
};

}  // namespace

// Each row is run twice, once pass by pass for the stopping point and once through Evaluate for
// the public result. passValue is not compared afterwards.
TEST_CASE("Evaluate: every edge case gives its value or fails in its pass")
{
    for (const Case& c : kCases) {
        CAPTURE(c.text);
        double passValue = kUntouched;
        const Outcome outcome = RunPasses(c.text, passValue);
        CHECK_MESSAGE(outcome == c.outcome, "got: ", OutcomeName(outcome));

        // A fresh sentinel, so a write from the RunPasses call above cannot hide a stray write by
        // Evaluate.
        double value = kUntouched;
        const bool evaluated = Evaluate(c.text, value);
        CHECK(evaluated == (c.outcome == Outcome::Value));
        if (c.outcome == Outcome::Value) {
            // SameDouble is used instead of == because rows expect -0.0, 0.0 and NaN, and ==
            // treats the two zeros as equal and is false for NaN.
            CHECK_MESSAGE(SameDouble(value, c.value), "got: ", value);
        } else {
            // A failing Evaluate must not write its output at all, not even a partial result.
            CHECK(value == kUntouched);
        }
    }
}

// One hundred draws check only that each result is an integer in 1 to 6 inclusive. They do not
// check that every value appears or how the values are spread.
TEST_CASE("Evaluate: rand(1,6) gives an integer from 1 to 6")
{
    for (int i = 0; i < 100; ++i) {
        double value = 0;
        REQUIRE(Evaluate("rand(1,6)", value));
        CHECK(value >= 1);
        CHECK(value <= 6);
        CHECK(value == std::floor(value));
    }
}

// The comma and spaces produce no tokens, so eight remain. PI arrives as a plain number token
// holding its value, and the "-" after the comma is an operator token like any other.
TEST_CASE("Tokenize: numbers, constants, operators and functions")
{
    std::vector<Token> tokens;
    REQUIRE(Tokenize("2.5*PI, -sqrt(4)", tokens));
    REQUIRE(tokens.size() == 8);
    CHECK(tokens[0].kind == TokenKind::Number);
    CHECK(tokens[0].number == 2.5);
    CHECK(tokens[1].IsOperator(OperatorId::Multiply));
    CHECK(tokens[2].number == 3.141592653589793);
    CHECK(tokens[3].IsOperator(OperatorId::Subtract));
    CHECK(tokens[4].kind == TokenKind::Function);
    CHECK(tokens[4].functionId == 12);
    CHECK(tokens[5].IsOperator(OperatorId::OpenParenthesis));
    CHECK(tokens[6].number == 4);
    CHECK(tokens[7].IsOperator(OperatorId::CloseParenthesis));
}

// Each row gives a start index, whether scanning succeeds, the value, and the index just past the
// number. In "1e3e" and "1E2E3" the scan stops before the second E, and in "1.5.5" before the
// second dot. 9007199254740993 is 2^53+1, which no double holds, so it rounds to 2^53. On failure
// only the untouched value is checked, not the position.
TEST_CASE("ScanNumber stops behind the number or at the end")
{
    struct Row
    {
        const char* text;
        size_t start;
        bool ok;
        double value;
        size_t end;
    };
    const Row rows[] = {
        {"12+3", 0, true, 12, 2},
        {"1+2.5", 2, true, 2.5, 5},
        {"1e3e", 0, true, 1000, 3},
        {"7", 0, true, 7, 1},
        {"2E", 0, false, 0, 0},
        {"3 4", 0, true, 3, 1},
        {"1.5.5", 0, true, 1.5, 3},
        {"1e+", 0, false, 0, 0},
        {"1e+2+3", 0, true, 100, 4},
        {"2.5e-1-1", 0, true, 0.25, 6},
        {"007+1", 0, true, 7, 3},
        {"1E2E3", 0, true, 100, 3},
        {"1.e1", 0, true, 10, 4},
        {"123456789012345+1", 0, true, 123456789012345.0, 15},
        {"9007199254740993*2", 0, true, 9007199254740992.0, 16},  // the nearest double
        {"1+1+1+1", 4, true, 1, 5},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        size_t position = row.start;
        double value = kUntouched;
        // ScanNumber reads from the row's start index and advances position in place.
        CHECK(ScanNumber(row.text, position, value) == row.ok);
        if (row.ok) {
            CHECK(value == row.value);
            CHECK(position == row.end);
        } else {
            CHECK(value == kUntouched);
        }
    }
}

// Parentheses leave no tokens in the output. "^" binds tighter than "*", so 3 2 ^ comes before the
// final *.
TEST_CASE("ToPostfix orders by precedence and drops parentheses")
{
    std::vector<Token> tokens, postfix;
    REQUIRE(Tokenize("(1+2)*3^2", tokens));
    REQUIRE(ToPostfix(tokens, postfix));
    // 1 2 + 3 2 ^ *
    REQUIRE(postfix.size() == 7);
    CHECK(postfix[0].number == 1);
    CHECK(postfix[1].number == 2);
    CHECK(postfix[2].IsOperator(OperatorId::Add));
    CHECK(postfix[3].number == 3);
    CHECK(postfix[4].number == 2);
    CHECK(postfix[5].IsOperator(OperatorId::Power));
    CHECK(postfix[6].IsOperator(OperatorId::Multiply));
}

// The tokens are - ( + 1 - 2 ): the first two signs stand at the start of the text or after "("
// and are flagged, while the "-" after 1 is not. Evaluated by hand, a Sign token with one value
// computes 0-5, but a plain Subtract with one value fails and leaves the output alone.
TEST_CASE("only a leading sign takes 0 for a missing left operand")
{
    std::vector<Token> tokens;
    REQUIRE(Tokenize("-(+1-2)", tokens));
    REQUIRE(tokens.size() == 7);
    CHECK(tokens[0].leadingSign);
    CHECK(tokens[2].leadingSign);
    CHECK_FALSE(tokens[4].leadingSign);

    double value = kUntouched;
    CHECK(EvaluatePostfix({Token::Number(5), Token::Sign(OperatorId::Subtract)}, value));
    CHECK(value == -5);
    value = kUntouched;
    CHECK_FALSE(EvaluatePostfix({Token::Number(5), Token::Operator(OperatorId::Subtract)}, value));
    CHECK(value == kUntouched);
}

// An open parenthesis in postfix input is rejected rather than skipped, and the output stays at
// the sentinel.
TEST_CASE("EvaluatePostfix refuses a parenthesis among the operators")
{
    const std::vector<Token> postfix = {Token::Number(1), Token::Number(2),
                                        Token::Operator(OperatorId::OpenParenthesis)};
    double value = kUntouched;
    CHECK_FALSE(EvaluatePostfix(postfix, value));
    CHECK(value == kUntouched);
}

// With "1" the text starts at one character and grows by two per term: 1 + 2·16383 = 32767
// characters for 16384 terms. With "0.5" it starts at three and grows by four: 3 + 4·8191 = 32767
// characters, 8192 terms summing to 4096. Both sums are exact in double, so == is fair.
TEST_CASE("a sum as long as the search box takes evaluates to its number of terms")
{
    // 16,384 terms, 32,767 characters; and the same with every term a decimal.
    const struct
    {
        const char* term;
        double each;
    } cases[] = {{"1", 1}, {"0.5", 0.5}};
    for (const auto& c : cases) {
        CAPTURE(c.term);
        std::string text = c.term;
        size_t terms = 1;
        while (text.size() + 1 + std::strlen(c.term) <= 32767) {
            text += '+';
            text += c.term;
            ++terms;
        }
        double value = kUntouched;
        REQUIRE(Evaluate(text, value));
        CHECK(value == static_cast<double>(terms) * c.each);
    }
}
