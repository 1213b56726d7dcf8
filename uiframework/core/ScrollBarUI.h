#pragma once

// The skinned scroll bar: a track with an optional button at each end and a thumb sized by
// the ratio of view to content. Owned by a container it forwards every line, page and drag
// step to the container, which moves its children; standalone it moves its own position
// and tells listeners through "scroll".

#include "ControlUI.h"
#include "ScrollBarGeometry.h"

namespace SkinUI {

class CContainerUI;

// Part images by state, in the order normal, hot, pushed, disabled.
struct ScrollBarImages
{
    CUIString normal;
    CUIString hot;
    CUIString pushed;
    CUIString disabled;
};

class CScrollBarUI : public CControlUI
{
public:
    // The control timer that repeats held buttons and applies thumb drags.
    static const UINT kRepeatTimerId = 10;
    static const UINT kRepeatTimerElapse = 50;
    // Ticks after a press before a held button starts repeating.
    static const int kRepeatDelayTicks = 5;

    CScrollBarUI();
    ~CScrollBarUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void SetVisible(bool visible = true) override;
    void SetEnabled(bool enable = true) override;
    void SetFocus() override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintControl(HDC dc, const RECT& dirty) override;

    CContainerUI* GetOwner() const { return m_owner; }
    void SetOwner(CContainerUI* owner) { m_owner = owner; }
    bool IsHorizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal = true);
    int GetScrollRange() const { return m_range; }
    void SetScrollRange(int range);
    int GetScrollPos() const { return m_position; }
    void SetScrollPos(int position);
    int GetLineSize() const { return m_lineSize; }
    // Refuses 0 and less: the owner divides by the line size to number pages.
    void SetLineSize(int size);
    bool GetShowButton1() const { return m_showButton1; }
    void SetShowButton1(bool show);
    bool GetShowButton2() const { return m_showButton2; }
    void SetShowButton2(bool show);

    const RECT& GetButton1Rect() const { return m_parts.button1; }
    const RECT& GetButton2Rect() const { return m_parts.button2; }
    const RECT& GetThumbRect() const { return m_parts.thumb; }
    UINT GetButton1State() const { return m_button1State; }
    UINT GetButton2State() const { return m_button2State; }
    UINT GetThumbState() const { return m_thumbState; }

    void SetBkNormalImage(const wchar_t* image);
    void SetBkHotImage(const wchar_t* image);
    void SetBkPushedImage(const wchar_t* image);
    void SetBkDisabledImage(const wchar_t* image);
    void SetButton1NormalImage(const wchar_t* image);
    void SetButton1HotImage(const wchar_t* image);
    void SetButton1PushedImage(const wchar_t* image);
    void SetButton1DisabledImage(const wchar_t* image);
    void SetButton2NormalImage(const wchar_t* image);
    void SetButton2HotImage(const wchar_t* image);
    void SetButton2PushedImage(const wchar_t* image);
    void SetButton2DisabledImage(const wchar_t* image);
    void SetThumbNormalImage(const wchar_t* image);
    void SetThumbHotImage(const wchar_t* image);
    void SetThumbPushedImage(const wchar_t* image);
    void SetThumbDisabledImage(const wchar_t* image);
    void SetRailNormalImage(const wchar_t* image);
    void SetRailHotImage(const wchar_t* image);
    void SetRailPushedImage(const wchar_t* image);
    void SetRailDisabledImage(const wchar_t* image);

private:
    int GetThickness() const;
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    // Pages toward `point` when it lies on the track before or after the thumb.
    void PageToward(POINT point);
    void ForwardEvent(UIEvent& event);
    void NotifyStandaloneScroll();
    // Draws one part's image for `state`, else its normal image, else (with `outline`) a
    // 2-pixel outline.
    void PaintPart(HDC dc, const RECT& part, UINT state, const ScrollBarImages& images, bool outline);

    bool m_horizontal;
    int m_range;
    int m_position;
    int m_lineSize;
    CContainerUI* m_owner;
    POINT m_pressPoint;
    int m_pressPosition;
    int m_dragOffset;
    int m_repeatCount;
    ScrollBarImages m_bkImages;
    bool m_showButton1;
    bool m_showButton2;
    ScrollBarParts m_parts;
    UINT m_button1State;
    UINT m_button2State;
    UINT m_thumbState;
    ScrollBarImages m_button1Images;
    ScrollBarImages m_button2Images;
    ScrollBarImages m_thumbImages;
    ScrollBarImages m_railImages;
};

}  // namespace SkinUI
