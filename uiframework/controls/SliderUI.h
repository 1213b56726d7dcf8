#pragma once

// A progress bar with a thumb the user drags or moves with the wheel; it notifies
// "valuechanged" when the value is set by the user and, when asked, "movevaluechanged"
// while the thumb is dragged.

#include "ProgressUI.h"

namespace SkinUI {

class CSliderUI : public CProgressUI
{
public:
    static const UINT kStateHot = 0x08;
    static const UINT kStateCaptured = 0x40;

    CSliderUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintForeImage(HDC dc) override;

    // Ignored while the thumb is held, so a program cannot move it under the mouse.
    void SetValue(int value);
    // In device pixels.
    CUIRect GetThumbRect() const;
    // The value the thumb would have with its middle at a point.
    int ValueFromPoint(POINT point) const;

    // In skin units.
    CUISize GetThumbSize() const { return m_thumbSize; }
    void SetThumbSize(SIZE size) { m_thumbSize = size; }
    int GetStep() const { return m_step; }
    void SetStep(int step) { m_step = step; }
    bool IsSendMove() const { return m_sendMove; }
    void SetSendMove(bool send) { m_sendMove = send; }
    UINT GetButtonState() const { return m_buttonState; }
    const CUIString& GetThumbImage() const { return m_thumbImage; }
    void SetThumbImage(const wchar_t* image);
    const CUIString& GetThumbHotImage() const { return m_thumbHotImage; }
    void SetThumbHotImage(const wchar_t* image);
    const CUIString& GetThumbPushedImage() const { return m_thumbPushedImage; }
    void SetThumbPushedImage(const wchar_t* image);

private:
    CUISize m_thumbSize;
    UINT m_buttonState;
    int m_step;
    CUIString m_thumbImage;
    CUIString m_thumbHotImage;
    CUIString m_thumbPushedImage;
    CUIString m_thumbModifier;
    bool m_sendMove;
};

}  // namespace SkinUI
