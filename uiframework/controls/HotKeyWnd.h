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
    // Leaving with only modifiers pressed since the last key (Alt held and let go, or Alt
    // on the way to Alt+Tab) is no new combination: the last whole one comes back.
    void KeepLastCombination();

    CHotKeyUI* m_owner;
    HBRUSH m_bkBrush;
    bool m_initialised;
    // The last whole combination (a key, with or without modifiers) the field held while
    // this window was open, from the one it opened with.
    WORD m_lastKey;
    WORD m_lastModifiers;
    // Whether the last key pressed here was a modifier.
    bool m_modifierLast;
};

}  // namespace SkinUI
