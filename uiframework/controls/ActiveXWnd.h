#pragma once

// The child window a windowed object lives in. It exists from the object's in-place
// activation until its deactivation and deletes itself at its final message.

#include <windows.h>

#include "WindowWnd.h"

namespace SkinUI {

class CActiveXCtrl;

class CActiveXWnd : public CWindowWnd
{
public:
    CActiveXWnd();

    // Creates the child at the empty rectangle inside the owner's paint window.
    HWND Init(CActiveXCtrl* site, HWND parent);
    // The site lets go before the window is destroyed.
    void DetachSite() { m_site = NULL; }

    const wchar_t* GetWindowClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

private:
    void DoVerb(LONG verb);
    void OnPrint(HDC dc);

    CActiveXCtrl* m_site;
    int m_caretTicks;
    bool m_caretShown;
};

}  // namespace SkinUI
