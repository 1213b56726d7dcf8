/*
 * Shared harness for the menu tests. MenuSkin writes menu markup as UTF-8 into a scratch folder
 * and makes that folder the paint manager's skin folder. MenuOwner subclasses a test window to
 * collect the command records the menu posts. OpenMenu shows a CMenuWnd from "menu.xml" for that
 * owner. Tests create them in that order, so they are destroyed as menu, owner, skin: the menu is
 * deleted and its messages pumped while the owner's procedure can still take them. Free helpers
 * send synthetic mouse and key messages to an item's window at its centre, and read screen and
 * work-area rectangles for placement checks.
 */
#pragma once

// A popup menu opened for a test owner window from a copy of the launcher's tray-menu
// markup written at test time, with the owner's check map, the commands the owner
// receives, and the menu windows of the chain.

#include <windows.h>

#include <string>
#include <vector>

#include "MenuElementUI.h"
#include "MenuObserver.h"
#include "MenuRecords.h"
#include "MenuUI.h"
#include "MenuWnd.h"
#include "TestWindow.h"
#include "UIStringMap.h"

namespace MenuTest {

// The tray menu's shape, with a separator and a disabled item added before "exit".
inline std::wstring TrayMenuMarkup(const std::wstring& extraItems = L"")
{
    // extraItems is spliced just before "exit", so added items leave "exit" last. In the base
    // markup, switch_skin holds the nested skin1 and skin2 that form the sub-menu. The "Menu"
    // defaults give the selected background colour the paint test reads back and the 30-unit text
    // padding the picture test uses.
    return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           L"<Window showshadow=\"true\">\n"
           L"  <Font id=\"1\" name=\"\u5fae\u8f6f\u96c5\u9ed1\" size=\"12\" bold=\"false\" shared=\"true\"/>\n"
           L"  <Font id=\"30\" name=\"\u5fae\u8f6f\u96c5\u9ed1\" size=\"12\" bold=\"false\" shared=\"true\"/>\n"
           L"  <Default name=\"Menu\" shared=\"true\" value=\"itemfont=&quot;30&quot; bordersize=&quot;1&quot; "
           L"bordercolor=&quot;#303132&quot; inset=&quot;2,2,2,2&quot; itemtextpadding=&quot;30,0,0,0&quot; "
           L"itemhottextcolor=&quot;#FFFF0000&quot; itemselectedbkcolor=&quot;#FF338ACA&quot; "
           L"itemselectedtextcolor=&quot;#FFFFFFFF&quot;\"/>\n"
           L"  <Default name=\"ExplandIcon\" shared=\"true\" value=\"img/menu/menu_expand.png\"/>\n"
           L"  <Menu>\n"
           L"    <MenuElement name=\"autorun\" text=\"\u5f00\u673a\u542f\u52a8\" checkitem=\"true\" "
           L"icon=\"img/menu/menu_check.png\" iconsize=\"9,9\" ischeck=\"true\"/>\n"
           L"    <MenuElement name=\"shutdown\" text=\"\u5b9a\u65f6\u5173\u673a\" checkitem=\"true\" "
           L"icon=\"img/menu/menu_check.png\" iconsize=\"9,9\"/>\n"
           L"    <MenuElement name=\"capture\" text=\"\u5c4f\u5e55\u622a\u56fe\"/>\n"
           L"    <MenuElement name=\"switch_skin\" text=\"\u76ae\u80a4\" expland=\"true\">\n"
           L"      <MenuElement name=\"skin1\" text=\"\u65e5\u95f4\u6a21\u5f0f\" checkitem=\"true\" "
           L"icon=\"img/menu/menu_check.png\" iconsize=\"9,9\"/>\n"
           L"      <MenuElement name=\"skin2\" text=\"\u591c\u95f4\u6a21\u5f0f\" checkitem=\"true\" "
           L"icon=\"img/menu/menu_check.png\" iconsize=\"9,9\"/>\n"
           L"    </MenuElement>\n"
           L"    <MenuElement name=\"line\" linetype=\"true\"/>\n"
           L"    <MenuElement name=\"greyed\" text=\"greyed\" enabled=\"false\"/>\n" +
           extraItems +
           L"    <MenuElement name=\"exit\" text=\"\u9000\u51fa\"/>\n"
           L"  </Menu>\n"
           L"</Window>\n";
}

// A scratch skin folder holding one menu file, the process's skin folder while it lives.
class MenuSkin
{
public:
    // Every instance reuses the same temp subfolder and overwrites menu.xml, so the most recent
    // MenuSkin decides the markup. The module instance is set only if none is set yet. Any skin
    // zip left open is closed before the folder is set.
    explicit MenuSkin(const std::wstring& markup = TrayMenuMarkup())
    {
        wchar_t temp[MAX_PATH] = {0};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"lumoro_menu_tests\\";
        CreateDirectoryW(m_folder.c_str(), NULL);
        Write(L"menu.xml", markup);
        if (SkinUI::CPaintManagerUI::GetModuleInstance() == NULL)
            SkinUI::CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
        SkinUI::CPaintManagerUI::CloseSkinZip();
        SkinUI::CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }

    // Two-pass conversion: the first call, with a null buffer, returns the UTF-8 byte count, and
    // the second fills a string of that size. The length passed excludes a terminator, so the file
    // holds exactly the markup bytes. CREATE_ALWAYS truncates any earlier file of that name.
    void Write(const wchar_t* file, const std::wstring& markup) const
    {
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, markup.c_str(), static_cast<int>(markup.size()), NULL, 0, NULL, NULL);
        std::string bytes(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(CP_UTF8, 0, markup.c_str(), static_cast<int>(markup.size()), &bytes[0], length, NULL, NULL);
        HANDLE handle =
            CreateFileW((m_folder + file).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
        CloseHandle(handle);
    }

private:
    // Temp path plus the scratch subfolder, ending in a backslash so file names can be appended
    // directly.
    std::wstring m_folder;
};

// The owner window: a test window whose procedure takes the menu's command records the
// way an application window does, keeping a copy of each.
class MenuOwner
{
public:
    // The object pointer is stored as a window property before the procedure is swapped, so Proc
    // can find its owner from the first message. dpi goes to the window's manager, where 96 is 100
    // %. A plain CControlUI is attached as the root.
    explicit MenuOwner(int dpi = 96) : m_window(Options())
    {
        SetPropW(m_window.Handle(), L"MenuOwner", this);
        m_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MenuOwner::Proc)));
        m_window.Manager().GetDPIScaler()->SetDPI(dpi);
        m_window.Attach(new SkinUI::CControlUI);
    }
    // Undoes construction in reverse: restores the saved procedure, then removes the property. It
    // then frees the check map and sets the observer's check map to null, since checkMap dies with
    // this object.
    ~MenuOwner()
    {
        SetWindowLongPtrW(m_window.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
        RemovePropW(m_window.Handle(), L"MenuOwner");
        SkinUI::FreeMenuCheckMap(&checkMap);
        SkinUI::MenuObserverImpl::Instance().SetCheckMap(NULL);
    }

    SkinTest::TestWindow& Window() { return m_window; }
    SkinUI::CPaintManagerUI& Manager() { return m_window.Manager(); }

    // Posted menu commands reach Proc only when the queue is dispatched, which this does until it
    // is idle.
    void Pump() { m_window.PumpUntilIdle(); }

    // A copy of each record taken, in arrival order; commandElements holds the lParam of each at
    // the same index.
    std::vector<SkinUI::MenuItemCommand> commands;
    std::vector<LPARAM> commandElements;
    // Check map handed to each menu opened for this owner; freed in the destructor.
    SkinUI::CUIStringMap checkMap;

private:
    static SkinTest::TestWindow::Options Options()
    {
        SkinTest::TestWindow::Options options;
        options.width = 300;
        options.height = 200;
        return options;
    }

    // Handles only kMenuCommandMessage: it redeems the record id in wParam with
    // TakeMenuItemCommand and stores only a successful take. That message returns 0 either way,
    // and every other message goes to the saved procedure.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MenuOwner* owner = static_cast<MenuOwner*>(GetPropW(window, L"MenuOwner"));
        if (message == SkinUI::kMenuCommandMessage && owner != NULL) {
            SkinUI::MenuItemCommand copy;
            if (SkinUI::TakeMenuItemCommand(wParam, &copy)) {
                owner->commands.push_back(copy);
                owner->commandElements.push_back(lParam);
            }
            return 0;
        }
        return CallWindowProcW(owner->m_previous, window, message, wParam, lParam);
    }

    SkinTest::TestWindow m_window;
    // The window procedure the test window had before subclassing, restored in the destructor.
    WNDPROC m_previous;
};

// A top menu opened for the owner from "menu.xml"; the test owns the object.
class OpenMenu
{
public:
    // Stores whether ShowMenuAt succeeded in shown, then settles, so item positions are laid out
    // before the test reads them.
    OpenMenu(MenuOwner& owner, POINT point,
             DWORD alignment = SkinUI::CMenuWnd::kAlignLeft | SkinUI::CMenuWnd::kAlignTop)
        : m_owner(owner), m_menu(new SkinUI::CMenuWnd)
    {
        // The real pointer, wherever an earlier test left it, would hover an item the
        // moment the menu appears and disturb the hover the test sets up: park it well
        // away from where the tests open menus.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        shown = m_menu->ShowMenuAt(NULL, L"menu.xml", point, &owner.Manager(), &owner.checkMap, alignment);
        Settle();
    }
    // Deletes the menu, then pumps, so messages produced by the teardown are handled while the
    // owner still exists.
    ~OpenMenu()
    {
        delete m_menu;
        m_owner.Pump();
    }

    SkinUI::CMenuWnd& Menu() { return *m_menu; }
    HWND Handle() const { return m_menu->GetHWND(); }
    // Both checks are needed: a non-null handle can still name a window that has been destroyed.
    bool IsOpen() const { return m_menu->GetHWND() != NULL && IsWindow(m_menu->GetHWND()); }

    // Searches only the top menu's paint manager; the placement test looks in a sub-menu's own
    // manager first.
    SkinUI::CMenuElementUI* Item(const wchar_t* name)
    {
        SkinUI::CControlUI* control = m_menu->GetPaintManager().FindControlByName(name);
        return control != NULL ? static_cast<SkinUI::CMenuElementUI*>(control->GetInterface(L"MenuElement")) : NULL;
    }

    // Lays out and paints every open menu window, then runs the queue dry.
    void Settle()
    {
        // Pumps first so pending messages run, then paints each receiver's window synchronously,
        // then pumps again for anything the painting queued.
        m_owner.Pump();
        const SkinUI::MenuObserverImpl& observer = SkinUI::MenuObserverImpl::Instance();
        for (int i = 0; i < observer.GetReceiverCount(); ++i) {
            HWND window = static_cast<SkinUI::MenuReceiverImpl*>(observer.GetReceiverAt(i))->GetReceiverWindow();
            // A receiver without a window yet is skipped.
            if (window != NULL)
                UpdateWindow(window);
        }
        m_owner.Pump();
    }

    // Result of ShowMenuAt: false when the menu window could not be made.
    bool shown = false;

private:
    MenuOwner& m_owner;
    SkinUI::CMenuWnd* m_menu;
};

// Centre in the client coordinates of the control's window, with integer halves: left 2 and right
// 297 give 149.
inline POINT CenterOf(SkinUI::CControlUI* control)
{
    const RECT& rect = control->GetPos();
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return point;
}

// The window an item is shown in: its manager's.
inline HWND WindowOf(SkinUI::CControlUI* control)
{
    return control->GetManager()->GetPaintWindow();
}

inline void MoveOnto(SkinUI::CControlUI* control)
{
    const POINT point = CenterOf(control);
    SendMessageW(WindowOf(control), WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

// A full click at the centre: move, press, release. PressAndRelease below leaves out the move, so
// the item is not hovered first.
inline void ClickOn(SkinUI::CControlUI* control)
{
    const POINT point = CenterOf(control);
    const HWND window = WindowOf(control);
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

inline void PressAndRelease(SkinUI::CControlUI* control)
{
    const POINT point = CenterOf(control);
    const HWND window = WindowOf(control);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

inline void Key(HWND window, UINT key)
{
    SendMessageW(window, WM_KEYDOWN, key, 1);
    // This lParam sets the transition and previous-state bits (31 and 30) with a repeat count of
    // 1, as a real key release has.
    SendMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// One receiver per open menu window in the chain.
inline int OpenMenuWindows()
{
    return SkinUI::MenuObserverImpl::Instance().GetReceiverCount();
}

// Work area (the monitor less taskbars) of the monitor nearest point.
inline RECT WorkAreaAt(POINT point)
{
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Shared edges count as inside, so a rectangle equal to outer passes.
inline bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline RECT WindowRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace MenuTest
