#pragma once

// The state and behaviour every kind of list row shares, whatever control it is built on:
// index, selection, hot state and owner, selecting through the owner, repainting only the
// part of the row that shows, and the row background by state. Each row class holds one
// and forwards its IListItemUI calls to it.

#include <windows.h>

#include "ListInterfaces.h"

namespace SkinUI {

class CControlUI;

class CListItemCore
{
public:
    explicit CListItemCore(CControlUI* host);

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    IListOwnerUI* GetOwner() const { return m_owner; }
    // The owner as a full list; null when the owner is a list of another kind.
    IListUI* GetList() const { return m_list; }
    // The owner's "IListOwner" interface, or null when it has none.
    void SetOwner(CControlUI* owner);
    bool IsSelected() const { return m_selected; }
    bool IsHot() const { return (m_state & kListItemHot) != 0; }
    void SetHot(bool hot);
    void ClearState() { m_state = 0; }

    bool Select(bool select);
    bool SelectMulti(bool select);
    // After the host's visibility changed: a hidden selected row leaves the selection.
    void AfterVisibilityChange();
    // A button press: a plain press selects, with Control it toggles the row in a
    // multiple selection. The right button counts when the owner lets it select.
    bool HandleSelectingPress(const UIEvent& event);
    // Mouse events the host does not take (not mouse-enabled) go to the owner.
    bool ForwardToOwner(UIEvent& event);

    // Repaints the part of the row its ancestors show.
    void Invalidate();
    // Background by state, images, row and column lines, in `rect`; `paint` is the part
    // being repainted.
    void DrawItemBk(HDC dc, const RECT& rect, const RECT& paint);
    // The text colour for the row's state.
    DWORD GetTextColor() const;

private:
    CControlUI* m_host;
    int m_index;
    bool m_selected;
    UINT m_state;
    IListOwnerUI* m_owner;
    IListUI* m_list;
};

}  // namespace SkinUI
