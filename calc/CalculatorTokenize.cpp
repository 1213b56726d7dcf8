#include "Calculator.h"

#include <sstream>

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

// Where the characters that a stream's extraction of a double gathers end: an optional sign,
// digits with at most one point, then, once a digit was seen, an "e" or "E" with an optional
// sign and digits. The extraction never reads past them, so it decides on these characters
// alone exactly as it would on the whole rest of the text.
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
    // The stream's extraction reads at most the number the text begins with; handing it just
    // that (never the rest of a long sum) keeps tokenizing linear in the text's length.
    const size_t numberEnd = NumberExtent(text, position);
    // Whole numbers of up to 15 digits are exact doubles, which any reading of them gives:
    // the common case skips the stream, whose extraction costs a microsecond a number.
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
    // One stream per thread, set to each number in turn: making a stream costs more than
    // reading a short number from it.
    thread_local std::istringstream stream;
    stream.clear();
    stream.str(text.substr(position, numberEnd - position));
    double read = 0;
    stream >> read;
    // After a failed extraction the stream has no position to continue from.
    if (stream.fail())
        return false;
    if (stream.eof()) {
        // tellg() would report failure once the end was reached.
        position = numberEnd;
    } else {
        position += static_cast<size_t>(stream.tellg());
    }
    value = read;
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
