#pragma once

// A list row made of other controls laid out left to right (an icon and texts, say), whose
// children follow the list's columns when the list shows a header. The launcher's result
// rows and the menu's items are built on it.

#include "HorizontalLayoutUI.h"
#include "ListItemControl.h"

namespace SkinUI {

class CListContainerElementUI : public CListItemControl<CHorizontalLayoutUI>
{
public:
    CListContainerElementUI();
    ~CListContainerElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    CControlUI* GetChildAt(int index) const override;
    void HandleEvent(UIEvent& event) override;
    void PaintBorder(HDC dc) override;

    virtual void DrawItemBk(HDC dc, const RECT& rect);

protected:
    void InvalidateItem() { m_item.Invalidate(); }

private:
    // A row that only moved keeps its children's layout; they follow it when they are next
    // placed. True when the move was taken that way.
    bool MoveWithoutLayout(const RECT& rect, bool needInvalidate);
    // Lays the children out, or moves them after the row, when that is still to be done.
    void PlaceChildren();
    bool DefersChildPlacement();
    // Children i take the left and right edges of header column i.
    void AlignToColumns();

    // How far the children still have to move to follow the row, or whether they are
    // still to be laid out at all.
    CUISize m_childShift;
    bool m_childLayoutPending;
};

}  // namespace SkinUI
