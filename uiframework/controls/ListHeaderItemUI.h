#pragma once

// One column heading: a text over state images, clicked as "headerclick", with a strip at
// one edge that the user drags to resize the column. The dragged width is kept in skin
// units like every other size from the skin.

#include "ContainerUI.h"

namespace SkinUI {

class CListHeaderItemUI : public CContainerUI
{
public:
    // Bits of the button state.
    static const UINT kStateFocused = 0x01;
    static const UINT kStateHot = 0x08;
    static const UINT kStatePushed = 0x10;
    static const UINT kStateDragging = 0x40;

    CListHeaderItemUI();
    ~CListHeaderItemUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintStateImage(HDC dc) override;
    void PaintText(HDC dc) override;

    bool IsDragable() const { return m_dragable; }
    void SetDragable(bool dragable);
    int GetSepWidth() const { return m_sepWidth; }
    void SetSepWidth(int width) { m_sepWidth = width; }
    DWORD GetTextColor() const { return m_textColor; }
    void SetTextColor(DWORD color) { m_textColor = color; }
    int GetFont() const { return m_font; }
    void SetFont(int font) { m_font = font; }
    UINT GetTextStyle() const { return m_textStyle; }
    bool IsShowHtml() const { return m_showHtml; }
    void SetShowHtml(bool show);
    CUIRect GetTextPadding() const { return m_textPadding; }
    void SetTextPadding(RECT padding);
    int GetScale() const { return m_scale; }
    void SetScale(int scale) { m_scale = scale; }
    UINT GetButtonState() const { return m_buttonState; }
    void SetNormalImage(const wchar_t* image) { SetImageField(m_normalImage, image); }
    void SetHotImage(const wchar_t* image) { SetImageField(m_hotImage, image); }
    void SetPushedImage(const wchar_t* image) { SetImageField(m_pushedImage, image); }
    void SetFocusedImage(const wchar_t* image) { SetImageField(m_focusedImage, image); }
    void SetSepImage(const wchar_t* image) { SetImageField(m_sepImage, image); }

    // The drag strip (not widened), in window coordinates.
    CUIRect GetThumbRect() const;

private:
    // The strip widened toward the inside, as hit tests use it.
    CUIRect GetHitThumbRect() const;
    void RequestHeaderLayout();

    POINT m_lastMouse;
    // The width in pixels the drag has reached: pointer moves can come faster than the
    // layouts that would show them.
    int m_dragWidth;
    bool m_dragable;
    UINT m_buttonState;
    int m_sepWidth;
    DWORD m_textColor;
    int m_font;
    UINT m_textStyle;
    bool m_showHtml;
    CUIRect m_textPadding;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_pushedImage;
    CUIString m_focusedImage;
    CUIString m_sepImage;
    CUIString m_sepImageModify;
    int m_scale;
};

}  // namespace SkinUI
