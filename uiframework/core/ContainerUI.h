#pragma once

// The control that holds other controls: it owns an ordered child list, gives the children
// its manager and itself as parent, routes hit tests, keys and the wheel to them, paints
// them clipped to its inner rectangle, places float children absolutely and carries up to
// two scroll bars that shift them. Every layout, list, tree and menu derives from it; a plain
// container stacks its children over the whole inner rectangle.

#include "ControlUI.h"
#include "UIPtrArray.h"

namespace SkinUI {

class CScrollBarUI;

// The child list, reached through GetInterface(L"IContainer").
class IContainerUI
{
public:
    virtual CControlUI* GetChildAt(int index) const = 0;
    virtual int GetChildIndex(CControlUI* control) const = 0;
    virtual bool SetChildIndex(CControlUI* control, int index) = 0;
    virtual int GetChildCount() const = 0;
    virtual bool AddChild(CControlUI* control) = 0;
    virtual bool InsertChild(CControlUI* control, int index) = 0;
    virtual bool RemoveChild(CControlUI* control) = 0;
    virtual bool RemoveChildAt(int index) = 0;
    virtual void RemoveAllChildren() = 0;

protected:
    ~IContainerUI() {}
};

// Horizontal placement of children across a vertical layout ("childalign").
enum ChildAlign : UINT {
    kChildAlignLeft = 0,
    kChildAlignCenter = 1,
    kChildAlignRight = 2,
};

// Vertical placement of children across a horizontal layout ("childvalign").
enum ChildVAlign : UINT {
    kChildVAlignTop = 0,
    kChildVAlignCenter = 4,
    kChildVAlignBottom = 8,
};

class CContainerUI : public CControlUI, public IContainerUI
{
public:
    CContainerUI();
    ~CContainerUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;

    // IContainerUI
    CControlUI* GetChildAt(int index) const override;
    int GetChildIndex(CControlUI* control) const override;
    bool SetChildIndex(CControlUI* control, int index) override;
    int GetChildCount() const override;
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;
    bool RemoveChildAt(int index) override;
    void RemoveAllChildren() override;

    void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
    CUIRect GetContentRect() const override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void Move(SIZE offset, bool needInvalidate = true) override;
    void SetVisible(bool visible = true) override;
    void SetInternalVisible(bool visible = true) override;
    void SetEnabled(bool enable = true) override;
    void SetMouseEnabled(bool enable = true) override;
    CControlUI* FindControl(FindControlCallback callback, void* data, UINT flags) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void PaintControl(HDC dc, const RECT& dirty) override;

    // The inset scaled by the window's DPI (as a rectangle: origin and size scaled apart).
    virtual CUIRect GetInset() const;
    virtual void SetInset(RECT inset);
    virtual int GetChildPadding() const;
    virtual void SetChildPadding(int padding);
    virtual UINT GetChildAlign() const;
    virtual void SetChildAlign(UINT align);
    virtual UINT GetChildVAlign() const;
    virtual void SetChildVAlign(UINT align);
    virtual bool OwnsChildren() const;
    virtual void SetOwnsChildren(bool owns);
    virtual bool IsChildDeletionDeferred() const;
    virtual void SetChildDeletionDeferred(bool deferred);
    virtual bool IsMouseChildEnabled() const;
    virtual void SetMouseChildEnabled(bool enable = true);
    // Index of the nearest visible, enabled list item from `start`; -1 when none.
    virtual int FindSelectableItem(int start, bool forward = true) const;
    // cx horizontal, cy vertical; 0 on an axis whose bar is missing or hidden.
    virtual CUISize GetScrollPos() const;
    virtual CUISize GetScrollRange() const;
    virtual void SetScrollPos(SIZE position, bool notify = true);
    virtual void SetScrollStepSize(int step);
    virtual int GetScrollStepSize() const;
    virtual void ScrollLineUp();
    virtual void ScrollLineDown();
    virtual void ScrollPageUp();
    virtual void ScrollPageDown();
    virtual void ScrollToTop();
    virtual void ScrollToBottom();
    virtual void ScrollLineLeft();
    virtual void ScrollLineRight();
    virtual void ScrollPageLeft();
    virtual void ScrollPageRight();
    virtual void ScrollToLeftEdge();
    virtual void ScrollToRightEdge();
    virtual void EnableScrollBars(bool vertical = true, bool horizontal = false);
    virtual CScrollBarUI* GetVScrollBar() const;
    virtual CScrollBarUI* GetHScrollBar() const;
    // Places a visible float child by the float rule; `needInvalidate` repaints its old and
    // new places (a layout of the container repaints them with itself).
    virtual void PlaceFloatChild(int index, bool needInvalidate = false);
    // Called by placement with the inner rectangle (bars already taken off) and the
    // content size. Shows, hides and re-ranges the bars; when that changes what the
    // children were placed for, places them once more.
    virtual void UpdateScrollBars(RECT inner, int cxNeeded, int cyNeeded);

    CControlUI* FindChildByName(const wchar_t* name) const;

protected:
    // Every child follows the container's own visibility (SetInternalVisible), while the
    // container is still there.
    void PassVisibilityToChildren();
    // The rectangle less the scaled inset and the thickness of each visible bar.
    CUIRect GetInnerRect() const;
    // Vertical line step: the step size, else the default font height + 8, else 8.
    int GetVerticalLineStep() const;
    // Horizontal line step: the step size, else 8.
    int GetHorizontalLineStep() const;
    // What one page scrolls: the visible width or height inside the inset and the bars.
    int GetPageWidth() const;
    int GetPageHeight() const;
    void ScrollBy(int dx, int dy);
    // A size raised to its minimum, then lowered to its maximum (the maximum wins).
    static int ClampToLimits(int size, int minimum, int maximum);
    // Gives a new child this box's manager and this box as its parent, and enters its names.
    void InitChild(CControlUI* control);
    // Removes a child from the list, destroying or deferring it when owned.
    bool RemoveOwnedChild(int index);
    // Gives a removed child away: deferred deletion, immediate deletion, or, for a child this
    // box does not own, letting go of it without reading it unless it is known to be alive.
    void ReleaseChild(CControlUI* child);
    bool IsScrollBarShown(const CScrollBarUI* bar) const;
    void ApplyScrollBarStyle(CScrollBarUI* bar, const CUIString& style);

    CUIPtrArray m_items;
    CUIRect m_inset;
    int m_childPadding;
    UINT m_childAlign;
    UINT m_childVAlign;
    bool m_ownsChildren;
    bool m_deferChildDeletion;
    bool m_mouseChildEnabled;
    int m_scrollStepSize;
    CScrollBarUI* m_vScrollBar;
    CScrollBarUI* m_hScrollBar;
    CUIString m_vScrollBarStyle;
    CUIString m_hScrollBarStyle;
    // Nesting of placements started by a scroll-bar change; bounds a pathological tree
    // whose bars would otherwise keep flipping.
    int m_relayoutDepth;
};

}  // namespace SkinUI
