/*
 * Copies text to the clipboard as UTF-16: the UTF-8 text is converted, the clipboard is opened
 * without an owner window and emptied, and a moveable global block holding the text is handed to
 * the system.
 */
#include "Clipboard.h"

#include <windows.h>

#include <cstring>

#include "TextUtil.h"

namespace {

// The clipboard takes ownership of the memory only when SetClipboardData succeeds.
bool PutUnicodeText(const std::wstring& text)
{
    // One more character than the text, so that the terminating null CF_UNICODETEXT needs is
    // copied too.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory)
        return false;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return false;
    }
    memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

}  // namespace

bool CopyTextToClipboard(const std::string& utf8Text)
{
    if (!OpenClipboard(nullptr))
        return false;
    // A failed EmptyClipboard skips putting the text, and CloseClipboard runs in either case.
    const bool copied = EmptyClipboard() && PutUnicodeText(Utf8ToWide(utf8Text));
    CloseClipboard();
    return copied;
}
