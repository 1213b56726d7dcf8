#pragma once

// A list row made of other controls laid out left to right (an icon and texts, say), whose
// children follow the list's columns when the list shows a header. The launcher's result
// rows and the menu's items are built on it.

#include "HorizontalLayoutUI.h"
#include "ListInterfaces.h"
#include "ListItemCore.h"

namespace SkinUI {

class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI
{
public:
    CListContainerElementUI();
    ~CListContainerElementUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags) override;
    void PaintControl(HDC dc, const RECT& dirty) override;
    CControlUI* GetChildAt(int index) const override;
    void SetVisible(bool visible = true) override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintBorder(HDC dc) override;

    virtual void DrawItemBk(HDC dc, const RECT& rect);

    // IListItemUI
    int GetIndex() const override;
    void SetIndex(int index) override;
    IListOwnerUI* GetOwner() override;
    void SetOwner(CControlUI* owner) override;
    bool IsSelected() const override;
    bool Select(bool select = true) override;
    bool SelectMulti(bool select = true) override;
    bool IsExpanded() const override;
    bool Expand(bool expand = true) override;
    void DrawItemText(HDC dc, const RECT& rect) override;
    void OnDeselect() override;

    bool IsHot() const { return m_item.IsHot(); }

protected:
    void InvalidateItem() { m_item.Invalidate(); }

    CListItemCore m_item;

private:
    // A row that only moved keeps its children's layout; they follow it when they are next
    // placed. True when the move was taken that way.
    bool MoveWithoutLayout(const RECT& rect, bool needInvalidate);
    // Lays the children out, or moves them after the row, when that is still to be done.
    void PlaceChildren();
    // Children i take the left and right edges of header column i.
    void AlignToColumns();

    // How far the children still have to move to follow the row, or whether they are
    // still to be laid out at all.
    CUISize m_childShift;
    bool m_childLayoutPending;
};

}  // namespace SkinUI
