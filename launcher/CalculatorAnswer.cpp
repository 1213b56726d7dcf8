// Turning typed arithmetic into the calculator row's text.
#include "CalculatorAnswer.h"

#include "Calculator.h"
#include "TextUtil.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>

namespace {

// 2^63: the first value above every 64-bit signed integer, exact as a double.
const double kInt64Limit = 9223372036854775808.0;

// Measures the line with a copy of the argument list, because each vsnprintf call uses up its
// va_list. It then writes into a buffer one character longer for the terminator and trims that
// terminator off again.
std::string FormatLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list counting;
    va_copy(counting, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    std::string line;
    // A negative length (a formatting error) or a zero length leaves the line empty, which
    // FormatCalculatorAnswer reports as false.
    if (length > 0) {
        line.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(&line[0], line.size(), format, arguments);
        line.resize(static_cast<size_t>(length));
    }
    va_end(arguments);
    return line;
}

}  // namespace

bool FormatCalculatorAnswer(const std::string& expression, double value, std::string& line)
{
    if (std::isnan(value))
        return false;
    // The cast below holds only for values inside [-2^63, 2^63). 1e30 lands here as "1e+30". -2^63
    // itself is not below the limit, so it still takes the integral branch.
    if (std::isinf(value) || value >= kInt64Limit || value < -kInt64Limit) {
        line = FormatLine("%s=%g", expression.c_str(), value);
    } else if (value != std::floor(value)) {
        line = FormatLine("%s=%lf", expression.c_str(), value);
    } else {
        // 3.0 becomes "expr=3" rather than "expr=3.000000".
        line = FormatLine("%s=%lld", expression.c_str(), static_cast<long long>(value));
    }
    return !line.empty();
}

bool CalculateTypedText(const std::wstring& text, std::string& line)
{
    if (text.size() < 2 || text.back() != L'=')
        return false;
    // "1=2=" fails here on its two "=", and "(1+2=" fails on its unbalanced brackets.
    if (std::count(text.begin(), text.end(), L'=') != 1 ||
        std::count(text.begin(), text.end(), L'(') != std::count(text.begin(), text.end(), L')'))
        return false;
    // Drops the final "=", so "2*3=" is evaluated as "2*3".
    const std::string expression = WideToUtf8(text.substr(0, text.size() - 1));
    double value = 0;
    if (expression.empty() || !Calculator::Evaluate(expression, value))
        return false;
    return FormatCalculatorAnswer(expression, value, line);
}

bool CalculatorAnswerValue(const std::string& line, std::string& value)
{
    // An answer line carries a single "=" between expression and value. Anything that does not
    // split into exactly two parts is refused.
    const std::vector<std::string> parts = SplitString(line, "=");
    if (parts.size() != 2)
        return false;
    value = parts[1];
    return true;
}
