/*
 * Drives the menu through failures: a CBT hook that refuses windows of the menu's class, an owner
 * manager whose window is destroyed before a pick, item texts longer than the record fields, and a
 * close message sent while the mouse button is down. Each test opens the tray-shaped menu through
 * the fixture. Afterwards it checks the menu windows counted by the observer, the records counted
 * by MenuItemCommand::OutstandingCount, and the commands the owner received. The refusal lives
 * only inside a scope, so later steps in the same test can create windows again.
 */
#include <doctest/doctest.h>

#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

namespace {

// Screen point each test here opens its menu at, using the fixture's default left and top
// alignment.
const POINT kMenuPoint = {200, 150};

// Refuses the creation of menu windows while it lives, as a system out of window
// resources would.
class RefuseMenuWindows
{
public:
    // The hook is installed for the calling thread only, so only windows this test thread creates
    // are refused. It is removed in the destructor, so the object must outlive every creation that
    // should fail.
    RefuseMenuWindows() { m_hook = SetWindowsHookExW(WH_CBT, &RefuseMenuWindows::Hook, NULL, GetCurrentThreadId()); }
    ~RefuseMenuWindows() { UnhookWindowsHookEx(m_hook); }

private:
    // Returning nonzero for HCBT_CREATEWND makes the window creation fail; other classes and other
    // hook codes are passed on unchanged.
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            const CBT_CREATEWNDW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            const wchar_t* className = create->lpcs->lpszClass;
            // IS_INTRESOURCE skips classes given as an atom rather than a string, which lstrcmpW
            // cannot read.
            if (!IS_INTRESOURCE(className) && lstrcmpW(className, L"SkinMenuWnd") == 0)
                return 1;
        }
        return CallNextHookEx(NULL, code, wParam, lParam);
    }
    // Handle from SetWindowsHookExW, kept so the destructor can unhook.
    HHOOK m_hook;
};

}  // namespace

// Hovering the expandable item while its window is refused must leave no sub-menu pointer and no
// extra receiver. The sub-items must stay hidden under their parent item and owned by the top
// menu's paint manager.
TEST_CASE("a sub-menu whose window cannot be made is deleted, forgotten, and its items stay home")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    CMenuElementUI* skin1 = menu.Item(L"skin1");
    {
        RefuseMenuWindows refuse;
        MoveOnto(skinItem);
        menu.Settle();
        CHECK(skinItem->GetSubMenuWnd() == NULL);
        // One receiver, the top menu; a half-built sub-menu left registered would make this 2.
        CHECK(OpenMenuWindows() == 1);
        CHECK_FALSE(skin1->IsVisible());
        CHECK(skin1->GetParent() == skinItem);
        CHECK(skin1->GetManager() == &menu.Menu().GetPaintManager());
    }
    // Once windows can be made again, the same item opens its sub-menu.
    MoveOnto(menu.Item(L"capture"));
    // Hovering another item first makes the return onto skinItem a change of hovered item.
    MoveOnto(skinItem);
    menu.Settle();
    CHECK(skinItem->GetSubMenuWnd() != NULL);
    // Two receivers: the top menu and its sub-menu.
    CHECK(OpenMenuWindows() == 2);
}

// ShowMenuAt reports false when its own window is refused, and the object stays deletable with no
// HWND.
TEST_CASE("a top menu whose window cannot be made reports it and leaves no member in the chain")
{
    MenuSkin skin;
    MenuOwner owner;
    CMenuWnd* menu = new CMenuWnd;
    {
        RefuseMenuWindows refuse;
        CHECK_FALSE(menu->ShowMenuAt(NULL, L"menu.xml", kMenuPoint, &owner.Manager(), &owner.checkMap));
    }
    // Zero receivers: the failed menu did not stay registered with the observer.
    CHECK(OpenMenuWindows() == 0);
    CHECK(menu->GetHWND() == NULL);
    delete menu;
}

// A pick whose post cannot reach the owner must leave no outstanding record. Taking record id 0
// must fail and clear the caller's copy.
TEST_CASE("a record whose post fails is freed by the menu; a receiver given no record copes")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    // The owner's window is gone by the time the item is picked.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    {
        // A manager bound to a window that is then destroyed, installed as the observer's manager
        // so the pick posts to a dead window.
        CPaintManagerUI goneManager;
        goneManager.BindWindow(gone);
        DestroyWindow(gone);
        MenuObserverImpl::Instance().SetManager(&goneManager);
        ClickOn(menu.Item(L"capture"));
        // Restored before goneManager leaves scope, so the observer holds no pointer to a
        // destroyed manager.
        MenuObserverImpl::Instance().SetManager(&owner.Manager());
    }
    owner.Pump();
    CHECK(owner.commands.empty());
    // Zero outstanding shows the record made for the failed post was released.
    CHECK(MenuItemCommand::OutstandingCount() == 0);
    CHECK(OpenMenuWindows() == 0);

    MenuItemCommand copy;
    // Preset to nonzero so the next checks show the failed take zeroed the copy.
    copy.checked = 7;
    CHECK_FALSE(TakeMenuItemCommand(0, &copy));
    CHECK(copy.checked == 0);
    CHECK(copy.name[0] == L'\0');
    // The owner procedure returns 0 for the menu message whether or not a record was taken, and
    // stores nothing here.
    LRESULT handled = SendMessageW(owner.Window().Handle(), kMenuCommandMessage, 0, 0);
    CHECK(handled == 0);
    CHECK(owner.commands.empty());
}

// Name and user data go into fixed-size fields: 300 characters come out as the first 255, and 1500
// as the first 1023, one slot in each left for the terminator.
TEST_CASE("texts longer than the record's fields are cut to fit, with their terminators")
{
    const std::wstring longData(1500, L'd');
    const std::wstring longName(300, L'n');
    MenuSkin skin(TrayMenuMarkup(L"    <MenuElement name=\"" + longName + L"\" text=\"long\" userdata=\"" + longData +
                                 L"\"/>\n"));
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    ClickOn(menu.Item(longName.c_str()));
    owner.Pump();
    REQUIRE(owner.commands.size() == 1);
    CHECK(std::wstring(owner.commands[0].name) == longName.substr(0, 255));
    CHECK(std::wstring(owner.commands[0].userData) == longData.substr(0, 1023));
    CHECK(std::wstring(owner.commands[0].text) == L"long");
}

TEST_CASE("closing a menu window while an item is pressed picks nothing")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* capture = menu.Item(L"capture");
    const POINT point = CenterOf(capture);
    const HWND window = WindowOf(capture);
    // Hover then press with no release, so the item is pressed when WM_CLOSE arrives.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    // Alt+F4 or another program closing the menu, the button still down.
    SendMessageW(window, WM_CLOSE, 0, 0);
    owner.Pump();

    // No command and no record left: closing mid-press neither picks the item nor keeps its
    // record.
    CHECK(owner.commands.empty());
    CHECK(MenuItemCommand::OutstandingCount() == 0);
}
