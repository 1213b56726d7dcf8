/*
 * Drives real menu windows built from markup through the MenuTest fixtures. It checks their
 * placement and window styles, sub-menus opened by hover, click or Right (their items are lent by
 * the parent item and returned when the sub-menu closes), and leaf picks posted to the owner that
 * close the whole chain. It also covers key navigation that skips disabled items and separators,
 * the chain closing on focus loss or destruction, and the checked states that outlive a menu. Each
 * test builds the skin, then the owner, then the open menu. Posted commands only arrive after
 * owner.Pump().
 */
#include <doctest/doctest.h>

#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

namespace {

// The menu's top-left corner lands exactly on this screen point.
const POINT kMenuPoint = {200, 150};

}  // namespace

TEST_CASE("a menu built from its markup opens at its point as a topmost tool window of its owner")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    REQUIRE(menu.shown);
    REQUIRE(menu.IsOpen());

    wchar_t className[64] = {0};
    GetClassNameW(menu.Handle(), className, 64);
    CHECK(std::wstring(className) == L"SkinMenuWnd");
    // 0x88 is WS_EX_TOPMOST (0x08) plus WS_EX_TOOLWINDOW (0x80), and both bits must be set.
    CHECK((GetWindowLongW(menu.Handle(), GWL_EXSTYLE) & 0x88) == 0x88);
    CHECK(GetWindow(menu.Handle(), GW_OWNER) == owner.Window().Handle());
    CHECK(OpenMenuWindows() == 1);

    CMenuUI* body = menu.Menu().GetMenuRoot();
    REQUIRE(body != NULL);
    CHECK(body->GetMenuWnd() == &menu.Menu());
    CHECK(body->GetListType() == 3);
    // Six items plus the separator.
    CHECK(body->GetChildCount() == 7);
    // The sub-items wait hidden in their item; the separator takes no mouse.
    CHECK_FALSE(menu.Item(L"skin1")->IsVisible());
    CHECK(menu.Item(L"line")->GetHeight() == 6);
    CHECK_FALSE(menu.Item(L"line")->IsMouseEnabled());

    const RECT rect = WindowRect(menu.Handle());
    CHECK(rect.left == kMenuPoint.x);
    CHECK(rect.top == kMenuPoint.y);
    // Six items of 30, the separator of 6 and the body's insets of 2 and 2.
    CHECK(rect.bottom - rect.top == 6 * 30 + 6 + 4);
    // The last item ends 2 pixels above the window's bottom, which is the body's lower inset.
    CHECK(menu.Item(L"exit")->GetPos().bottom == rect.bottom - rect.top - 2);
}

TEST_CASE("hovering an item with sub-items opens its sub-menu beside it; a leaf of the top menu closes it again")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    CMenuElementUI* skin1 = menu.Item(L"skin1");
    REQUIRE(skinItem != NULL);

    // Hovering the item opens its sub-menu. Settle lets the opening finish before the checks.
    MoveOnto(skinItem);
    menu.Settle();
    CMenuWnd* sub = skinItem->GetSubMenuWnd();
    REQUIRE(sub != NULL);
    REQUIRE(IsWindow(sub->GetHWND()));
    CHECK(OpenMenuWindows() == 2);
    CHECK(menu.Menu().GetMenuRoot()->GetCurSel() == skinItem->GetIndex());
    CHECK(GetWindow(sub->GetHWND(), GW_OWNER) == menu.Handle());
    // The sub-items are shown by the sub-menu's own body.
    CHECK(skin1->IsVisible());
    // While the sub-menu is open, the borrowed item belongs to the sub-menu's paint manager.
    CHECK(skin1->GetManager() == &sub->GetPaintManager());
    CHECK(sub->GetSubMenuBody()->GetChildCount() == 2);

    const RECT top = WindowRect(menu.Handle());
    const RECT subRect = WindowRect(sub->GetHWND());
    // The sub-menu opens flush with the top menu's right edge and level with the hovered item. It
    // is two 30-high items plus the insets of 2 and 2.
    CHECK(subRect.left == top.right);
    CHECK(subRect.top == top.top + skinItem->GetPos().top);
    CHECK(subRect.bottom - subRect.top == 2 * 30 + 4);

    // Hovering the sub-menu's item keeps the chain; a plain item of the top menu ends it.
    MoveOnto(skin1);
    menu.Settle();
    CHECK(OpenMenuWindows() == 2);
    // Hovering a leaf of the top menu closes the sub-menu. Its items go back hidden under their
    // item and the top menu's manager.
    MoveOnto(menu.Item(L"exit"));
    menu.Settle();
    CHECK(OpenMenuWindows() == 1);
    CHECK(skinItem->GetSubMenuWnd() == NULL);
    CHECK_FALSE(skin1->IsVisible());
    CHECK(skin1->GetManager() == &menu.Menu().GetPaintManager());
    CHECK(skin1->GetParent() == skinItem);
    CHECK(menu.IsOpen());
}

TEST_CASE("a click on a leaf posts the item to the owner and closes the chain")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* capture = menu.Item(L"capture");
    // The command is posted, so the owner must pump before it shows up.
    ClickOn(capture);
    owner.Pump();

    REQUIRE(owner.commands.size() == 1);
    CHECK(std::wstring(owner.commands[0].name) == L"capture");
    CHECK(std::wstring(owner.commands[0].text) == L"\u5c4f\u5e55\u622a\u56fe");
    // The item is a check item: the click turns it on and reports 1, and lParam carries the item's
    // address.
    CHECK(owner.commands[0].checked == 1);
    CHECK(owner.commandElements[0] == reinterpret_cast<LPARAM>(capture));
    CHECK_FALSE(menu.IsOpen());
    CHECK(OpenMenuWindows() == 0);
    // No command object is left over once it has been delivered.
    CHECK(MenuItemCommand::OutstandingCount() == 0);
}

TEST_CASE("a click on an item with sub-items opens the sub-menu instead of posting; its leaf is then picked")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    // A press and release without a move first: no hover opened the sub-menu before.
    PressAndRelease(skinItem);
    menu.Settle();
    CHECK(owner.commands.empty());
    REQUIRE(skinItem->GetSubMenuWnd() != NULL);

    CMenuElementUI* skin2 = menu.Item(L"skin2");
    ClickOn(skin2);
    owner.Pump();
    REQUIRE(owner.commands.size() == 1);
    CHECK(std::wstring(owner.commands[0].name) == L"skin2");
    CHECK(owner.commands[0].checked == 1);
    // The picked check state is stored by name in the shared map, where it outlives the closed
    // menu.
    CHECK(CMenuWnd::IsItemCheckedByName(L"skin2"));
    CHECK(OpenMenuWindows() == 0);
    CHECK_FALSE(menu.IsOpen());
    // Both windows are gone and the borrowed items are home.
    CHECK(skinItem->GetSubMenuWnd() == NULL);
    CHECK(skin2->GetManager() == &menu.Menu().GetPaintManager());
    CHECK(skin2->GetParent() == skinItem);
}

TEST_CASE("keys pick items: Home and Down move, Right opens a sub-menu, Return picks")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuUI* body = menu.Menu().GetMenuRoot();

    // doctest reruns the test from the top for each subcase, so each one starts with a freshly
    // opened menu and no commands.
    SUBCASE("a leaf of the top menu")
    {
        // Home goes to index 0, and two Downs reach index 2, the "capture" item.
        Key(menu.Handle(), VK_HOME);
        CHECK(body->GetCurSel() == 0);
        Key(menu.Handle(), VK_DOWN);
        Key(menu.Handle(), VK_DOWN);
        CHECK(body->GetCurSel() == 2);
        Key(menu.Handle(), VK_RETURN);
        owner.Pump();
        REQUIRE(owner.commands.size() == 1);
        CHECK(std::wstring(owner.commands[0].name) == L"capture");
        CHECK(OpenMenuWindows() == 0);
    }
    SUBCASE("the disabled item and the separator are stepped over")
    {
        // End lands on the last item at 6. Up skips indices 5 and 4, the separator and the
        // disabled item, and lands on 3.
        Key(menu.Handle(), VK_END);
        CHECK(body->GetCurSel() == 6);
        Key(menu.Handle(), VK_UP);
        CHECK(body->GetCurSel() == 3);
        // Return on an item with sub-items opens its sub-menu and posts nothing.
        Key(menu.Handle(), VK_RETURN);
        menu.Settle();
        CHECK(owner.commands.empty());
        CHECK(menu.Item(L"switch_skin")->GetSubMenuWnd() != NULL);
    }
    SUBCASE("a leaf of a sub-menu opened by Right")
    {
        CMenuElementUI* skinItem = menu.Item(L"switch_skin");
        // Home and three Downs reach index 3, the switch_skin item.
        Key(menu.Handle(), VK_HOME);
        for (int i = 0; i < 3; ++i)
            Key(menu.Handle(), VK_DOWN);
        CHECK(body->GetCurSel() == skinItem->GetIndex());
        Key(menu.Handle(), VK_RIGHT);
        menu.Settle();
        CMenuWnd* sub = skinItem->GetSubMenuWnd();
        REQUIRE(sub != NULL);
        // The sub-menu takes its own keys: Home then Down selects its second item, skin2.
        Key(sub->GetHWND(), VK_HOME);
        Key(sub->GetHWND(), VK_DOWN);
        CHECK(sub->GetSubMenuBody()->GetCurSel() == 1);
        Key(sub->GetHWND(), VK_RETURN);
        owner.Pump();
        REQUIRE(owner.commands.size() == 1);
        CHECK(std::wstring(owner.commands[0].name) == L"skin2");
        CHECK(OpenMenuWindows() == 0);
    }
}

TEST_CASE("in a menu with nothing hot, Down takes the first enabled item and Up the last")
{
    MenuSkin skin;
    MenuOwner owner;
    struct Case
    {
        UINT key;
        const wchar_t* taken;
    };
    // With nothing hot, Down starts at the first pickable item and Up at the last.
    const Case cases[] = {{VK_DOWN, L"autorun"}, {VK_UP, L"exit"}};
    for (const Case& c : cases) {
        CAPTURE(c.key);
        OpenMenu menu(owner, kMenuPoint);
        CMenuUI* body = menu.Menu().GetMenuRoot();
        REQUIRE(body->GetCurSel() == -1);
        Key(menu.Handle(), c.key);
        CHECK(body->GetCurSel() == menu.Item(c.taken)->GetIndex());
        // Once an item is hot the keys step from it as before.
        Key(menu.Handle(), c.key == VK_DOWN ? VK_DOWN : VK_UP);
        CHECK(body->GetCurSel() == (c.key == VK_DOWN ? 1 : menu.Item(L"switch_skin")->GetIndex()));
    }
    // A menu whose first and last items cannot be picked starts at the nearest that can.
    MenuSkin edged(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   L"<Window><Menu>\n"
                   L"  <MenuElement name=\"first\" text=\"first\" enabled=\"false\"/>\n"
                   L"  <MenuElement name=\"middle\" text=\"middle\"/>\n"
                   L"  <MenuElement name=\"inner\" text=\"inner\"/>\n"
                   L"  <MenuElement name=\"line\" linetype=\"true\"/>\n"
                   L"</Menu></Window>\n");
    // These menus are built from the edged markup, whose first item is disabled and whose last is
    // a separator. Down must reach middle and Up must reach inner.
    for (const Case& c : {Case{VK_DOWN, L"middle"}, Case{VK_UP, L"inner"}}) {
        CAPTURE(c.key);
        OpenMenu menu(owner, kMenuPoint);
        CMenuUI* body = menu.Menu().GetMenuRoot();
        REQUIRE(body != NULL);
        Key(menu.Handle(), c.key);
        CHECK(body->GetCurSel() == menu.Item(c.taken)->GetIndex());
    }
}

TEST_CASE("Esc or Left in a sub-menu closes only the sub-menu")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    const UINT keys[] = {VK_ESCAPE, VK_LEFT};
    for (UINT key : keys) {
        CAPTURE(key);
        // Hovering another item first makes each round's move onto switch_skin a change of hot
        // item.
        MoveOnto(menu.Item(L"capture"));
        MoveOnto(skinItem);
        menu.Settle();
        CMenuWnd* sub = skinItem->GetSubMenuWnd();
        REQUIRE(sub != NULL);
        // Closing the sub-menu leaves the top menu open and hides the returned items again.
        Key(sub->GetHWND(), key);
        menu.Settle();
        CHECK(skinItem->GetSubMenuWnd() == NULL);
        CHECK(OpenMenuWindows() == 1);
        CHECK(menu.IsOpen());
        CHECK_FALSE(menu.Item(L"skin1")->IsVisible());
    }
    CHECK(owner.commands.empty());
}

TEST_CASE("the focus leaving the chain for another window closes every menu window")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    MoveOnto(skinItem);
    menu.Settle();
    REQUIRE(OpenMenuWindows() == 2);
    // Focus moving from the top menu to its own sub-menu kept both open; a click outside
    // activates the window clicked.
    SetActiveWindow(owner.Window().Handle());
    SetFocus(owner.Window().Handle());
    owner.Pump();
    CHECK(OpenMenuWindows() == 0);
    CHECK_FALSE(menu.IsOpen());
    CHECK(skinItem->GetSubMenuWnd() == NULL);
    CHECK(menu.Item(L"skin1")->GetParent() == skinItem);
    CHECK(owner.commands.empty());
}

TEST_CASE("the top menu destroyed while a sub-menu is open: the sub-items come home, every window leaves the chain")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    CMenuElementUI* skinItem = menu.Item(L"switch_skin");
    CMenuElementUI* skin1 = menu.Item(L"skin1");
    MoveOnto(skinItem);
    menu.Settle();
    REQUIRE(skinItem->GetSubMenuWnd() != NULL);
    // The sub-menu's item is hot when the top menu is destroyed.
    MoveOnto(skin1);

    DestroyWindow(menu.Handle());
    CHECK(OpenMenuWindows() == 0);
    CHECK(skinItem->GetSubMenuWnd() == NULL);
    CHECK(skin1->GetManager() == &menu.Menu().GetPaintManager());
    CHECK(skin1->GetParent() == skinItem);
    CHECK_FALSE(skin1->IsVisible());
    // The returned item's owner is again the top menu's body.
    CHECK(skin1->GetOwner() == static_cast<IListOwnerUI*>(menu.Menu().GetMenuRoot()));
    owner.Pump();
}

TEST_CASE("the check map outlives the menu: states set by the owner and by clicks are there at the next opening")
{
    MenuSkin skin;
    MenuOwner owner;
    {
        OpenMenu menu(owner, kMenuPoint);
        // The markup's "ischeck" fills an empty map.
        CHECK(menu.Item(L"autorun")->IsChecked());
        CMenuWnd::SetItemCheckedByName(L"shutdown", true);
        menu.Menu().PlaceTopMenu();
        // The click toggles autorun from checked to unchecked and reports 0.
        ClickOn(menu.Item(L"autorun"));
        owner.Pump();
        REQUIRE(owner.commands.size() == 1);
        CHECK(owner.commands[0].checked == 0);
    }
    // The owner's map keeps the two names touched: autorun and shutdown.
    CHECK(owner.checkMap.GetSize() == 2);
    {
        OpenMenu menu(owner, kMenuPoint);
        // A state the owner already keeps is not overwritten by the markup.
        CHECK_FALSE(menu.Item(L"autorun")->IsChecked());
        CHECK(menu.Item(L"shutdown")->IsChecked());
        // The click toggles shutdown off, and the static lookup sees that after the menu closes.
        ClickOn(menu.Item(L"shutdown"));
        owner.Pump();
        REQUIRE(owner.commands.size() == 2);
        CHECK(std::wstring(owner.commands[1].name) == L"shutdown");
        CHECK(owner.commands[1].checked == 0);
    }
    CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"shutdown"));
    // An empty name is ignored, so the map still holds two entries.
    CMenuWnd::SetItemCheckedByName(L"", true);
    CHECK(owner.checkMap.GetSize() == 2);
}

TEST_CASE("a disabled item and the separator pick nothing")
{
    MenuSkin skin;
    MenuOwner owner;
    OpenMenu menu(owner, kMenuPoint);
    // Neither click posts a command, and the menu stays open.
    ClickOn(menu.Item(L"greyed"));
    ClickOn(menu.Item(L"line"));
    owner.Pump();
    CHECK(owner.commands.empty());
    CHECK(menu.IsOpen());
}
