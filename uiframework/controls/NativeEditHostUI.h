#pragma once

// What the edit and the hot key field share: a label while idle that lays a native window
// over its text area while it has the focus. It keeps the state images and the hot,
// focused and disabled bits, hands its text to an open native window, and runs the events
// that open, select in and close that window; the derived class makes the window. Hidden,
// it gives the focus up as any control does, and the window closes with it.

#include <windows.h>

#include "LabelUI.h"
#include "UIString.h"

namespace SkinUI {

// Bits of the button state.
enum NativeHostState : UINT {
    kHostStateFocused = 0x01,
    kHostStateDisabled = 0x04,
    kHostStateHot = 0x08,
};

class CNativeEditHostUI : public CLabelUI
{
public:
    CNativeEditHostUI();
    ~CNativeEditHostUI() override;

    void SetText(const wchar_t* text) override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    // The disabled, else focused, else hot image, falling back to the normal one.
    void PaintStateImage(HDC dc) override;

    // The native window while editing, else null.
    virtual HWND GetNativeWindow() const = 0;

    const CUIString& GetNormalImage() const { return m_normalImage; }
    void SetNormalImage(const wchar_t* image);
    const CUIString& GetHotImage() const { return m_hotImage; }
    void SetHotImage(const wchar_t* image);
    const CUIString& GetFocusedImage() const { return m_focusedImage; }
    void SetFocusedImage(const wchar_t* image);
    const CUIString& GetDisabledImage() const { return m_disabledImage; }
    void SetDisabledImage(const wchar_t* image);

    UINT GetButtonState() const { return m_buttonState; }

protected:
    // Creates and opens the native window unless one is open.
    virtual void OpenNativeWindow() = 0;
    // A click landed on the control while its native window is open.
    virtual void OnClickWhileEditing() {}

    UINT m_buttonState;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_focusedImage;
    CUIString m_disabledImage;
};

}  // namespace SkinUI
