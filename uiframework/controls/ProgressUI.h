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
    // Each limit is kept as it was set, whatever the other one was then, so the order in
    // which a skin gives them does not matter. They are read as a range in which the
    // maximum is above the minimum (one above it when it was set lower), so that nothing
    // ever divides by an empty range; the value is kept inside that range.
    int GetMinValue() const { return RangeMin(); }
    void SetMinValue(int minimum);
    int GetMaxValue() const { return RangeMax(); }
    void SetMaxValue(int maximum);
    int GetValue() const { return m_value; }
    // A value outside the limits is ignored, not clamped.
    void SetValue(int value);

protected:
    int RangeMin() const;
    int RangeMax() const;
    // Brings the value inside the range.
    void NormalizeRange();
    // `length` × (value - minimum) / (maximum - minimum), without overflowing.
    int FilledLength(int length) const;
    int ScaleBackValue(int value) const;

    bool m_showText;
    bool m_horizontal;
    bool m_stretchForeImage;
    int m_value;
    CUIString m_imageModifier;

private:
    // As set; read through RangeMin and RangeMax.
    int m_max;
    int m_min;
};

}  // namespace SkinUI
