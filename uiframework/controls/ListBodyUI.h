#pragma once

// The scrolling part of a list that holds the rows: it places them top to bottom at the
// width of the columns, and when it scrolls it moves the rows and the header's columns with
// them.

#include <vector>

#include "VerticalLayoutUI.h"

namespace SkinUI {

class CListUI;

class CListBodyUI : public CVerticalLayoutUI
{
public:
    explicit CListBodyUI(CListUI* owner);
    ~CListBodyUI() override;

    void HandleEvent(UIEvent& event) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void SetScrollPos(SIZE position, bool notify = true) override;
    int GetScrollStepSize() const override;
    void PaintControl(HDC dc, const RECT& dirty) override;

    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;
    void RemoveAllChildren() override;
    bool SetChildIndex(CControlUI* control, int index) override;

    CListUI* GetOwnerList() const { return m_owner; }

private:
    // The header's measured width, and its left edge following the horizontal scroll.
    bool TakeHeaderWidth(const CUIRect& inner, int* neededWidth);
    // Shifts a placed row by (dx, dy): its own rectangle and its children's, no new layout.
    static void ShiftRow(CControlUI* row, int dx, int dy);

    // The first placed row that reaches below `top`.
    size_t FirstPlacedRowBelow(LONG top) const;

    CListUI* m_owner;
    // The rows of the last placement, top to bottom, and the tallest of them: painting
    // finds the rows a dirty rectangle meets by their places instead of walking them all.
    // Valid until the child list changes or a layout is asked for.
    std::vector<CControlUI*> m_placedRows;
    int m_tallestRow;
    bool m_placedRowsValid;
};

}  // namespace SkinUI
