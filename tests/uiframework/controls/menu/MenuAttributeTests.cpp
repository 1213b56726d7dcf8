/*
 * Checks the menu item's default size and line colour, and its attribute parsing. A value with
 * fewer numbers than the attribute reads changes only the fields it gives, and linetype turns an
 * item into a disabled separator. It also checks that the factory and the menu window create the
 * menu classes, and that the menu body accepts only menu items and hides an item's own sub-items
 * when the item joins.
 */
#include <doctest/doctest.h>

#include <memory>

#include "ControlFactory.h"
#include "LabelUI.h"
#include "ListHeaderUI.h"
#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

TEST_CASE("item attributes, and values with fewer numbers than read stop at their terminator")
{
    CMenuElementUI item;
    CHECK(item.GetFixedWidth() == 150);
    CHECK(item.GetFixedHeight() == 30);
    CHECK(item.GetLineColor() == 0xFFBCBFC4);

    item.SetAttribute(L"iconsize", L"9,9");
    CHECK(item.GetIconSize().cx == 9);
    CHECK(item.GetIconSize().cy == 9);
    // A single number sets only cx, and cy keeps the 9 from before.
    item.SetAttribute(L"iconsize", L"12");
    CHECK(item.GetIconSize().cx == 12);
    CHECK(item.GetIconSize().cy == 9);

    // Only left and top change. Right and bottom keep the values they already held, 7 and 0.
    item.SetAttribute(L"linepadding", L"1,2");
    CHECK(item.GetLinePadding().left == 1);
    CHECK(item.GetLinePadding().top == 2);
    CHECK(item.GetLinePadding().right == 7);
    CHECK(item.GetLinePadding().bottom == 0);
    // An empty value leaves every field as it was.
    item.SetAttribute(L"linepadding", L"");
    CHECK(item.GetLinePadding().left == 1);

    item.SetAttribute(L"linecolor", L"#FF112233");
    CHECK(item.GetLineColor() == 0xFF112233);
    // The attribute is named "expland" in this form, and the uppercase "TRUE" is accepted.
    item.SetAttribute(L"expland", L"TRUE");
    CHECK(item.HasExpandArrow());
    item.SetAttribute(L"checkitem", L"true");
    CHECK(item.IsCheckItem());
    item.SetAttribute(L"icon", L"img/menu/menu_check.png");
    CHECK(item.GetIcon() == L"img/menu/menu_check.png");
    item.SetAttribute(L"height", L"24");
    CHECK(item.GetFixedHeight() == 24);

    // linetype alone gives the separator height of 6 and takes away both enabling and mouse input.
    CMenuElementUI line;
    line.SetAttribute(L"linetype", L"true");
    CHECK(line.IsLineType());
    CHECK(line.GetFixedHeight() == 6);
    CHECK_FALSE(line.IsEnabled());
    CHECK_FALSE(line.IsMouseEnabled());
    CMenuElementUI tallLine;
    // A height given before linetype survives it: 12, not 6.
    tallLine.SetAttribute(L"height", L"12");
    tallLine.SetAttribute(L"linetype", L"true");
    CHECK(tallLine.GetFixedHeight() == 12);
}

TEST_CASE("the factory and the menu window make the menu classes; the body takes only menu items")
{
    std::unique_ptr<CControlUI> menu(CControlFactory::Instance().CreateByName(L"CMenuUI"));
    // The lowercase name still finds the class, so the factory's name lookup ignores case.
    std::unique_ptr<CControlUI> item(CControlFactory::Instance().CreateByName(L"cmenuelementui"));
    REQUIRE(menu.get() != NULL);
    REQUIRE(item.get() != NULL);
    CHECK(std::wstring(menu->GetClass()) == L"MenuUI");
    CHECK(std::wstring(item->GetClass()) == L"MenuElementUI");
    CHECK(item->GetInterface(L"ListItem") != NULL);

    CMenuWnd window;
    std::unique_ptr<CControlUI> built(window.CreateControl(L"menuelement"));
    CHECK(built.get() != NULL);
    // The menu window creates only menu names. A plain control name gives null.
    CHECK(window.CreateControl(L"Label") == NULL);

    CMenuUI* body = static_cast<CMenuUI*>(menu->GetInterface(L"Menu"));
    CLabelUI label;
    // The body refuses the label everywhere: it cannot be added, inserted, found or removed.
    CHECK_FALSE(body->AddChild(&label));
    CHECK_FALSE(body->InsertChild(&label, 0));
    CHECK(body->GetChildIndex(&label) == -1);
    CHECK_FALSE(body->RemoveChild(&label));
    CHECK_FALSE(body->GetHeader()->IsVisible());

    // An item's own items start hidden when it joins a menu.
    CMenuElementUI* parent = new CMenuElementUI;
    CMenuElementUI* child = new CMenuElementUI;
    parent->AddChild(child);
    CHECK(child->IsVisible());
    // Joining the body hides the item's own children until a sub-menu shows them.
    CHECK(body->AddChild(parent));
    CHECK_FALSE(child->IsVisible());
    CHECK(body->GetChildIndex(parent) == 0);
}
