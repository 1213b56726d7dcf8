// Text helpers shared by the index, the search engine and the launcher window.
// Narrow strings hold UTF-8; wide strings hold UTF-16.
#pragma once

#include <string>
#include <vector>

// Both conversions stop at the first NUL and give an empty string when the conversion fails.
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);

// ASCII A-Z in lower case, every other unit (byte or UTF-16 unit) as it stands: names are
// matched byte for byte, so no other letter may change, nor change length.
template <typename Unit>
inline Unit FoldAscii(Unit unit)
{
    return (unit >= 'A' && unit <= 'Z') ? static_cast<Unit>(unit + ('a' - 'A')) : unit;
}

// Copies with FoldAscii applied to every unit.
std::string ToLower(const std::string& text);
std::wstring ToLowerWide(const std::wstring& text);

// Pieces between occurrences of the delimiter; empty pieces are kept except an empty tail.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter);

// Replaces every occurrence of `from`; text that a replacement inserts is not searched again.
void ReplaceAllWide(std::wstring& text, const std::wstring& from, const std::wstring& to);
