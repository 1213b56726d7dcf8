#pragma once

// The scrolling part of a list that holds the rows: it places them top to bottom at the
// width of the columns, and when it scrolls it moves the rows and the header's columns with
// them.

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

    CListUI* GetOwnerList() const { return m_owner; }

private:
    // The header's measured width, and its left edge following the horizontal scroll.
    bool TakeHeaderWidth(const CUIRect& inner, int* neededWidth);
    // Shifts a placed row by (dx, dy): its own rectangle and its children's, no new layout.
    static void ShiftRow(CControlUI* row, int dx, int dy);

    CListUI* m_owner;
};

}  // namespace SkinUI
