/*
 * Checks that WebSearchUrl appends the typed text, percent-encoded as UTF-8, to a fixed search
 * address, and that PercentEncodeUtf8 encodes long input whole.
 */
#include <doctest/doctest.h>

#include "WebSearchUrl.h"

TEST_CASE("the search text reaches the search page as typed")
{
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* url;
    };
    // Only letters, digits and -_.~ pass through unchanged; a space becomes %20, not +. A
    // character outside the BMP, held as a surrogate pair, becomes its one four-byte UTF-8
    // sequence.
    const Case cases[] = {
        {L"C#", L"https://www.baidu.com/s?wd=C%23"},
        {L"a&b", L"https://www.baidu.com/s?wd=a%26b"},
        {L"a b", L"https://www.baidu.com/s?wd=a%20b"},
        {L"1+1=2", L"https://www.baidu.com/s?wd=1%2B1%3D2"},
        {L"100%", L"https://www.baidu.com/s?wd=100%25"},
        {L"\u4e2d\u6587", L"https://www.baidu.com/s?wd=%E4%B8%AD%E6%96%87"},
        {L"\U0001F600", L"https://www.baidu.com/s?wd=%F0%9F%98%80"},
        {L"A-z_0.9~", L"https://www.baidu.com/s?wd=A-z_0.9~"},
        {L"a/b?c", L"https://www.baidu.com/s?wd=a%2Fb%3Fc"},
        {L"\"x\"", L"https://www.baidu.com/s?wd=%22x%22"},
        {L"", L"https://www.baidu.com/s?wd="},
    };
    for (const Case& c : cases) {
        CAPTURE(c.url);
        CHECK(WebSearchUrl(c.typed) == c.url);
    }
}

TEST_CASE("a long search text is encoded whole")
{
    const std::wstring typed(1000, L'\u6587');
    const std::wstring encoded = PercentEncodeUtf8(typed);
    // Each of the 1000 characters is 3 UTF-8 bytes, and each byte is written as 3 characters, so
    // 1000 x 9 = 9000.
    CHECK(encoded.size() == 9000);
    CHECK(encoded.substr(encoded.size() - 9) == L"%E6%96%87");
}
