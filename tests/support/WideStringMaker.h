// Failing comparisons of wide texts show their code units, so a test of typed or CJK text
// says which unit differs instead of printing nothing useful.
#pragma once

#include <windows.h>

#include <string>

#include <doctest/doctest.h>

namespace doctest {
template <>
struct StringMaker<std::wstring>
{
    static String convert(const std::wstring& text)
    {
        std::string shown = "\"";
        for (const wchar_t ch : text) {
            char unit[16];
            if (ch >= 0x20 && ch < 0x7F)
                wsprintfA(unit, "%c", static_cast<char>(ch));
            else
                wsprintfA(unit, "\\u%04X", static_cast<unsigned>(ch));
            shown += unit;
        }
        return (shown + "\"").c_str();
    }
};
}  // namespace doctest
