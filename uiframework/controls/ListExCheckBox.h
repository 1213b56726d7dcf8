#pragma once

// The small check box that the extended list's header items and rows draw themselves (it
// is no control of its own): its images, size, state bits, the pointer rules that toggle
// it, and its painting.

#include <windows.h>

#include "UIEvent.h"
#include "UIString.h"

namespace SkinUI {

class CControlUI;

class CListExCheckBox
{
public:
    enum StateBits : UINT {
        kFocused = 0x01,
        kChecked = 0x02,
        kDisabled = 0x04,
        kHot = 0x08,
        kPushed = 0x10,
        kCaptured = 0x40,
    };

    CListExCheckBox();

    // Handles the check-box attributes ("checkboxwidth", "checkboxnormalimage", ...);
    // false for any other name.
    bool SetAttribute(const wchar_t* name, const wchar_t* value);

    bool IsChecked() const { return m_checked; }
    // True when the value changed.
    bool SetChecked(bool checked);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    UINT GetState() const { return m_state; }

    // The box inside a cell (or header item) rectangle, in device pixels.
    RECT BoxRect(const RECT& cell, const CControlUI* host) const;
    // The pointer rules; true when a release inside toggled the box.
    bool HandleEvent(const UIEvent& event, const RECT& box, CControlUI* host);
    // True when the state or normal image drew.
    bool Paint(HDC dc, const RECT& box, CControlUI* host);

private:
    bool m_checked;
    UINT m_state;
    int m_width;
    int m_height;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_pushedImage;
    CUIString m_focusedImage;
    CUIString m_disabledImage;
    CUIString m_selectedImage;
    CUIString m_foreImage;
};

}  // namespace SkinUI
