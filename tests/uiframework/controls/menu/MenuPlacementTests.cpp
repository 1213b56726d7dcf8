/*
 * Checks where menu windows land. The static ShiftIntoWorkArea is tested against fixed rectangles.
 * Real menus are then opened near the bottom edge and a corner of the monitor holding (300,300),
 * at two DPIs. Expected heights are built from per-DPI item, separator and inset sizes and
 * compared with window rectangles. Sub-menus are opened by hovering the expandable item and
 * settling.
 */
#include <doctest/doctest.h>

#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

TEST_CASE("a rectangle is moved into the work area, never resized")
{
    const RECT work = {0, 0, 1000, 700};
    struct Case
    {
        RECT rect;
        RECT expected;
    };
    // Width and height are always kept. For example, 600..829 is 229 tall and ends 129 past 700,
    // so it moves up to 471..700. A rectangle taller than the area has its top pinned to the
    // area's top and overflows at the bottom.
    const Case cases[] = {
        {{100, 100, 250, 300}, {100, 100, 250, 300}},    // inside: unchanged
        {{100, 600, 250, 829}, {100, 471, 250, 700}},    // below the bottom edge
        {{900, 100, 1050, 300}, {850, 100, 1000, 300}},  // beyond the right edge
        {{-40, -10, 110, 190}, {0, 0, 150, 200}},        // before the left and top edges
        {{100, 100, 250, 900}, {100, 0, 250, 800}},      // taller than the area: top edge kept
    };
    for (const Case& c : cases) {
        const RECT placed = CMenuWnd::ShiftIntoWorkArea(c.rect, work);
        CHECK(placed.left == c.expected.left);
        CHECK(placed.top == c.expected.top);
        CHECK(placed.right == c.expected.right);
        CHECK(placed.bottom == c.expected.bottom);
    }
}

TEST_CASE("the tray menu opened 150 pixels above a cursor at the bottom edge stays whole on screen at 100 and 150 %")
{
    struct Case
    {
        int dpi;
        int itemHeight;
        int separatorHeight;
        int inset;
    };
    // Sizes scale by 1.5 from 96 to 144 DPI: 30, 6 and 2 become 45, 9 and 3.
    const Case cases[] = {{96, 30, 6, 2}, {144, 45, 9, 3}};
    for (const Case& c : cases) {
        CAPTURE(c.dpi);
        MenuSkin skin;
        MenuOwner owner(c.dpi);
        const POINT probe = {300, 300};
        const RECT work = WorkAreaAt(probe);
        // The cursor is 5 pixels above the bottom, and the menu is asked for 150 above it. That is
        // less room than the menu needs (190 at 96 DPI), so it must be shifted up.
        const POINT cursor = {work.left + 300, work.bottom - 5};
        const POINT point = {cursor.x, cursor.y - 150};
        OpenMenu menu(owner, point);
        REQUIRE(menu.IsOpen());
        CHECK(menu.Menu().GetPaintManager().GetScale() == c.dpi * 100 / 96);

        const RECT rect = WindowRect(menu.Handle());
        CHECK(Inside(rect, work));
        // Moved up until flush with the bottom edge, with the left kept at the requested x.
        CHECK(rect.bottom == work.bottom);
        CHECK(rect.left == point.x);
        // Shifted, never shrunk: every item keeps its height and the last one shows whole.
        const int height = 6 * c.itemHeight + c.separatorHeight + 2 * c.inset;
        CHECK(rect.bottom - rect.top == height);
        CMenuElementUI* exit = menu.Item(L"exit");
        CHECK(exit->GetHeight() == c.itemHeight);
        // GetPos is in client coordinates, so it is compared with the window height.
        CHECK(exit->GetPos().bottom <= rect.bottom - rect.top);

        // Its sub-menu, opening near the bottom, turns upward and stays inside too.
        CMenuElementUI* skinItem = menu.Item(L"switch_skin");
        MoveOnto(skinItem);
        menu.Settle();
        REQUIRE(skinItem->GetSubMenuWnd() != NULL);
        const RECT subRect = WindowRect(skinItem->GetSubMenuWnd()->GetHWND());
        CHECK(Inside(subRect, work));
        // Two sub-items plus both insets: 2×30 + 2×2 = 64 at 96 DPI.
        CHECK(subRect.bottom - subRect.top == 2 * c.itemHeight + 2 * c.inset);

        // Every item lies inside its window's inset, across as well as down.
        struct Shown
        {
            const wchar_t* name;
            HWND window;
        };
        const HWND sub = skinItem->GetSubMenuWnd()->GetHWND();
        const Shown shown[] = {{L"autorun", menu.Handle()},
                               {L"capture", menu.Handle()},
                               {L"exit", menu.Handle()},
                               {L"skin1", sub},
                               {L"skin2", sub}};
        for (const Shown& item : shown) {
            CAPTURE(std::wstring(item.name));
            const RECT window = WindowRect(item.window);
            // Looks in the sub-menu's manager first; names not found there are top-menu items.
            CControlUI* control = skinItem->GetSubMenuWnd()->GetPaintManager().FindControlByName(item.name);
            if (control == NULL)
                control = menu.Item(item.name);
            REQUIRE(control != NULL);
            const RECT& pos = control->GetPos();
            // Each item is exactly one inset in from both client edges, so it spans the window's
            // width.
            CHECK(pos.left == c.inset);
            CHECK(pos.right == window.right - window.left - c.inset);
        }
    }
}

TEST_CASE("alignment flags put the point at the menu's right and bottom edges; a menu at a corner is pulled in")
{
    MenuSkin skin;
    MenuOwner owner;
    const POINT probe = {300, 300};
    const RECT work = WorkAreaAt(probe);
    // 600 right and 400 down from the work area's corner, leaving room for a menu aligned by its
    // right and bottom edges.
    const POINT point = {work.left + 600, work.top + 400};
    {
        OpenMenu menu(owner, point, CMenuWnd::kAlignRight | CMenuWnd::kAlignBottom);
        const RECT rect = WindowRect(menu.Handle());
        CHECK(rect.right == point.x);
        CHECK(rect.bottom == point.y);
    }
    {
        // Three pixels from the bottom-right corner, so a left/top-aligned menu overflows both
        // ways and must be pulled in to touch both edges.
        const POINT corner = {work.right - 3, work.bottom - 3};
        OpenMenu menu(owner, corner);
        const RECT rect = WindowRect(menu.Handle());
        CHECK(Inside(rect, work));
        CHECK(rect.right == work.right);
        CHECK(rect.bottom == work.bottom);

        // With no room on the right the sub-menu opens to the left of its menu.
        CMenuElementUI* skinItem = menu.Item(L"switch_skin");
        MoveOnto(skinItem);
        menu.Settle();
        REQUIRE(skinItem->GetSubMenuWnd() != NULL);
        const RECT subRect = WindowRect(skinItem->GetSubMenuWnd()->GetHWND());
        // The sub-menu's right edge meets the menu's left edge exactly.
        CHECK(subRect.right == rect.left);
        CHECK(Inside(subRect, work));
    }
}
