// The body of a popup menu: a list with no header whose rows are menu items. It measures
// itself to the widest item and the sum of the item heights, and gives every item the
// same width.
#pragma once

#include "ListUI.h"

namespace SkinUI {

class CMenuWnd;

class CMenuUI : public CListUI
{
public:
    CMenuUI();
    ~CMenuUI() override;

    static CControlUI* CreateControl();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    void HandleEvent(UIEvent& event) override;
    SIZE MeasureSize(SIZE available) override;

    // Only menu items are taken; the items below a new item start hidden.
    int GetChildIndex(CControlUI* control) const override;
    bool SetChildIndex(CControlUI* control, int index) override;
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;

    int GetListType() override;

    // The menu window that shows this body.
    CMenuWnd* GetMenuWnd() const { return m_menuWnd; }
    void SetMenuWnd(CMenuWnd* window) { m_menuWnd = window; }

private:
    static bool IsMenuItem(CControlUI* control);
    static void HideSubItems(CControlUI* item);

    CMenuWnd* m_menuWnd;
};

}  // namespace SkinUI
