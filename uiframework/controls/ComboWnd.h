#pragma once

// The pop-up of an open combo: a borderless tool window with its own paint manager whose
// root is a vertical layout that borrows the combo's items. Whatever ends the window (a
// choice, Escape, focus loss, or its owner window going away), the items go back to the
// combo's manager in the window's final message.

#include <windows.h>

#include "NotifyMessage.h"
#include "PaintManagerUI.h"
#include "WindowWnd.h"

namespace SkinUI {

class CComboUI;
class CControlUI;
class CVerticalLayoutUI;

class CComboWnd : public CWindowWnd, public INotifyUI, public IMessageFilterUI
{
public:
    CComboWnd();
    ~CComboWnd() override;

    // Places and opens the pop-up under (or above) the combo. False when no window could
    // be made; the object has then deleted itself.
    bool Open(CComboUI* owner);
    // Brings item `index` of the combo into the visible part of the list.
    void EnsureVisible(int index);
    // The list the items are shown in (null before creation).
    CVerticalLayoutUI* GetLayout() const { return m_layout; }
    CPaintManagerUI& GetPaintManager() { return m_pm; }
    int GetOldSelection() const { return m_oldSelection; }

    // The combo tells its pop-up of item changes while it is open.
    void OnItemAdded(CControlUI* item, int index);
    void OnItemRemoved(CControlUI* item);
    void OnAllItemsRemoved();
    // The combo is going away: the pop-up closes without touching it again.
    void DetachAndDestroy();

    // The window rectangle (screen) a pop-up of `height` takes for a combo at `comboRect`
    // (screen) on a monitor whose work area is `work`: below, or above when below would
    // leave the work area.
    static RECT PlaceDropBox(const RECT& comboRect, int width, int height, const RECT& work);

    const wchar_t* GetWindowClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;
    void Notify(NotifyMessage& message) override;
    // The owner frame's messages: its deactivation, focus loss, presses and moves end the list.
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Return and Escape end the list (Escape choosing the opening item again); false for
    // every other key, which the combo moves the selection by.
    bool HandleKeyDown(WPARAM key);

private:
    void OnCreate();
    // Gives the items back to the combo's own manager (once).
    void ReturnItems(bool focusCombo);
    bool IsItemAt(POINT point) const;
    // The combo's index of the item under a point of the list, or -1.
    int ItemIndexAt(POINT point) const;
    void StopFiltering();
    void HandleWheel(WPARAM wParam, LPARAM lParam);

    // Held over a call out to the combo: the combo's listeners may end this window (and so
    // delete this object) under the call, and the caller must then touch nothing of it.
    class LifeWatch;

    CPaintManagerUI m_pm;
    CComboUI* m_owner;
    CVerticalLayoutUI* m_layout;
    int m_oldSelection;
    bool m_pressedOnItem;
    bool m_itemsReturned;
    CPaintManagerUI* m_filtering;
    // The innermost LifeWatch's flag, or null; cleared when the window ends.
    bool* m_lifeFlag;
};

}  // namespace SkinUI
