// Percent-encoding of a search text into the search page's query.
#include "WebSearchUrl.h"

#include "TextUtil.h"

std::wstring PercentEncodeUtf8(const std::wstring& text)
{
    // Upper-case digits, as "%2B" for "+".
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    const std::string utf8 = WideToUtf8(text);
    std::wstring encoded;
    // The worst case: every byte becomes three characters.
    encoded.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            // Unreserved bytes are all ASCII, so widening the byte keeps the same character.
            encoded += static_cast<wchar_t>(byte);
        } else {
            encoded += L'%';
            // The high four bits, then the low four; a blank (0x20) gives 2 and 0, so "%20".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::wstring WebSearchUrl(const std::wstring& text)
{
    // Only the search text is encoded; the fixed part goes in as written.
    return L"https://www.baidu.com/s?wd=" + PercentEncodeUtf8(text);
}
