// The rich edit's length limit. Text services may let a paste or a replacement through
// whole, whatever limit they were given, and then need time in proportion to the text for
// every keystroke: the control cuts what arrives before they see it, and takes out anything
// that still went in beyond the limit.

#include "RichEditUI.h"

#include <richedit.h>

#include "PaintManagerUI.h"

namespace SkinUI {

namespace {

const int kDefaultMaxChar = 0x7FFF;

// How many of the first `length` units of `text` fit into `room`, never parting the two
// halves of a character outside the basic plane.
size_t FittingLength(const wchar_t* text, size_t length, int room)
{
    if (room <= 0)
        return 0;
    if (length <= static_cast<size_t>(room))
        return length;
    size_t fitting = static_cast<size_t>(room);
    if (text[fitting - 1] >= 0xD800 && text[fitting - 1] <= 0xDBFF)
        --fitting;
    return fitting;
}

bool KeyDown(int key)
{
    return GetKeyState(key) < 0;
}

}  // namespace

int CRichEditUI::LimitLength() const
{
    return m_maxChar > 0 ? m_maxChar : kDefaultMaxChar;
}

int CRichEditUI::RoomForSelection() const
{
    CHARRANGE selection = {0, 0};
    TextQuery(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const int length = GetTextLength();
    int selected = selection.cpMax - selection.cpMin;
    if (selected < 0)
        selected = -selected;
    if (selected > length)
        selected = length;
    const int room = LimitLength() - (length - selected);
    return room > 0 ? room : 0;
}

// Ctrl+V and Shift+Insert are the keys the text services paste on, besides the message.
bool CRichEditUI::IsPasteRequest(UINT message, WPARAM wParam)
{
    if (message == WM_PASTE)
        return true;
    if (message != WM_KEYDOWN || KeyDown(VK_MENU))
        return false;
    if (wParam == 'V')
        return KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT);
    if (wParam == VK_INSERT)
        return KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL);
    return false;
}

bool CRichEditUI::PasteWithinLimit()
{
    if (m_readOnly || (m_style & ES_READONLY) != 0 || m_host == NULL)
        return false;
    const int room = RoomForSelection();
    if (!OpenClipboard(m_manager != NULL ? m_manager->GetPaintWindow() : NULL))
        return false;
    std::wstring cut;
    bool tooLong = false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data != NULL ? static_cast<const wchar_t*>(GlobalLock(data)) : NULL;
    if (text != NULL) {
        // The block may be larger than its text, never shorter: its size bounds the search.
        const size_t length = wcsnlen(text, GlobalSize(data) / sizeof(wchar_t));
        if (length > static_cast<size_t>(room)) {
            tooLong = true;
            cut.assign(text, FittingLength(text, length, room));
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (!tooLong)
        return false;
    ReplaceSel(cut.c_str(), true);
    return true;
}

bool CRichEditUI::CutIncomingText(UINT message, LPARAM lParam, std::wstring& cut) const
{
    if ((message != EM_REPLACESEL && message != WM_SETTEXT) || lParam == 0)
        return false;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
    const int room = message == WM_SETTEXT ? LimitLength() : RoomForSelection();
    // Only as far as one unit past the room is looked at: a huge text costs no more.
    const size_t length = wcsnlen(text, static_cast<size_t>(room) + 1);
    if (length <= static_cast<size_t>(room))
        return false;
    cut.assign(text, FittingLength(text, length, room));
    return true;
}

void CRichEditUI::KeepWithinLimit()
{
    // Text that was already longer (the limit lowered after it was set) is left as it is;
    // only what came beyond the limit since is taken out.
    int limit = LimitLength();
    if (m_announcedText.GetLength() > limit)
        limit = m_announcedText.GetLength();
    const int length = GetTextLength();
    if (length <= limit)
        return;
    // What went in last ends at the caret: the overflow is taken from its end.
    CHARRANGE selection = {0, 0};
    TextQuery(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const int overflow = length - limit;
    int end = selection.cpMax > selection.cpMin ? selection.cpMax : selection.cpMin;
    if (end < overflow || end > length)
        end = length;
    SetSel(end - overflow, end);
    ReplaceSel(L"", false);
    // Text services that took more than their limit may have raised it to what they took.
    TextQuery(EM_EXLIMITTEXT, 0, LimitLength());
}

}  // namespace SkinUI
