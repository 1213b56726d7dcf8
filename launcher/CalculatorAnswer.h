// The launcher's calculator row: which typed texts are calculated, the answer line shown for
// them, and the value a click copies.
#pragma once

#include <string>

// The answer line of an expression and its value: "expr=3" for an integral value, "expr=0.250000"
// for one with a fraction. A value that no 64-bit integer holds (beyond +-2^63, infinite) is
// written in the short exponent form ("expr=1e+30", "expr=inf"); a value that is no number
// gives no line (false).
bool FormatCalculatorAnswer(const std::string& expression, double value, std::string& line);

// The whole decision for a typed text: at least two characters, ending with "=", exactly one
// "=" and as many "(" as ")", and an expression the calculator evaluates. True with the UTF-8
// answer line set; false leaves the text to the file search.
bool CalculateTypedText(const std::wstring& text, std::string& line);

// The value part of an answer line (the text after its one "="), for the clipboard; false
// when the line does not have exactly two parts.
bool CalculatorAnswerValue(const std::string& line, std::string& value);
