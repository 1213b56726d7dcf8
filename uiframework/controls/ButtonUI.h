#pragma once

// A label that can be pressed ("Button"): hot, pushed, focused and disabled states, each
// with its background colour, image, fore image and text colour; state images may be cut
// from one strip ("stateimage" with "statecount"). Activating it sends "click" and can
// show a page of a named tab layout ("bindtablayoutname", "bindtabindex").

#include "LabelUI.h"

namespace SkinUI {

// Bits of a button's state.
enum ButtonStateBits : UINT {
    kButtonFocused = 0x01,
    kButtonSelected = 0x02,
    kButtonDisabled = 0x04,
    kButtonHot = 0x08,
    kButtonPushed = 0x10,
    kButtonCaptured = 0x40,
};

class CButtonUI : public CLabelUI
{
public:
    CButtonUI();
    ~CButtonUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintBkColor(HDC dc) override;
    void PaintStateImage(HDC dc) override;
    void PaintForeImage(HDC dc) override;
    void PaintText(HDC dc) override;

    virtual const CUIString& GetNormalImage() const { return m_normalImage; }
    virtual void SetNormalImage(const wchar_t* image);
    virtual const CUIString& GetHotImage() const { return m_hotImage; }
    virtual void SetHotImage(const wchar_t* image);
    virtual const CUIString& GetPushedImage() const { return m_pushedImage; }
    virtual void SetPushedImage(const wchar_t* image);
    virtual const CUIString& GetFocusedImage() const { return m_focusedImage; }
    virtual void SetFocusedImage(const wchar_t* image);
    virtual const CUIString& GetDisabledImage() const { return m_disabledImage; }
    virtual void SetDisabledImage(const wchar_t* image);
    virtual const CUIString& GetHotForeImage() const { return m_hotForeImage; }
    virtual void SetHotForeImage(const wchar_t* image);
    // Setting a strip empties the normal image, so that the frames are cut again.
    virtual const CUIString& GetStateImage() const { return m_stateImage; }
    virtual void SetStateImage(const wchar_t* image);

    UINT GetButtonState() const { return m_buttonState; }
    int GetStateCount() const { return m_stateCount; }
    void SetStateCount(int count);
    DWORD GetHotBkColor() const { return m_hotBkColor; }
    DWORD GetPushedBkColor() const { return m_pushedBkColor; }
    DWORD GetHotTextColor() const { return m_hotTextColor; }
    DWORD GetPushedTextColor() const { return m_pushedTextColor; }
    DWORD GetFocusedTextColor() const { return m_focusedTextColor; }
    int GetBindTabIndex() const { return m_bindTabIndex; }
    const CUIString& GetBindTabLayoutName() const { return m_bindTabLayoutName; }

protected:
    // Focused follows the focus, disabled the enabled flag.
    void RefreshFocusAndDisabledBits();
    // The same, and while the window itself is disabled only the disabled bit is kept.
    void RefreshStateBits();
    // The image of the first state that applies (disabled, pushed, hot when asked,
    // focused); true when that image is set and drew.
    bool DrawStateImage(HDC dc, bool withHot);
    // Cuts a strip of `count` frames into the images given (null: that frame is not
    // kept), each as a source rectangle of the strip's file. Rectangles are written in
    // skin units, since the image string is scaled again whenever it is drawn.
    void CutStateStrip(const CUIString& strip, int count, CUIString* const* frames, int frameCount);
    // The text in `color` with the label's painters, inside the scaled text padding.
    void PaintTextInColor(HDC dc, DWORD color);
    // An image that is set and drew.
    bool DrawIfSet(HDC dc, const CUIString& image);

    UINT m_buttonState;
    DWORD m_hotBkColor;
    DWORD m_pushedBkColor;
    DWORD m_hotTextColor;
    DWORD m_pushedTextColor;
    DWORD m_focusedTextColor;
    CUIString m_normalImage;
    CUIString m_hotImage;
    CUIString m_hotForeImage;
    CUIString m_pushedImage;
    CUIString m_pushedForeImage;
    CUIString m_focusedImage;
    CUIString m_disabledImage;
    int m_stateCount;
    CUIString m_stateImage;
    int m_bindTabIndex;
    CUIString m_bindTabLayoutName;
};

}  // namespace SkinUI
