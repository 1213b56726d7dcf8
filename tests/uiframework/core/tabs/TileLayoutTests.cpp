// Tile placement: columns from the item width or "columns", tile widths, rows as tall as
// their tallest child, children centred in their tiles.
#include <doctest/doctest.h>

#include <memory>
#include <string>

#include "ControlUI.h"
#include "TileLayoutUI.h"

using namespace SkinUI;

namespace {

// An expected rectangle as plain LONGs, so cases can list it in braces. It is compared with a RECT
// edge by edge.
struct Box
{
    LONG left, top, right, bottom;
};

// A case gives the layout's attributes, its width, the children, the column count expected, and up
// to five expected rectangles. Only the first childCount of these are checked.
struct TileCase
{
    const char* name;
    const wchar_t* layoutAttributes;
    int width;
    int childCount;
    const wchar_t* childAttributes;
    int expectedColumns;
    Box expected[5];
};

// Each edge is its own CHECK, so a failure names the edge that is off.
void CheckBox(const RECT& actual, const Box& expected)
{
    CHECK(actual.left == expected.left);
    CHECK(actual.top == expected.top);
    CHECK(actual.right == expected.right);
    CHECK(actual.bottom == expected.bottom);
}

}  // namespace

TEST_CASE("tile columns and tile widths")
{
    // First case traced: 310 / 100 gives 3 columns, and 310 / 3 gives tiles 103 wide. A 50-wide
    // child sits (103 - 50) / 2 = 26 into its tile: 26..76, 129..179, 232..282. The fourth child
    // wraps to top 40.
    const TileCase cases[] = {
        {"310 wide with items 100 wide: 3 columns of tiles 103 wide, 50-wide children centred",
         L"itemsize=\"100,40\"",
         310,
         4,
         L"width=\"50\" height=\"40\"",
         3,
         {{26, 0, 76, 40}, {129, 0, 179, 40}, {232, 0, 282, 40}, {26, 40, 76, 80}}},
        {"\"columns\" 4 without an item width keeps 4 columns of 100",
         L"columns=\"4\"",
         400,
         5,
         L"width=\"20\" height=\"10\"",
         4,
         {{40, 0, 60, 10}, {140, 0, 160, 10}, {240, 0, 260, 10}, {340, 0, 360, 10}, {40, 10, 60, 20}}},
        {"an item width wider than the layout gives 1 column",
         L"itemsize=\"500,20\" columns=\"3\"",
         300,
         2,
         L"height=\"30\"",
         1,
         {{0, 0, 300, 30}, {0, 30, 300, 60}}},
        {"a child padding of 10 is taken half from each inner tile edge and added between rows",
         L"columns=\"2\" childpadding=\"10\"",
         200,
         3,
         L"height=\"20\"",
         2,
         {{0, 0, 95, 20}, {105, 0, 200, 20}, {0, 30, 95, 50}}},
        {"the inset is taken off before the columns are counted",
         L"itemsize=\"100,10\" inset=\"10,5,10,5\"",
         320,
         2,
         L"width=\"100\" height=\"10\"",
         3,
         {{10, 5, 110, 15}, {110, 5, 210, 15}}},
    };
    for (const TileCase& c : cases) {
        INFO(c.name);
        std::unique_ptr<CTileLayoutUI> tiles(new CTileLayoutUI);
        tiles->ApplyAttributeList(c.layoutAttributes);
        for (int i = 0; i < c.childCount; ++i) {
            CControlUI* child = new CControlUI;
            child->ApplyAttributeList(c.childAttributes);
            tiles->AddChild(child);
        }
        // Three hundred pixels of height is more than any case needs, so only the widths matter.
        tiles->SetPos(CUIRect(0, 0, c.width, 300), false);
        CHECK(tiles->GetColumns() == c.expectedColumns);
        for (int i = 0; i < c.childCount; ++i) {
            CAPTURE(i);
            CheckBox(tiles->GetChildAt(i)->GetPos(), c.expected[i]);
        }
    }
}

TEST_CASE("a row is as tall as its tallest child; hidden and float children take no tile")
{
    CTileLayoutUI tiles;
    tiles.SetColumns(2);
    // Heights 20 and 50 fill row one, the hidden and float children get no tile, and the fifth
    // child starts row two.
    const wchar_t* children[] = {L"height=\"20\" width=\"10\"", L"height=\"50\" width=\"10\"", L"visible=\"false\"",
                                 L"float=\"true\" pos=\"1,1,5,5\"", L"height=\"10\" width=\"10\""};
    for (const wchar_t* attributes : children) {
        CControlUI* child = new CControlUI;
        child->ApplyAttributeList(attributes);
        tiles.AddChild(child);
    }
    tiles.SetPos(CUIRect(0, 0, 100, 200), false);
    // The short child is centred in the 50-pixel row.
    CHECK(tiles.GetChildAt(0)->GetPos().top == 15);
    CHECK(tiles.GetChildAt(1)->GetPos().top == 0);
    // The last child starts the second row, below the tallest of the first.
    CHECK(tiles.GetChildAt(4)->GetPos().left == 20);
    // The second row starts at 50, the height of the first row's tallest child.
    CHECK(tiles.GetChildAt(4)->GetPos().top == 50);
}

TEST_CASE("tile attributes: columns must be positive, an item size with one number keeps the other")
{
    CTileLayoutUI tiles;
    // Zero and negative column counts both give 1, and "COLUMNS" shows the name is matched in any
    // case.
    tiles.SetAttribute(L"columns", L"0");
    CHECK(tiles.GetColumns() == 1);
    tiles.SetAttribute(L"columns", L"-3");
    CHECK(tiles.GetColumns() == 1);
    tiles.SetAttribute(L"COLUMNS", L"5");
    CHECK(tiles.GetColumns() == 5);

    tiles.SetAttribute(L"itemsize", L"80,30");
    CHECK(tiles.GetItemSize().cx == 80);
    CHECK(tiles.GetItemSize().cy == 30);
    // A single number sets only the width and keeps the height of 30. An empty value leaves the
    // width at 90.
    tiles.SetAttribute(L"itemsize", L"90");
    CHECK(tiles.GetItemSize().cx == 90);
    CHECK(tiles.GetItemSize().cy == 30);
    tiles.SetAttribute(L"itemsize", L"");
    CHECK(tiles.GetItemSize().cx == 90);

    // Interface names are matched in any case, and the container's interface is reached through
    // the tile layout too.
    CHECK(tiles.GetInterface(L"tilelayout") == &tiles);
    CHECK(tiles.GetInterface(L"IContainer") != NULL);
    CHECK(std::wstring(tiles.GetClass()) == L"TileLayoutUI");
}

TEST_CASE("rows taller than the layout scroll vertically, never sideways")
{
    CTileLayoutUI tiles;
    // A horizontal scroll bar is asked for, yet the checks below expect no horizontal range.
    tiles.ApplyAttributeList(L"columns=\"2\" vscrollbar=\"true\" hscrollbar=\"true\"");
    for (int i = 0; i < 20; ++i) {
        CControlUI* child = new CControlUI;
        child->ApplyAttributeList(L"height=\"30\"");
        tiles.AddChild(child);
    }
    tiles.SetPos(CUIRect(0, 0, 200, 100), false);
    // Ten rows of 30 in 100 pixels.
    CHECK(tiles.GetScrollRange().cy == 200);
    CHECK(tiles.GetScrollRange().cx == 0);
    // Scrolling alone does not move children; the second SetPos lays them out again at the new
    // offset.
    tiles.SetScrollPos(CUISize(0, 45));
    tiles.SetPos(tiles.GetPos(), false);
    // Child 2 opens row two at 30, and the scroll of 45 lifts it to -15.
    CHECK(tiles.GetChildAt(2)->GetPos().top == 30 - 45);
    // Scrolling changes the position, not the range.
    CHECK(tiles.GetScrollRange().cy == 200);
}
