#pragma once

// A label that shows an IPv4 address ("192.168.1.20") and, while it has the focus, lays
// the system IP address control over itself for editing.

#include <windows.h>

#include "LabelUI.h"

namespace SkinUI {

class CIPAddressWnd;

class CIPAddressUI : public CLabelUI
{
    friend class CIPAddressWnd;

public:
    CIPAddressUI();
    // Destroys an editor window still there (shown or kept hidden), after detaching it.
    ~CIPAddressUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    // The editor, shown or kept hidden, moves with the field as it is placed.
    void SetPos(RECT rect, bool needInvalidate = true) override;

    // First number in the top byte.
    DWORD GetIP() const { return m_ip; }
    // Stores the address and shows it.
    void SetIP(DWORD ip);
    HWND GetNativeWindow() const;

    // What UpdateText does with the text.
    enum UpdateMode {
        kKeepText = 0,
        kWriteAddress = 1,
        kEmptyText = 2,
        kCancelled = 3,
    };
    int GetUpdateMode() const { return m_updateMode; }
    void UpdateText();

    // This computer's first address in host byte order; 0 when it cannot be found.
    static DWORD LocalHostAddress();

protected:
    DWORD m_ip;
    int m_updateMode;
    CIPAddressWnd* m_window;
};

}  // namespace SkinUI
