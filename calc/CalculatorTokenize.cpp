#include "Calculator.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <system_error>

namespace Calculator {

namespace {

bool TextAt(const std::string& text, size_t position, const std::string& word)
{
    return text.compare(position, word.size(), word) == 0;
}

const OperatorEntry* OperatorForSymbol(char symbol)
{
    for (const auto& idAndEntry : OperatorTable()) {
        if (idAndEntry.second.symbol.size() == 1 && idAndEntry.second.symbol[0] == symbol)
            return &idAndEntry.second;
    }
    return nullptr;
}

bool IsParenthesis(int16_t operatorId)
{
    return operatorId == OperatorId::OpenParenthesis || operatorId == OperatorId::CloseParenthesis;
}

bool IsBinaryOperator(const Token& token)
{
    return token.kind == TokenKind::Operator && !IsParenthesis(token.operatorId);
}

// An operator right after a function or another binary operator has no left operand of its
// own, so it is refused; parentheses may go anywhere.
bool OperatorMayFollow(const std::vector<Token>& tokens, int16_t operatorId)
{
    if (IsParenthesis(operatorId) || tokens.empty())
        return true;
    return tokens.back().kind != TokenKind::Function && !IsBinaryOperator(tokens.back());
}

// A binary operator needs an operand after it. "1+2-" and "(5-)" are refused here, where the
// text shows it; what only the evaluation can tell ("5-()") fails there (Token::leadingSign).
bool OperandMissingBefore(const std::vector<Token>& tokens)
{
    return !tokens.empty() && IsBinaryOperator(tokens.back());
}

bool IsLeadingSign(const std::vector<Token>& tokens, int16_t operatorId)
{
    return (operatorId == OperatorId::Add || operatorId == OperatorId::Subtract) &&
           (tokens.empty() || tokens.back().IsOperator(OperatorId::OpenParenthesis));
}

bool FunctionMayFollow(const std::vector<Token>& tokens)
{
    return tokens.empty() || (tokens.back().kind != TokenKind::Number && tokens.back().kind != TokenKind::Function);
}

// Any whole number of this many decimal digits is below 2^53, so a double holds it exactly.
const size_t kExactDigits = 15;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

// Where a number's characters end: an optional sign, digits with at most one point, then,
// once a digit was seen, an "e" or "E" with an optional sign and digits. These are the
// characters a stream's extraction of a double gathers, and it reads no further: a number
// read from them alone is read as the extraction reads it from the whole rest of the text.
size_t NumberExtent(const std::string& text, size_t position)
{
    size_t end = position;
    if (end < text.size() && IsSign(text[end]))
        ++end;
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    while (end < text.size()) {
        const char c = text[end];
        if (IsDigit(c)) {
            digitSeen = true;
        } else if (c == '.' && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if ((c == 'e' || c == 'E') && digitSeen && !exponentSeen) {
            exponentSeen = true;
            if (end + 1 < text.size() && IsSign(text[end + 1]))
                ++end;
        } else {
            break;
        }
        ++end;
    }
    return end;
}

// Digits kept of a number's significand: more than the 767 significant digits that the exact
// midpoint between two neighbouring doubles can have, so that a longer number's rounding is
// decided within them, or by whether anything but zeros follows them.
constexpr size_t kKeptDigits = 800;
// Beyond this power of ten any kept significand is zero or infinite as a double: larger
// exponents are clamped to it.
constexpr int64_t kExponentBound = 100000;

// Reads the characters NumberExtent gathered as a decimal number, correctly rounded. The
// reader is fast_float's from_chars, correctly rounded for any number of digits and blind to
// the C locale, but it takes neither a leading "+" nor an exponent longer than it counts; so
// it is given the significant digits alone, without their point, and one exponent moved to
// match and bounded, in a buffer of bounded size. False where a stream's extraction of a
// double fails: no digits, an exponent without digits, or a value beyond the largest double.
bool ReadDecimal(const char* at, const char* end, double& value)
{
    bool negative = false;
    if (at != end && IsSign(*at))
        negative = *at++ == '-';
    char buffer[kKeptDigits + 16];
    size_t kept = 0;
    int64_t scale = 0;  // the number is the kept digits times ten to this power
    bool pointSeen = false;
    bool droppedNonZero = false;
    int64_t digitCount = 0;
    for (; at != end && (IsDigit(*at) || *at == '.'); ++at) {
        if (*at == '.') {
            pointSeen = true;
            continue;
        }
        ++digitCount;
        if (kept == 0 && *at == '0') {
            scale -= pointSeen ? 1 : 0;
        } else if (kept < kKeptDigits) {
            buffer[kept++] = *at;
            scale -= pointSeen ? 1 : 0;
        } else {
            scale += pointSeen ? 0 : 1;
            droppedNonZero = droppedNonZero || *at != '0';
        }
    }
    if (!digitCount)
        return false;
    // A digit past those kept stands for all of them: the value stays strictly between the
    // same two midpoints.
    if (droppedNonZero) {
        buffer[kept++] = '1';
        --scale;
    }
    int64_t exponent = 0;
    if (at != end) {
        if (*at != 'e' && *at != 'E')
            return false;
        ++at;
        bool negativeExponent = false;
        if (at != end && IsSign(*at))
            negativeExponent = *at++ == '-';
        if (at == end)
            return false;
        // Past the bound by more than the digits can move it back, an exponent gives the
        // same zero or infinity however large it is.
        const int64_t largest = kExponentBound + digitCount;
        for (; at != end; ++at) {
            if (!IsDigit(*at))
                return false;
            exponent = std::min(exponent * 10 + (*at - '0'), largest);
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (kept == 0)
        buffer[kept++] = '0';
    // The scale is at most the number of digits away from zero.
    exponent = std::max(-kExponentBound, std::min(kExponentBound, exponent + scale));
    char* write = buffer + kept;
    *write++ = 'e';
    if (exponent < 0) {
        *write++ = '-';
        exponent = -exponent;
    }
    char digits[8];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + exponent % 10);
        exponent /= 10;
    } while (exponent != 0);
    while (count != 0)
        *write++ = digits[--count];
    double read = 0;
    const fast_float::from_chars_result result = fast_float::from_chars(buffer, write, read);
    if (result.ec != std::errc() || result.ptr != write || !(read <= std::numeric_limits<double>::max()))
        return false;
    value = negative ? -read : read;
    return true;
}

}  // namespace

Token Token::Number(double value)
{
    Token token;
    token.kind = TokenKind::Number;
    token.leadingSign = false;
    token.number = value;
    return token;
}

Token Token::Operator(int16_t id)
{
    Token token;
    token.kind = TokenKind::Operator;
    token.leadingSign = false;
    token.operatorId = id;
    return token;
}

Token Token::Sign(int16_t id)
{
    Token token = Operator(id);
    token.leadingSign = true;
    return token;
}

Token Token::Function(int32_t id)
{
    Token token;
    token.kind = TokenKind::Function;
    token.leadingSign = false;
    token.functionId = id;
    return token;
}

bool ScanNumber(const std::string& text, size_t& position, double& value)
{
    // Only the number the text begins with is read, never the rest of a long sum: tokenizing
    // stays linear in the text's length.
    const size_t numberEnd = NumberExtent(text, position);
    // Whole numbers of up to 15 digits are exact doubles, which any reading of them gives:
    // the common case skips the conversion.
    if (numberEnd - position <= kExactDigits) {
        uint64_t whole = 0;
        size_t at = position;
        while (at < numberEnd && IsDigit(text[at]))
            whole = whole * 10 + static_cast<uint64_t>(text[at++] - '0');
        if (at == numberEnd && at != position) {
            value = static_cast<double>(whole);
            position = numberEnd;
            return true;
        }
    }
    double read;
    if (!ReadDecimal(text.data() + position, text.data() + numberEnd, read))
        return false;
    value = read;
    position = numberEnd;
    return true;
}

bool StartsWithConstant(const std::string& text, size_t position, const ConstantEntry& constant)
{
    return TextAt(text, position, constant.name);
}

const ConstantEntry* MatchConstant(const std::string& text, size_t position)
{
    for (const ConstantEntry& constant : ConstantTable()) {
        if (StartsWithConstant(text, position, constant))
            return &constant;
    }
    return nullptr;
}

const FunctionEntry* StartsWithFunction(const std::string& text, size_t position)
{
    for (const auto& idAndEntry : FunctionTable()) {
        if (TextAt(text, position, idAndEntry.second.name))
            return &idAndEntry.second;
    }
    return nullptr;
}

bool Tokenize(const std::string& text, std::vector<Token>& tokens)
{
    tokens.clear();
    int depth = 0;
    size_t position = 0;
    while (position < text.size()) {
        const char c = text[position];
        if (c == ' ' || c == ',') {
            ++position;
            continue;
        }
        if (c >= '0' && c <= '9') {
            double number;
            if (!ScanNumber(text, position, number))
                return false;
            tokens.push_back(Token::Number(number));
            continue;
        }
        if (const ConstantEntry* constant = MatchConstant(text, position)) {
            tokens.push_back(Token::Number(constant->value));
            position += constant->name.size();
            continue;
        }
        if (const OperatorEntry* op = OperatorForSymbol(c)) {
            if (!OperatorMayFollow(tokens, op->id))
                return false;
            if (op->id == OperatorId::OpenParenthesis) {
                ++depth;
            } else if (op->id == OperatorId::CloseParenthesis) {
                if (OperandMissingBefore(tokens))
                    return false;
                --depth;
            }
            tokens.push_back(IsLeadingSign(tokens, op->id) ? Token::Sign(op->id) : Token::Operator(op->id));
            ++position;
            continue;
        }
        if (const FunctionEntry* function = StartsWithFunction(text, position)) {
            if (!FunctionMayFollow(tokens))
                return false;
            tokens.push_back(Token::Function(function->id));
            position += function->name.size();
            continue;
        }
        return false;
    }
    return depth == 0 && !OperandMissingBefore(tokens);
}

}  // namespace Calculator
