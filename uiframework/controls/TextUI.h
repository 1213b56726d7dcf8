#pragma once

// A label whose markup text may hold links: it remembers where the painter drew them,
// shows a hand over them, highlights the one under the pointer and reports a click on one
// as the notification "link" with the link's number.

#include "LabelUI.h"
#include "UIString.h"

namespace SkinUI {

class CTextUI : public CLabelUI
{
public:
    static const int kMaxLinks = 8;

    CTextUI();
    ~CTextUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void HandleEvent(UIEvent& event) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintText(HDC dc) override;

    int GetLinkCount() const { return m_linkCount; }
    const RECT& GetLinkRect(int index) const { return m_linkRects[index]; }
    const CUIString& GetLinkText(int index) const { return m_linkTexts[index]; }
    int GetHoverLink() const { return m_hoverLink; }

private:
    // The link under a point, or -1.
    int LinkAt(POINT point) const;

    int m_linkCount;
    RECT m_linkRects[kMaxLinks];
    CUIString m_linkTexts[kMaxLinks];
    int m_hoverLink;
};

}  // namespace SkinUI
