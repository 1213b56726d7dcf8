#pragma once

// A stack of pages of which one is shown ("TabLayout"): selecting a page hides the others,
// gives the page the focus and tells the window with "tabselect" (wParam the new page,
// lParam the old one or -1). Buttons bound to a tab layout select its pages by index.

#include "ContainerUI.h"

namespace SkinUI {

class CTabLayoutUI : public CContainerUI
{
public:
    CTabLayoutUI();

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* name) override;
    bool AddChild(CControlUI* control) override;
    bool InsertChild(CControlUI* control, int index) override;
    bool RemoveChild(CControlUI* control) override;
    void RemoveAllChildren() override;
    void SetPos(RECT rect, bool needInvalidate = true) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    virtual bool SelectChild(CControlUI* control);
    virtual bool SelectIndex(int index);

    // -1 while no page is shown.
    int GetCurrentIndex() const { return m_currentIndex; }
    CControlUI* GetCurrentPage() const { return GetChildAt(m_currentIndex); }

protected:
    // What a walk over the pages does with the current one besides hiding the others.
    enum class CurrentPage
    {
        ShowFocusPlace,  // shown, focused, and placed at once (before the pages after it are hidden)
        ShowFocus,       // shown and focused; placed with the next layout
        Leave,           // left as it is (a sliding page waits hidden for its first step)
    };
    // Hides every page but the current one, which is treated as asked. False when the focus
    // listeners deleted this layout, which is then not to be touched again.
    bool ShowOnly(CurrentPage current);
    // After a new page was shown: the focus moves one tab stop, and "tabselect" tells the
    // current page and the old one.
    void AnnounceSelection(int oldIndex, bool stepForward);

    int m_currentIndex;
};

}  // namespace SkinUI
