#pragma once
// Evaluates one arithmetic expression in three passes: the text becomes tokens, the tokens are
// reordered into postfix order by precedence, and the postfix sequence runs on a stack of
// doubles. Any pass can fail, and a failure fails the whole evaluation: no partial value.
//
// Deliberate rules of the language: operators of equal precedence associate to the left
// (2^3^2 is 64); a sign binds looser than the operator after it (-2^2 is -4); values that no
// operator consumes stay on the stack and the top one is the result ("5 6" gives 6, "2(3)"
// gives 3); a sign may not follow another operator (2*-3 fails), and a sign after "(" takes
// any value left before the parenthesis as its left operand (2*(-3) computes 2-3, and "*" then
// lacks an operand); names are case-sensitive; commas are skipped like spaces, so "log(8,2)"
// is "log 8 2".

#include "CalculatorTables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Calculator {

enum class TokenKind : int32_t {
    Number,
    Operator,
    Function
};

struct Token
{
    TokenKind kind;
    // A "+" or "-" with nothing of its own on its left (first in the text or right after "("):
    // only such a sign may take 0 for a missing left operand. A binary operator that finds a
    // lone value has lost its right operand ("5-()", "2+sin") and must not make one up.
    bool leadingSign;
    union
    {
        double number;       // numbers read from the text and named constants
        int16_t operatorId;  // OperatorId
        int32_t functionId;  // FunctionTable() key
    };

    static Token Number(double value);
    static Token Operator(int16_t id);
    static Token Sign(int16_t id);
    static Token Function(int32_t id);
    bool IsOperator(int16_t id) const { return kind == TokenKind::Operator && operatorId == id; }
};
static_assert(sizeof(Token) == 16, "a token is its kind plus one 8-byte payload");

// True with `value` set, or false with `value` untouched.
bool Evaluate(const std::string& text, double& value);

// True when the text is a well-formed token sequence with balanced parentheses.
bool Tokenize(const std::string& text, std::vector<Token>& tokens);
bool ToPostfix(const std::vector<Token>& tokens, std::vector<Token>& output);
// One step of the conversion: moves stacked operators and functions that bind at least as
// tightly as `precedence` to the output, then stacks `token`.
void PushOperator(const Token& token, int16_t precedence, std::vector<Token>& operatorStack,
                  std::vector<Token>& output);
bool EvaluatePostfix(const std::vector<Token>& postfix, double& value);

// Reads the number that starts at `position` (a digit) and moves `position` behind it; false
// when no double can be read there ("2E", "1e+", a value beyond the double range).
bool ScanNumber(const std::string& text, size_t& position, double& value);
// The first constant of the table whose name the text at `position` begins with, or null.
const ConstantEntry* MatchConstant(const std::string& text, size_t position);
bool StartsWithConstant(const std::string& text, size_t position, const ConstantEntry& constant);
// The function whose name the text at `position` begins with, or null.
const FunctionEntry* StartsWithFunction(const std::string& text, size_t position);

}  // namespace Calculator
