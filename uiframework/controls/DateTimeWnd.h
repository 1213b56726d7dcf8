#pragma once

// The system date picker a CDateTimeUI lays over itself while it is edited. Escape puts
// back the date it opened with; it closes itself when it loses the focus (unless its
// calendar is dropped down) and deletes itself with its window.

#include <windows.h>

#include "UIRect.h"
#include "WindowWnd.h"

namespace SkinUI {

class CDateTimeUI;
class CPaintManagerUI;

class CDateTimeWnd : public CWindowWnd
{
public:
    CDateTimeWnd();

    void Init(CDateTimeUI* owner);
    // The owner is going away: it is forgotten, then the window is destroyed.
    void DetachAndDestroy();
    // The owner's rectangle clipped by every visible parent; empty under a hidden one.
    CUIRect CalPos() const;
    CUIRect PlacementRect() const { return CalPos(); }

    const wchar_t* GetWindowClassName() const override;
    const wchar_t* GetSuperClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

private:
    void TakePickedTime();
    bool IsLayered() const;

    CDateTimeUI* m_owner;
    CPaintManagerUI* m_manager;
    bool m_ready;
    bool m_droppedDown;
    SYSTEMTIME m_savedTime;
};

}  // namespace SkinUI
