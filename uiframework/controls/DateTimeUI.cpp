// The date label and its picker's events.
#include "DateTimeUI.h"

#include <wchar.h>

#include "DateTimeWnd.h"
#include "NativeHostHelpers.h"
#include "NativePickerEvents.h"
#include "UIString.h"

namespace SkinUI {

CDateTimeUI::CDateTimeUI() : m_updateMode(kWriteDate), m_window(NULL)
{
    // The field is given today's date as text, then set to keep its text, so later UpdateText
    // calls leave a text set by hand alone.
    GetLocalTime(&m_time);
    UpdateText();
    m_updateMode = kKeepText;
}

CDateTimeUI::~CDateTimeUI()
{
    DestroyNativeWindowOf(this, m_window);
}

CControlUI* CDateTimeUI::CreateControl()
{
    return new CDateTimeUI;
}

const wchar_t* CDateTimeUI::GetClass() const
{
    return L"DateTimeUI";
}

void* CDateTimeUI::GetInterface(const wchar_t* name)
{
    if (name != NULL && _wcsicmp(name, L"DateTime") == 0)
        return this;
    return CLabelUI::GetInterface(name);
}

HWND CDateTimeUI::GetNativeWindow() const
{
    return m_window != NULL ? m_window->GetHWND() : NULL;
}

void CDateTimeUI::SetTime(const SYSTEMTIME& time)
{
    m_time = time;
    m_updateMode = kWriteDate;
    UpdateText();
}

// In kKeepText mode nothing is written. The date is padded as the format says: year 987, month 1,
// day 9 gives " 987-01-09".
void CDateTimeUI::UpdateText()
{
    if (m_updateMode == kEmptyText) {
        SetText(L"");
    } else if (m_updateMode == kWriteDate) {
        CUIString text;
        text.SmallFormat(L"%4d-%02d-%02d", m_time.wYear, m_time.wMonth, m_time.wDay);
        SetText(text);
    }
}

void CDateTimeUI::HandleEvent(UIEvent& event)
{
    // Focus, clicks and the other events are shared with the other native-window hosts, which open
    // or close the picker through m_window.
    HandlePickerHostEvent(this, m_window, event);
}

void CDateTimeUI::SetPos(RECT rect, bool needInvalidate)
{
    CLabelUI::SetPos(rect, needInvalidate);
    // The control is placed first, so the picker follows the new rectangle.
    FollowPickerOwner(m_window);
}

}  // namespace SkinUI
