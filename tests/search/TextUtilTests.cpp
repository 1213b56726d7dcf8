/*
 * Checks the text helpers against fixed inputs. UTF-8 conversion must round-trip and stop at an
 * embedded NUL, case folding touches ASCII letters only, splitting keeps inner empty pieces, and
 * replacement never rescans the text it has just inserted.
 */
#include <doctest/doctest.h>

#include "TextUtil.h"

TEST_CASE("WideToUtf8 and Utf8ToWide convert round trip and stop at the first NUL")
{
    const std::wstring cjk = L"C:\\\u6587\u6863\\r\u00e9sum\u00e9.txt";
    CHECK(WideToUtf8(cjk) == "C:\\\xe6\x96\x87\xe6\xa1\xa3\\r\xc3\xa9sum\xc3\xa9.txt");
    CHECK(Utf8ToWide(WideToUtf8(cjk)) == cjk);
    // The length-5 constructor keeps the embedded NUL inside the string, so this checks that
    // conversion stops there instead of carrying "cd" along.
    CHECK(WideToUtf8(std::wstring(L"ab\0cd", 5)) == "ab");
    CHECK(Utf8ToWide(std::string("ab\0cd", 5)) == L"ab");
    CHECK(WideToUtf8(L"").empty());
    CHECK(Utf8ToWide("").empty());
}

TEST_CASE("ToLower and ToLowerWide fold ASCII letters only")
{
    CHECK(ToLower("ABC xyz-Z@[") == "abc xyz-z@[");
    // Only the ASCII T changes; the two-byte sequences around it hold no bytes in A–Z, so
    // byte-wise folding leaves them intact.
    CHECK(ToLower("\xc3\x89T\xc3\x89") == "\xc3\x89t\xc3\x89");
    CHECK(ToLowerWide(L"NOTEPAD.EXE") == L"notepad.exe");
    // Accented and CJK letters stay as they are.
    CHECK(ToLowerWide(L"\u00c9COLE \u6587\u6863 \u0416") == L"\u00c9cole \u6587\u6863 \u0416");
}

TEST_CASE("SplitString keeps empty pieces but drops an empty tail")
{
    struct Case
    {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    };
    // A trailing delimiter leaves an empty tail that is dropped, so "a:b:" gives two pieces and
    // ":" gives one empty piece. "C:\\Windows::" keeps the empty piece between its two colons
    // because only the final one is dropped.
    const Case cases[] = {
        {"a::b", ":", {"a", "", "b"}},
        {"a:b:", ":", {"a", "b"}},
        {":", ":", {""}},
        {"", ":", {}},
        {"abc", ":", {"abc"}},
        {"c:\\Windows:note", ":", {"c", "\\Windows", "note"}},
        {"C:\\Windows::", ":", {"C", "\\Windows", ""}},
        {"a--b--c", "--", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        CHECK(SplitString(c.text, c.delimiter) == c.pieces);
    }
}

TEST_CASE("ReplaceAllWide does not search the text it inserts")
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* result;
    };
    // Each of the three a's is replaced exactly once, giving six; that holds only if the search
    // resumes after each inserted "aa".
    const Case cases[] = {
        {L"aaa", L"a", L"aa", L"aaaaaa"}, {L"a\\b\\c", L"\\", L"\\\\", L"a\\\\b\\\\c"},
        {L"abcabc", L"bc", L"", L"aa"},   {L"xyz", L"q", L"r", L"xyz"},
        {L"", L"a", L"b", L""},
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        ReplaceAllWide(text, c.from, c.to);
        CHECK(text == c.result);
    }
}
