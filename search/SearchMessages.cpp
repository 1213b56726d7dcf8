/*
 * Hands heap payloads to a window by PostMessageW and frees each one here when the post fails, so
 * the receiver frees it only after a successful post.
 */
#include "SearchMessages.h"

#include <cwchar>

bool PostSearchResults(HWND window, UINT message, SearchResultList* results, LPARAM lParam)
{
    if (PostMessageW(window, message, reinterpret_cast<WPARAM>(results), lParam)) {
        return true;
    }
    // No message carries the list, so nothing else will free it.
    DeleteSearchResults(results);
    return false;
}

wchar_t* NewStatusText(const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    wchar_t* copy = new wchar_t[length + 1];
    // Copying length + 1 takes the terminating NUL along.
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

void FreeStatusText(wchar_t* text)
{
    delete[] text;
}

bool PostStatusText(HWND window, const wchar_t* text)
{
    wchar_t* copy = NewStatusText(text);
    if (PostMessageW(window, WM_SEARCH_STATUS, reinterpret_cast<WPARAM>(copy), 0)) {
        return true;
    }
    FreeStatusText(copy);
    return false;
}
