/*
 * Scrolls lists of rows whose nested child blocks carry a colour unique to each row. It checks
 * that painting, position reads and hit tests put those children where their rows now are, even
 * when the rows were never painted after the scroll. It also checks that fixedscrollbar keeps row
 * widths steady whether or not the vertical bar is shown.
 */
#include <doctest/doctest.h>

#include "ListTestTree.h"
#include "ScrollBarUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

namespace {

// A row whose child is a layout holding a coloured block over its left half: the colour
// tells rows apart on screen, the nesting is the launcher's.
CListContainerElementUI* MakeColouredRow(DWORD colour)
{
    CListContainerElementUI* row = new CListContainerElementUI;
    row->SetFixedHeight(kRowHeight);
    CHorizontalLayoutUI* inner = new CHorizontalLayoutUI;
    CControlUI* block = new CControlUI;
    block->SetFixedWidth(100);
    block->SetBkColor(colour);
    inner->AddChild(block);
    row->AddChild(inner);
    return row;
}

DWORD ColourOf(int index)
{
    // For example, index 3 gives red 120 (0x78), green 270 % 256 = 14 (0x0E) and blue 0x20, so
    // 0xFF780E20.
    return 0xFF000000 | (DWORD)((index * 40) % 256) << 16 | (DWORD)((index * 90) % 256) << 8 | 0x20;
}

CControlUI* BlockOf(CListUI* list, int row)
{
    // Walks from the row to its inner layout to the block, going through
    // GetInterface(L"Container") at each level.
    CContainerUI* rowContainer = static_cast<CContainerUI*>(list->GetChildAt(row)->GetInterface(L"Container"));
    CContainerUI* inner = static_cast<CContainerUI*>(rowContainer->GetChildAt(0)->GetInterface(L"Container"));
    return inner->GetChildAt(0);
}

}  // namespace

TEST_CASE("scrolled rows paint their nested children at the rows' new places")
{
    TestWindow window;
    CListUI* list = Make(new CListUI, L"header=\"hidden\" vscrollbar=\"true\"");
    for (int i = 0; i < 40; ++i)
        list->AddChild(MakeColouredRow(ColourOf(i)));
    window.Attach(list);

    // The position builds up to 150, 300, 337, 137 and 537, all within the 650 range of 40 rows of
    // 20 in a 150-high window. The value 37 leaves rows cut at the top.
    const int steps[] = {150, 150, 37, -200, 400};
    for (int step : steps) {
        CAPTURE(step);
        list->SetScrollPos(CUISize(0, list->GetScrollPos().cy + step));
        window.Paint();
        const Pixels pixels = window.Capture();
        const int top = list->GetScrollPos().cy;
        // One sample is taken per 20-pixel band, at y = 5, 25 and so on up to 145. The row under y
        // is (y + top) / 20; for top 337 and y = 5 that is 342 / 20 = 17. The block covers x below
        // 100, and the alpha is masked off because Rgb gives 24 bits.
        for (int y = 5; y < 150; y += kRowHeight) {
            const int row = (y + top) / kRowHeight;
            CAPTURE(row);
            CHECK(pixels.Rgb(50, y) == (ColourOf(row) & 0xFFFFFF));
        }
    }
}

TEST_CASE("a scrolled row's children are where the row is when asked for, hit or laid out again")
{
    TestWindow window;
    CListUI* list = Make(new CListUI, L"header=\"hidden\" vscrollbar=\"true\"");
    for (int i = 0; i < 30; ++i)
        list->AddChild(MakeColouredRow(ColourOf(i)));
    window.Attach(list);
    // The list is scrolled to 300 without a paint.
    list->SetScrollPos(CUISize(0, 300));

    // Far out of view, never painted: still placed right when read.
    CHECK(BlockOf(list, 2)->GetPos().top == list->GetChildAt(2)->GetPos().top);
    // The block's top is 2 × 20 − 300 = −260.
    CHECK(BlockOf(list, 2)->GetPos().top == 2 * kRowHeight - 300);
    // The point y = 5 falls in row (5 + 300) / 20 = 15, so the hit test finds that row's nested
    // block.
    CHECK(window.Manager().FindControlAtPoint(CUIPoint(50, 5)) == BlockOf(list, 15));

    // A row resized after waiting is laid out from scratch.
    list->SetScrollPos(CUISize(0, 200));
    // Row 20 grows to 30 after the scroll changes and before any paint. Its block must then span
    // the new height, and row 21 must start where row 20 now ends.
    list->GetChildAt(20)->SetFixedHeight(30);
    window.Paint();
    CHECK(BlockOf(list, 20)->GetPos().top == list->GetChildAt(20)->GetPos().top);
    CHECK(BlockOf(list, 20)->GetPos().bottom == list->GetChildAt(20)->GetPos().bottom);
    CHECK(BlockOf(list, 21)->GetPos().top == list->GetChildAt(20)->GetPos().bottom);
}

TEST_CASE("with fixedscrollbar rows keep one width whether or not the bar shows")
{
    for (const bool fixed : {true, false}) {
        CAPTURE(fixed);
        TestWindow window;  // 150 high: 7.5 rows
        // Two rows take 40 pixels of the 150, so the bar stays hidden. With fixedscrollbar the
        // rows still leave room for the bar; without it they take the full 200.
        CListUI* list = MakeList(2, fixed ? L"fixedscrollbar=\"true\"" : L"");
        window.Attach(list);
        REQUIRE(list->GetVScrollBar() != NULL);
        const int barWidth = list->GetVScrollBar()->GetFixedWidth();
        REQUIRE(barWidth > 0);
        CHECK_FALSE(list->GetVScrollBar()->IsVisible());
        const LONG shortWidth = list->GetChildAt(0)->GetWidth();
        CHECK(shortWidth == (fixed ? 200 - barWidth : 200));
        // Adding twenty rows makes 22 rows of 20, or 440 pixels, so the bar appears and both
        // settings end up at 200 − barWidth.
        for (int i = 0; i < 20; ++i)
            list->AddChild(MakeRow());
        window.Paint();
        CHECK(list->GetVScrollBar()->IsVisible());
        CHECK(list->GetChildAt(0)->GetWidth() == 200 - barWidth);
    }
}
