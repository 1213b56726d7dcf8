// The window of a popup menu: a borderless topmost tool window drawn by its own paint
// manager. A top menu builds its items from a skin file; a sub-menu borrows the sub-items
// of the item it opens from and gives them back at its end. Every open menu window is a
// receiver of the process's menu subject, which closes the chain together.
#pragma once

#include <windows.h>

#include "DialogBuilder.h"
#include "MenuObserver.h"
#include "NotifyMessage.h"
#include "PaintManagerUI.h"
#include "UIString.h"
#include "WindowWnd.h"

namespace SkinUI {

class CMenuElementUI;
class CMenuUI;
class CUIStringMap;

class CMenuWnd : public CWindowWnd, public MenuReceiverImpl, public INotifyUI, public IDialogBuilderCallback
{
public:
    // Where the menu point lies on the menu; left and top change nothing.
    enum Alignment : DWORD {
        kAlignLeft = 0x02,
        kAlignTop = 0x04,
        kAlignRight = 0x08,   // the menu's right edge at the point
        kAlignBottom = 0x10,  // the menu's bottom edge at the point
    };

    CMenuWnd();
    ~CMenuWnd() override;

    // Opens the menu: a top menu (no owner element) from `skinFile` at `point` (screen),
    // for the window of `ownerManager`, with the owner's map of checked items; a sub-menu
    // for the sub-items of `ownerElement`. False when no window could be made; the object
    // is then the caller's to delete, and no longer a member of the chain.
    bool ShowMenuAt(CMenuElementUI* ownerElement, const wchar_t* skinFile, POINT point, CPaintManagerUI* ownerManager,
                    CUIStringMap* checkMap, DWORD alignment = kAlignLeft | kAlignTop);
    // Sizes and places a top menu, again after check states changed.
    void PlaceTopMenu();

    // The checked state of a named item in the map the owner handed over.
    static void SetItemCheckedByName(const wchar_t* name, bool checked);
    static bool IsItemCheckedByName(const wchar_t* name);

    // Posts the window its close.
    void CloseMenu();
    bool IsClosing() const { return m_closing; }

    CPaintManagerUI& GetPaintManager() { return m_pm; }
    CMenuElementUI* GetOwnerElement() const { return m_ownerElement; }
    // The body made for a sub-menu; null for a top menu.
    CMenuUI* GetSubMenuBody() const { return m_subBody; }
    // The window's root body (the skin's for a top menu), or null.
    CMenuUI* GetMenuRoot() const;

    // A rectangle moved, never resized, so that it lies inside `work` as far as its size
    // allows (an oversized one keeps its left and top edges at the area's).
    static RECT ShiftIntoWorkArea(const RECT& rect, const RECT& work);

    // CWindowWnd
    const wchar_t* GetWindowClassName() const override;
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

    // Receiver
    BOOL Receive(int type, HWND window) override;
    HWND GetReceiverWindow() const override { return m_hWnd; }

    // INotifyUI
    void Notify(NotifyMessage& message) override;
    // IDialogBuilderCallback
    CControlUI* CreateControl(const wchar_t* className) override;

private:
    void OnCreate();
    void CreateSubMenuBody();
    void AttachRoot(CControlUI* root);
    void PlaceSubMenu();
    void OnKillFocus(HWND newFocus);
    bool IsMenuWindow(HWND window) const;
    void ApplyRoundRegion();

    bool m_closing;
    POINT m_point;
    CUIString m_skinFile;
    CPaintManagerUI m_pm;
    CMenuElementUI* m_ownerElement;
    CMenuUI* m_subBody;
    DWORD m_alignment;
    // Set while Create runs (a window ending then is the creator's to clean up) and while
    // the object is being deleted (its window ends from the destructor).
    bool m_creating;
    bool m_deleting;
};

}  // namespace SkinUI
