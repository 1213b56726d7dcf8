/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page API, folds ASCII case, and splits
 * or replaces text. Both conversions cut the input at its first NUL, ask the API for the output
 * length, and then convert into a string of exactly that length.
 */
#include "TextUtil.h"

#include <windows.h>

namespace {

template <typename Text>
Text ToLowerAscii(Text text)
{
    for (auto& unit : text)
        unit = FoldAscii(unit);
    return text;
}

template <typename Text>
Text UpToFirstNul(Text text)
{
    // The first NUL counts as the end of the text, so any units after an embedded NUL are dropped
    // before conversion.
    const size_t nul = text.find(typename Text::value_type(0));
    if (nul != Text::npos)
        text.resize(nul);
    return text;
}

}  // namespace

std::string WideToUtf8(const std::wstring& text)
{
    const std::wstring source = UpToFirstNul(text);
    if (source.empty())
        return std::string();
    // This first pass, with no buffer, only measures the output; a result of zero or less means
    // the text cannot be converted.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, source.data(), static_cast<int>(source.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string result(static_cast<size_t>(length), '\0');
    // A count that differs from the measured one is treated as failure, not as a partly filled
    // string.
    if (WideCharToMultiByte(CP_UTF8, 0, source.data(), static_cast<int>(source.size()), &result[0], length, nullptr,
                            nullptr) != length) {
        return std::string();
    }
    return result;
}

std::wstring Utf8ToWide(const std::string& text)
{
    const std::string source = UpToFirstNul(text);
    if (source.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, source.data(), static_cast<int>(source.size()), nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring result(static_cast<size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, source.data(), static_cast<int>(source.size()), &result[0], length) != length) {
        return std::wstring();
    }
    return result;
}

std::string ToLower(const std::string& text)
{
    return ToLowerAscii(text);
}

std::wstring ToLowerWide(const std::wstring& text)
{
    return ToLowerAscii(text);
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    size_t position = 0;
    if (!delimiter.empty()) {
        // Splitting "a,,b," on "," gives "a", "", "b": the last delimiter leaves the position at
        // the text's end, so no empty tail is added. An empty delimiter yields the whole text as
        // one piece, and empty text yields none.
        for (size_t found = text.find(delimiter); found != std::string::npos; found = text.find(delimiter, position)) {
            pieces.push_back(text.substr(position, found - position));
            position = found + delimiter.size();
        }
    }
    if (position < text.size())
        pieces.push_back(text.substr(position));
    return pieces;
}

void ReplaceAllWide(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    // An empty search text would match everywhere forever; leave the text as it is.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so replacing "a" with "aa" finishes instead of
    // growing forever.
    for (size_t found = text.find(from); found != std::wstring::npos; found = text.find(from, found + to.size())) {
        text.replace(found, from.size(), to);
    }
}
