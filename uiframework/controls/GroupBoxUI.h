#pragma once

// A vertical layout framed by a line a little inside its rectangle, with its text as a
// caption that breaks the top line at the left.

#include "VerticalLayoutUI.h"

namespace SkinUI {

class CGroupBoxUI : public CVerticalLayoutUI
{
public:
    CGroupBoxUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintText(HDC dc) override;
    void PaintBorder(HDC dc) override;

    // The caption's size when it may take `availableWidth` pixels.
    SIZE CalcTextSize(int availableWidth);

    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD color);
    DWORD GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(DWORD color);
    int GetFont() const { return m_font; }
    void SetFont(int font);
    UINT GetTextStyle() const { return m_textStyle; }

private:
    // The frame's rectangle: the control's, a scaled 5 skin units inside.
    CUIRect FrameRect() const;

    DWORD m_textColor;
    DWORD m_disabledTextColor;
    int m_font;
    UINT m_textStyle;
};

}  // namespace SkinUI
