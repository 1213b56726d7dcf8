// Putting text on the clipboard from a test or a bench. The clipboard is the whole display's:
// a failed open is retried for a while, for another program that still holds it open.
#pragma once

#include <windows.h>

#include <string>

namespace SkinTest {

// `count` characters cycling through the alphabet: a long text to paste, whose cut shows
// where it happened.
inline std::wstring CyclingLetters(size_t count)
{
    std::wstring text(count, L'a');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

inline bool PutTextOnClipboard(HWND owner, const std::wstring& text)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (!OpenClipboard(owner)) {
            Sleep(20);
            continue;
        }
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        bool put = false;
        if (memory != NULL) {
            CopyMemory(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(memory);
            put = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
            if (!put)
                GlobalFree(memory);
        }
        CloseClipboard();
        return put;
    }
    return false;
}

}  // namespace SkinTest
