#pragma once

// A bar that shows a value between a minimum and a maximum as the filled part of its
// rectangle, in the foreground colour and/or image; it can show the percentage as its text.

#include "LabelUI.h"

namespace SkinUI {

class CProgressUI : public CLabelUI
{
public:
    CProgressUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintForeColor(HDC dc) override;
    void PaintForeImage(HDC dc) override;
    // The text becomes the percentage when the text is shown; otherwise nothing.
    virtual void UpdateText();

    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal);
    bool IsStretchForeImage() const { return m_stretchForeImage; }
    void SetStretchForeImage(bool stretch);
    bool IsShowText() const { return m_showText; }
    void SetShowText(bool show);
    // The limits keep the minimum below the maximum and the value between them, so that
    // nothing ever divides by an empty range.
    int GetMinValue() const { return m_min; }
    void SetMinValue(int minimum);
    int GetMaxValue() const { return m_max; }
    void SetMaxValue(int maximum);
    int GetValue() const { return m_value; }
    // A value outside the limits is ignored, not clamped.
    void SetValue(int value);

protected:
    // Raises a maximum not above the minimum to minimum + 1 and brings the value inside.
    void NormalizeRange();
    // `length` × (value - minimum) / (maximum - minimum), without overflowing.
    int FilledLength(int length) const;
    int ScaleBackValue(int value) const;

    bool m_showText;
    bool m_horizontal;
    bool m_stretchForeImage;
    int m_max;
    int m_min;
    int m_value;
    CUIString m_imageModifier;
};

}  // namespace SkinUI
