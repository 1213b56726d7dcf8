#pragma once

// A list row of one text per column, each in its column's rectangle. The texts come from
// the list's text provider when it has one, else from the row's own column texts; markup
// texts may carry links, which the row reports as "link".

#include "ListLabelElementUI.h"
#include "UIPtrArray.h"

namespace SkinUI {

class CListTextElementUI : public CListLabelElementUI
{
public:
    static const int kMaxLinks = 8;

    CListTextElementUI();
    ~CListTextElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    void HandleEvent(UIEvent& event) override;
    SIZE MeasureSize(SIZE available) override;
    void SetOwner(CControlUI* owner) override;
    void DrawItemText(HDC dc, const RECT& rect) override;

    // The row's own text of a column; empty when it has none.
    CUIString GetColumnText(int column) const;
    void SetColumnText(int column, const wchar_t* text);
    int GetLinkCount() const { return m_linkCount; }
    const RECT& GetLinkRect(int index) const { return m_links[index]; }
    const CUIString& GetLinkText(int index) const { return m_linkTexts[index]; }

private:
    int FindLinkAt(POINT point) const;

    int m_linkCount;
    RECT m_links[kMaxLinks];
    CUIString m_linkTexts[kMaxLinks];
    int m_hoverLink;
    IListUI* m_listOwner;
    CUIPtrArray m_columnTexts;
};

}  // namespace SkinUI
