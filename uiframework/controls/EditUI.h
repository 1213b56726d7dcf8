#pragma once

// A single-line text field. Idle, it paints like a label (its text, a tip, or password
// characters); focused, it lays a system edit window exactly over its text area, hands it
// the text and limits, and takes the text back on every change. The native window goes
// away again when it loses the keyboard focus.

#include <windows.h>

#include "NativeEditHostUI.h"
#include "UIString.h"

namespace SkinUI {

class CEditWnd;

class CEditUI : public CNativeEditHostUI
{
    friend class CEditWnd;

public:
    CEditUI();
    // Closes a native window still open, after detaching it, so it never calls back here.
    ~CEditUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintText(HDC dc) override;

    HWND GetNativeWindow() const override;

    int GetMaxChar() const { return m_maxChar; }
    void SetMaxChar(int maxChar);
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    bool IsPassword() const { return m_password; }
    void SetPassword(bool password);
    wchar_t GetPasswordChar() const { return m_passwordChar; }
    void SetPasswordChar(wchar_t ch);
    bool IsNumberOnly() const { return (m_extraStyles & ES_NUMBER) != 0; }
    void SetNumberOnly(bool numberOnly);
    DWORD GetExtraStyles() const { return m_extraStyles; }

    const CUIString& GetTipValue() const { return m_tipValue; }
    void SetTipValue(const wchar_t* tip);
    DWORD GetTipValueColor() const { return m_tipValueColor; }
    void SetTipValueColor(DWORD color);
    // All ones means the system's own background.
    DWORD GetNativeEditBkColor() const { return m_nativeBkColor; }
    void SetNativeEditBkColor(DWORD color);
    // 0 means the control's text colour.
    DWORD GetNativeEditTextColor() const { return m_nativeTextColor; }
    void SetNativeEditTextColor(DWORD color);

    // Background colour value that leaves the native window to the system's colours.
    static const DWORD kSystemBkColor = 0xFFFFFFFF;

protected:
    void OpenNativeWindow() override;
    // Selects all of the native window's text.
    void OnClickWhileEditing() override;

    CEditWnd* m_window;
    int m_maxChar;
    bool m_readOnly;
    bool m_password;
    wchar_t m_passwordChar;
    CUIString m_tipValue;
    DWORD m_tipValueColor;
    DWORD m_nativeBkColor;
    DWORD m_nativeTextColor;
    DWORD m_extraStyles;
};

}  // namespace SkinUI
