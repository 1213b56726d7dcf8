#pragma once

// An IPv4 address drawn and edited by the framework itself: four numbers picked by a
// click, typed as digits, stepped with the arrows and the wheel. It is a read-only edit
// that never opens a native window.

#include <windows.h>

#include "EditUI.h"
#include "UIString.h"

namespace SkinUI {

class CIPAddressExUI : public CEditUI
{
public:
    CIPAddressExUI();

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void HandleEvent(UIEvent& event) override;
    void PaintText(HDC dc) override;

    // One of the four numbers, index 0 to 3.
    int GetField(int index) const;
    // First number in the top byte.
    DWORD GetIP() const;
    void SetIP(DWORD ip);
    // 0 when none, else 1 to 4.
    int GetCurrentField() const { return m_current; }
    // The text becomes the four numbers joined by dots.
    void UpdateText();

private:
    // The typed digits become the current number, held to 0..255.
    void CommitTyped();
    void StepCurrent(int delta);
    void OnKeyDown(WORD key);

    int m_fields[4];
    int m_current;
    wchar_t m_lastDigit;
    CUIString m_typed;
};

}  // namespace SkinUI
