#pragma once

// The system edit window a CEditUI lays over its text area while it is edited. It lives
// only while it has the keyboard focus: losing it posts its own close, and the object
// deletes itself when its window is gone.

#include <windows.h>

#include "UIRect.h"
#include "WindowWnd.h"

namespace SkinUI {

class CEditUI;
class CPaintManagerUI;

class CEditWnd : public CWindowWnd
{
public:
    CEditWnd();

    // Creates the window over the owner's text area and hands it the owner's settings.
    void Init(CEditUI* owner);
    // The owner is going away: it is forgotten first, then the window is destroyed (which
    // deletes this object).
    void DetachAndDestroy();

    // Where the native window goes, in the paint window's client coordinates: the text
    // area, one line high when the line is lower, clipped by every parent; empty when a
    // parent is hidden or the area lies outside a parent.
    static CUIRect CalcEditRect(CEditUI* owner);
    // The same in the coordinates the window is placed in (the screen for a layered window).
    CUIRect PlacementRect() const;

    const wchar_t* GetWindowClassName() const override;
    const wchar_t* GetSuperClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

    // Caret blink timer of a window printed into a layered window.
    enum {
        kBlinkTimerId = 6553
    };

private:
    bool IsLayered() const;
    LRESULT OnReflectedCommand(WPARAM wParam);
    LRESULT OnReflectedColor(HDC dc);
    void DrawPrintedCaret(HDC dc);

    CEditUI* m_owner;
    CPaintManagerUI* m_manager;
    HBRUSH m_bkBrush;
    bool m_initialised;
    bool m_caretVisible;
};

}  // namespace SkinUI
