#pragma once

// A row of the extended list: one text per column, a check box in each checkable column,
// and up to eight inline links gathered from its markup texts.

#include "ListExCheckBox.h"
#include "ListLabelElementUI.h"
#include "UIPtrArray.h"

namespace SkinUI {

class CListExUI;

class CListTextExtElementUI : public CListLabelElementUI
{
public:
    static const int kMaxLinks = 8;

    CListTextExtElementUI();
    ~CListTextExtElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetOwner(CControlUI* owner) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    SIZE MeasureSize(SIZE available) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    void DrawItemText(HDC dc, const RECT& rect) override;

    // Null when unset or out of range.
    const wchar_t* GetColumnText(int column) const;
    void SetColumnText(int column, const wchar_t* text);
    // The number of entries the text array holds.
    int GetColumnTextCount() const { return m_texts.GetSize(); }
    bool GetCheck() const { return m_checkBox.IsChecked(); }
    void SetCheck(bool check);
    int GetLinkCount() const { return m_linkCount; }
    const CUIString& GetLinkText(int index) const { return m_linkTexts[index]; }
    RECT GetLinkRect(int index) const { return m_links[index]; }
    // The cell of a column in this row (window coordinates).
    RECT GetCellRect(int column) const;

private:
    int ColumnAt(POINT point) const;
    bool IsColumnCheckable(int column) const;

    int m_linkCount;
    RECT m_links[kMaxLinks];
    CUIString m_linkTexts[kMaxLinks];
    int m_hoveredLink;
    CListExUI* m_list;
    CUIPtrArray m_texts;  // CUIString*, null entries allowed
    CListExCheckBox m_checkBox;
    // The checkable column a press on the box began in.
    int m_checkColumn;
};

}  // namespace SkinUI
