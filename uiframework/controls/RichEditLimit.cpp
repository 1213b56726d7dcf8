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

CRichEditUI::Replacement CRichEditUI::FitReplacement(const wchar_t* text, size_t bound) const
{
    CHARRANGE selection = {0, 0};
    TextQuery(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const int length = GetTextLength();
    int selected = selection.cpMax - selection.cpMin;
    if (selected < 0)
        selected = -selected;
    if (selected > length)
        selected = length;
    // May be negative: a limit lowered below the text leaves no room.
    const int room = LimitLength() - (length - selected);

    // Only as far as one unit past the larger of the two is looked at: a huge text costs
    // no more.
    const size_t look = static_cast<size_t>(selected > room ? selected : room) + 1;
    Replacement fit;
    fit.length = wcsnlen(text, bound < look ? bound : look);
    fit.whole = true;
    // The selected text is never taken without its replacement: one no longer than the
    // selection goes in whole, even where the text is already beyond the limit.
    if (fit.length <= static_cast<size_t>(room > 0 ? room : 0) || fit.length <= static_cast<size_t>(selected)) {
        fit.grownLength = length - selected + static_cast<int>(fit.length);
        return fit;
    }
    fit.whole = false;
    fit.length = FittingLength(text, fit.length, room);
    fit.grownLength = length - selected + static_cast<int>(fit.length);
    return fit;
}

// The keys the text services paste on, besides the messages: Ctrl+V whatever else is held
// (Shift or Alt too), and Shift+Insert, which some of them leave to the window. Their
// middle button pastes as well.
bool CRichEditUI::IsPasteRequest(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_PASTE:
    case WM_MBUTTONDOWN:
        return true;
    case EM_PASTESPECIAL:
        return wParam == 0 || wParam == CF_TEXT || wParam == CF_UNICODETEXT || wParam == CF_OEMTEXT;
    case WM_KEYDOWN:
        if (wParam == 'V')
            return KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
        if (wParam == VK_INSERT)
            return KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL) && !KeyDown(VK_MENU);
        return false;
    default:
        return false;
    }
}

bool CRichEditUI::IsKeptFromTextServices(UINT message, WPARAM wParam)
{
    // Ctrl+Alt is AltGr on many layouts, where V types a character that WM_CHAR brings: it is
    // no paste, and text services that paste on any Ctrl+V must not see the key.
    return message == WM_KEYDOWN && wParam == 'V' && KeyDown(VK_CONTROL) && KeyDown(VK_MENU);
}

bool CRichEditUI::PasteWithinLimit()
{
    if (m_readOnly || (m_style & ES_READONLY) != 0 || m_host == NULL)
        return false;
    if (!OpenClipboard(m_manager != NULL ? m_manager->GetPaintWindow() : NULL))
        return false;
    std::wstring cut;
    bool ownPaste = false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data != NULL ? static_cast<const wchar_t*>(GlobalLock(data)) : NULL;
    if (text != NULL) {
        // The block may be larger than its text, never shorter: its size bounds the search.
        const Replacement fit = FitReplacement(text, GlobalSize(data) / sizeof(wchar_t));
        // What the text services would cut themselves, or take beyond the limit, is pasted
        // here as it should go in.
        ownPaste = !fit.whole || fit.grownLength > LimitLength();
        if (ownPaste)
            cut.assign(text, fit.length);
        GlobalUnlock(data);
    }
    CloseClipboard();
    if (!ownPaste)
        return false;
    // Nothing fits: nothing changes, the selection included.
    if (!cut.empty())
        ReplaceSel(cut.c_str(), true);
    return true;
}

const wchar_t* CRichEditUI::WithinLimit(const wchar_t* text, std::wstring& cut) const
{
    const int room = LimitLength();
    // Only as far as one unit past the room is looked at: a huge text costs no more.
    const size_t length = wcsnlen(text, static_cast<size_t>(room) + 1);
    if (length <= static_cast<size_t>(room))
        return text;
    cut.assign(text, FittingLength(text, length, room));
    return cut.c_str();
}

bool CRichEditUI::FitIncomingText(UINT message, LPARAM& lParam, std::wstring& cut, int& beyondLimit) const
{
    beyondLimit = 0;
    if ((message != EM_REPLACESEL && message != WM_SETTEXT) || lParam == 0)
        return true;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
    if (message == WM_SETTEXT) {
        lParam = reinterpret_cast<LPARAM>(WithinLimit(text, cut));
        return true;
    }
    const Replacement fit = FitReplacement(text, static_cast<size_t>(-1));
    if (!fit.whole) {
        if (fit.length == 0)
            return false;
        cut.assign(text, fit.length);
        lParam = reinterpret_cast<LPARAM>(cut.c_str());
    }
    if (fit.grownLength > LimitLength())
        beyondLimit = fit.grownLength;
    return true;
}

void CRichEditUI::KeepWithinLimit()
{
    // Text that was already longer when the limit was set is left as it is, and undo may
    // bring it back to that length; only what came beyond both is taken out.
    int limit = LimitLength();
    if (m_lengthAtLimit > limit)
        limit = m_lengthAtLimit;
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
