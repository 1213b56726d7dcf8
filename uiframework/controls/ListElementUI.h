#pragma once

// The plain list row: a control that answers as a list item, takes Return and double
// clicks as activation, and passes the keys it does not use to its list. The label and
// text rows build on it.

#include "ControlUI.h"
#include "ListInterfaces.h"
#include "ListItemCore.h"

namespace SkinUI {

class CListElementUI : public CControlUI, public IListItemUI
{
public:
    CListElementUI();
    ~CListElementUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    UINT GetControlFlags() const override;
    bool Activate() override;
    void SetVisible(bool visible = true) override;
    void SetEnabled(bool enable = true) override;
    void HandleEvent(UIEvent& event) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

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
    void DrawItemBk(HDC dc, const RECT& rect);

protected:
    // The steps every row class takes for double click, Return and Space; true when the
    // event was one of them.
    bool HandleActivationEvent(UIEvent& event);
    // The handling of the label and text rows: selection by press, click, hot state.
    void HandleLabelEvent(UIEvent& event);
    // The label row's text in `rect`.
    void DrawLabelText(HDC dc, const RECT& rect);
    // Height of a row of text in the list's item font, with the text padding.
    int MeasureTextRowHeight();

    CListItemCore m_item;
};

}  // namespace SkinUI
