#pragma once

// The system hot key control a CHotKeyUI lays over itself while it is edited. It closes
// itself when it loses the keyboard focus; the object deletes itself with its window.

#include <windows.h>

#include "UIString.h"
#include "WindowWnd.h"

namespace SkinUI {

class CHotKeyUI;

class CHotKeyWnd : public CWindowWnd
{
public:
    CHotKeyWnd();

    void Init(CHotKeyUI* owner);
    // The owner is going away: it is forgotten, then the window is destroyed (which
    // deletes this object).
    void DetachAndDestroy();

    // The combination the control holds now, as text.
    CUIString GetHotKeyText();

    const wchar_t* GetWindowClassName() const override;
    const wchar_t* GetSuperClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

private:
    void Paint();
    void TakeCombination();

    CHotKeyUI* m_owner;
    HBRUSH m_bkBrush;
    bool m_initialised;
};

}  // namespace SkinUI
