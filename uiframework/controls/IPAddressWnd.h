#pragma once

// The system IP address control a CIPAddressUI lays over itself. The focus moves among
// its four fields without closing it; when it leaves the control the address is taken
// and the window hidden, kept for the next edit. Delete or Backspace empties the text and
// Escape cancels; both close it, and the object deletes itself with its window.

#include <windows.h>

#include "WindowWnd.h"

namespace SkinUI {

class CIPAddressUI;

class CIPAddressWnd : public CWindowWnd
{
public:
    CIPAddressWnd();

    void Init(CIPAddressUI* owner);
    // The owner is going away: it is forgotten, then the window is destroyed.
    void DetachAndDestroy();

    const wchar_t* GetWindowClassName() const override;
    const wchar_t* GetSuperClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

private:
    LRESULT OnFieldLeft(WPARAM wParam, LPARAM lParam);

    CIPAddressUI* m_owner;
    bool m_ready;
};

}  // namespace SkinUI
