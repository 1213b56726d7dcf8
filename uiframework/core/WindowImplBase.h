// The base of every skinned top-level window: a borderless window drawn wholly by its own
// paint manager from a skin file. It builds the control tree when the window is created,
// listens to the manager's notifications, and gives the frame its behaviour: dragging by
// the background, sizing at the skin's size box, maximising to the work area, the system
// buttons by name, rounded corners and DPI awareness.
#pragma once

#include <windows.h>

#include "DialogBuilder.h"
#include "NotifyPump.h"
#include "PaintManagerUI.h"
#include "ResourceManager.h"
#include "WindowWnd.h"

namespace SkinUI {

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText
{
public:
    WindowImplBase();
    ~WindowImplBase() override;

    // Makes the process per-monitor DPI-aware, once; later calls do nothing. Every window
    // object calls it when it is made, which is before its window exists, so the first
    // window of a program is never created DPI-unaware and then scaled twice.
    static bool EnableProcessDpiAwareness();

    // What a window does when its skin cannot be built (tests put their own in place of
    // the message box and the end of the process). Returns the previous one.
    typedef void (*SkinFailureHandler)(const wchar_t* skinFile, const wchar_t* reason);
    static SkinFailureHandler SetSkinFailureHandler(SkinFailureHandler handler);

    CPaintManagerUI& GetPaintManager() { return m_pm; }

    // CWindowWnd
    UINT GetClassStyle() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;

    virtual void InitWindow();
    virtual void OnClick(NotifyMessage& message);
    virtual CUIString GetSkinResourceType() const;
    virtual CUIString GetSkinFile() = 0;
    virtual const wchar_t* GetManagerName();
    virtual bool OnDefaultKey(WPARAM key);

    virtual LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcActivate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcCalcSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcPaint(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNcHitTest(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseWheel(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseHover(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnKillFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnSetFocus(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnLButtonUp(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnMouseMove(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnDpiChanged(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LONG GetStyle();

    // INotifyUI
    void Notify(NotifyMessage& message) override;
    // IMessageFilterUI
    LRESULT FilterMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // IDialogBuilderCallback
    CControlUI* CreateControl(const wchar_t* className) override;
    // IQueryControlText
    const wchar_t* QueryControlText(const wchar_t* id, const wchar_t* type) override;

    // Whether the control under a point lets the window be dragged: it and every ancestor
    // are plain controls, labels or layouts.
    static bool IsStaticControl(CControlUI* control);
    // Gives a window that is not minimised a rounded-rectangle region one pixel larger
    // than the window, with ellipses of `roundCorner` (the popup menu's frame uses it too).
    static void ApplyRoundCornerRegion(HWND window, SIZE roundCorner);

    SKINUI_DECLARE_MESSAGE_MAP()

protected:
    CPaintManagerUI m_pm;
};

}  // namespace SkinUI
