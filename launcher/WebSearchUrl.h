// The address of a web search for what the user typed.
#pragma once

#include <string>

// The text as UTF-8 with every byte but the unreserved ones (letters, digits, "-", ".", "_",
// "~") written as "%XX", so "&", "#", "+", blanks and non-ASCII text reach the page as typed.
std::wstring PercentEncodeUtf8(const std::wstring& text);

// "https://www.baidu.com/s?wd=" and the encoded text.
std::wstring WebSearchUrl(const std::wstring& text);
