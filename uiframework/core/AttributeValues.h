#pragma once

// Readers for the value syntax of skin attributes: integer lists, colours, booleans.
// A list shorter than asked for is read up to its terminator and no further, so that a
// truncated value never reads past its end; callers keep the values that are missing.

#include <windows.h>

namespace SkinUI {

// Integers one after the other, each followed by exactly one separator character, as C
// decimal conversions (text that is not a number reads as 0). Returns how many values
// the text holds, at most maxCount.
int ParseAttributeInts(const wchar_t* value, int* out, int maxCount);
// The same for decimal fractions.
int ParseAttributeDoubles(const wchar_t* value, double* out, int maxCount);
// Hexadecimal ARGB after one optional "#"; leading blanks are skipped when asked.
DWORD ParseAttributeColor(const wchar_t* value, bool skipLeadingBlanks = false);
// "true" in any case.
bool ParseAttributeBool(const wchar_t* value);
int ParseAttributeInt(const wchar_t* value);

}  // namespace SkinUI
