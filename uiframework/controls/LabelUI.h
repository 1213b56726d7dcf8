#pragma once

// The control that draws one text in its rectangle: plain or with inline markup, in a
// text colour (or a disabled one), a font by id, DT_ layout flags and a text padding.
// Every text-bearing control derives from it.

#include <windows.h>

#include "ControlUI.h"
#include "UIRect.h"

namespace SkinUI {

class CLabelUI : public CControlUI
{
public:
    CLabelUI();
    ~CLabelUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetText(const wchar_t* text) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintText(HDC dc) override;

    virtual bool IsAutoCalcWidth() const;
    virtual void SetAutoCalcWidth(bool autoCalcWidth);

    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD color);
    DWORD GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetDisabledTextColor(DWORD color);
    int GetFont() const { return m_font; }
    void SetFont(int font);
    UINT GetTextStyle() const { return m_textStyle; }
    void SetTextStyle(UINT style);
    // In skin units; scaled when painted.
    CUIRect GetTextPadding() const { return m_textPadding; }
    void SetTextPadding(RECT padding);
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool showHtml = true);

protected:
    // Replaces colours still unset (0) by the manager's, once: later changes of the
    // manager's defaults do not reach a label that has painted.
    void TakeDefaultColors();
    // The colour the text paints in now.
    DWORD CurrentTextColor() const;
    // Measures the text (DT_CALCRECT) in `rect` through the painter the label draws with.
    void MeasureText(RECT& rect, UINT style);
    // The control's rectangle less the text padding, scaled to the window's DPI or as stored.
    CUIRect TextRect(bool scalePadding) const;
    // An auto width measured in device pixels becomes the fixed width, kept in skin units.
    void StoreMeasuredWidth(int deviceWidth);

    DWORD m_textColor;
    DWORD m_disabledTextColor;
    int m_font;
    UINT m_textStyle;
    CUIRect m_textPadding;
    bool m_showHtml;
    bool m_autoCalcWidth;
};

}  // namespace SkinUI
