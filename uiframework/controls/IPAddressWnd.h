#pragma once

// The system IP address control a CIPAddressUI lays over itself. The focus moves among
// its four fields without closing it; when it leaves the control the address is taken
// and the window hidden, kept for the next edit. Delete or Backspace in a field empties the
// text and Escape cancels; both close it, and the object deletes itself with its window.

#include <windows.h>

#include "UIRect.h"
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
    // The owner's rectangle, not clipped by its parents.
    CUIRect PlacementRect() const;

    const wchar_t* GetWindowClassName() const override;
    const wchar_t* GetSuperClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

private:
    LRESULT OnFieldLeft(WPARAM wParam, LPARAM lParam);
    // Delete and Backspace empty the owner's text, Escape cancels; each closes the editor.
    // False for any other key.
    bool OnKeyUp(WPARAM key);
    // The keys reach the focused one of the control's four fields, never the control itself:
    // each field is watched for them.
    void WatchFields();
    static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);

    CIPAddressUI* m_owner;
    bool m_ready;
};

}  // namespace SkinUI
