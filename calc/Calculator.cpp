/*
 * Evaluates an expression by chaining three passes, each filling a local vector before the next
 * runs: Tokenize, a precedence-driven conversion to postfix (ToPostfix with PushOperator), and a
 * stack machine over doubles (EvaluatePostfix). The operator and function tables supply
 * precedences, the arithmetic and optional operand checks. A false from any pass ends the
 * evaluation with the caller's value untouched.
 */
#include "Calculator.h"

#include <deque>
#include <exception>

namespace Calculator {

namespace {

// A function on the operator stack binds tighter than every binary operator.
const int16_t kFunctionPrecedence = -1;

// A function reports -1, above every binary operator's negative precedence, so any incoming
// operator moves it to the output first; an id missing from the table counts as 0.
int16_t StackedPrecedence(const Token& token)
{
    if (token.kind == TokenKind::Function)
        return kFunctionPrecedence;
    const OperatorEntry* entry = FindOperator(token.operatorId);
    return entry ? entry->precedence : 0;
}

void MoveTop(std::vector<Token>& stack, std::vector<Token>& output)
{
    output.push_back(stack.back());
    stack.pop_back();
}

// Pops the right operand first. For "-2^2" the postfix is "2 2 ^ -": "^" leaves 4, then the
// leading "-" finds 4 alone and computes 0-4 = -4.
bool ApplyOperator(const Token& token, std::deque<double>& stack)
{
    const OperatorEntry* entry = FindOperator(token.operatorId);
    if (!entry || !entry->apply || stack.empty())
        return false;
    const double right = stack.back();
    stack.pop_back();
    double left = 0;
    if (!stack.empty()) {
        left = stack.back();
        stack.pop_back();
    } else if (!token.leadingSign) {
        return false;  // only a sign may stand before a lone operand
    }
    // The operands are already popped, but a rejection aborts the whole evaluation, so the altered
    // stack is never read.
    if (entry->accepts && !entry->accepts(left, right))
        return false;
    stack.push_back(entry->apply(left, right));
    return true;
}

bool ApplyFunction(int32_t id, std::deque<double>& stack)
{
    const FunctionEntry* entry = FindFunction(id);
    if (!entry || stack.size() < entry->argumentCount)
        return false;
    // The top value is the last argument, so the arguments are the stack's tail in order.
    const auto firstArgument = stack.end() - static_cast<std::ptrdiff_t>(entry->argumentCount);
    const std::deque<double> arguments(firstArgument, stack.end());
    stack.erase(firstArgument, stack.end());
    if (entry->accepts && !entry->accepts(arguments))
        return false;
    stack.push_back(entry->apply(arguments));
    return true;
}

}  // namespace

bool Evaluate(const std::string& text, double& value)
{
    // Allocation is the only thing in here that can throw; it must not leave the calculator.
    try {
        std::vector<Token> tokens;
        std::vector<Token> postfix;
        // The result stays local so that a failing pass never writes the caller's value.
        double result;
        if (!Tokenize(text, tokens) || !ToPostfix(tokens, postfix) || !EvaluatePostfix(postfix, result))
            return false;
        value = result;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void PushOperator(const Token& token, int16_t precedence, std::vector<Token>& operatorStack, std::vector<Token>& output)
{
    // Using ">=" pops equal precedence, which gives left association: in "2^3^2" the stacked "^"
    // leaves before the second is stacked, so (2^3)^2 = 64. Stopping at "(" keeps a parenthesised
    // group apart.
    while (!operatorStack.empty() && !operatorStack.back().IsOperator(OperatorId::OpenParenthesis) &&
           StackedPrecedence(operatorStack.back()) >= precedence)
        MoveTop(operatorStack, output);
    operatorStack.push_back(token);
}

bool ToPostfix(const std::vector<Token>& tokens, std::vector<Token>& output)
{
    output.clear();
    std::vector<Token> operatorStack;
    for (const Token& token : tokens) {
        switch (token.kind) {
        case TokenKind::Number:
            output.push_back(token);
            break;
        case TokenKind::Function:
            PushOperator(token, kFunctionPrecedence, operatorStack, output);
            break;
        case TokenKind::Operator:
            if (token.operatorId == OperatorId::OpenParenthesis) {
                operatorStack.push_back(token);
            } else if (token.operatorId == OperatorId::CloseParenthesis) {
                while (!operatorStack.empty() && !operatorStack.back().IsOperator(OperatorId::OpenParenthesis))
                    MoveTop(operatorStack, output);
                // Every operator up to the matching "(" has been output; the "(" itself is then
                // dropped.
                if (operatorStack.empty())
                    return false;  // a ")" without its "("
                operatorStack.pop_back();
            } else {
                const OperatorEntry* entry = FindOperator(token.operatorId);
                if (!entry)
                    return false;
                PushOperator(token, entry->precedence, operatorStack, output);
            }
            break;
        }
    }
    // A "(" left here would reach the output, where ApplyOperator fails on it because parentheses
    // have no apply function.
    while (!operatorStack.empty())
        MoveTop(operatorStack, output);
    return true;
}

bool EvaluatePostfix(const std::vector<Token>& postfix, double& value)
{
    std::deque<double> stack;
    for (const Token& token : postfix) {
        switch (token.kind) {
        case TokenKind::Number:
            stack.push_back(token.number);
            break;
        case TokenKind::Operator:
            if (!ApplyOperator(token, stack))
                return false;
            break;
        case TokenKind::Function:
            if (!ApplyFunction(token.functionId, stack))
                return false;
            break;
        }
    }
    // Text with no value at all, such as "()", fails here.
    if (stack.empty())
        return false;
    // Values below the top are what no operator consumed ("5 6"); they are ignored.
    value = stack.back();
    return true;
}

}  // namespace Calculator
