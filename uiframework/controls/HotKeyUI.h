#pragma once

// A field for a key combination. Idle, it shows the combination as text ("Ctrl + Shift +
// A", or "无" when no key is set); focused, the system hot key control is laid over its
// text area and records the keys the user presses.

#include <windows.h>

#include "NativeEditHostUI.h"
#include "UIString.h"

namespace SkinUI {

class CHotKeyWnd;

class CHotKeyUI : public CNativeEditHostUI
{
    friend class CHotKeyWnd;

public:
    CHotKeyUI();
    // Closes a native window still open, after detaching it.
    ~CHotKeyUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintText(HDC dc) override;

    HWND GetNativeWindow() const override;

    WORD GetVirtualKey() const { return m_virtualKey; }
    // HOTKEYF_ bits.
    WORD GetModifiers() const { return m_modifiers; }
    // Stores the combination and shows it as text.
    void SetHotKey(WORD virtualKey, WORD modifiers);

    // The readable combination: the names of Ctrl, Shift and Alt when set, each followed by
    // " + ", then the key's name; empty when both are 0.
    static CUIString HotKeyText(WORD virtualKey, WORD modifiers);
    // The keyboard layout's name of a key; navigation and editing keys by their extended
    // names.
    static CUIString GetKeyName(UINT virtualKey);

    DWORD GetNativeBkColor() const { return m_nativeBkColor; }
    void SetNativeBkColor(DWORD color);

    // The text shown when no key is set.
    static const wchar_t kNoKeyText[];

protected:
    void OpenNativeWindow() override;

    CHotKeyWnd* m_window;
    DWORD m_nativeBkColor;
    WORD m_virtualKey;
    WORD m_modifiers;
};

}  // namespace SkinUI
