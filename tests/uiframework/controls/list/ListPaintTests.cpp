/*
 * Paints lists into a test window, captures the pixels and checks what each row shows. It covers
 * the background for each state, alternate rows, row lines, label text colour and where column
 * text is drawn. Rows are told apart by the colour sampled at their centre. Text is told apart by
 * counting pixels of a hue over a row's rectangle, since smoothing blends the text into the
 * background.
 */
#include <doctest/doctest.h>

#include "ListLabelElementUI.h"
#include "ListTestTree.h"
#include "ListTextElementUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

namespace {

// These are the expected RGB values with alpha dropped, matching the colours in kColours. For
// example, itembkcolor "#FF0000FF" reads back as 0x0000FF.
const DWORD kNormal = 0x0000FF;
const DWORD kSelected = 0xFF0000;
const DWORD kHot = 0x00FF00;
const DWORD kDisabled = 0x808080;
const DWORD kWhite = 0xFFFFFF;

const wchar_t kColours[] = L"itembkcolor=\"#FF0000FF\" itemselectedbkcolor=\"#FFFF0000\" "
                           L"itemhotbkcolor=\"#FF00FF00\" itemdisabledbkcolor=\"#FF808080\"";

// Text is smoothed: its pixels are the text colour blended with the background, so text
// of a colour is told by the hue of its pixels.
int CountReddish(const Pixels& pixels, const RECT& rect)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const DWORD c = pixels.Rgb(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // A pixel counts when red is above 0xC0 and green equals blue below 0xA0. Red text
            // blended on white, such as 0xFF8080, counts. White 0xFFFFFF fails on green, and black
            // fails on red.
            count += r > 0xC0 && g == b && g < 0xA0 ? 1 : 0;
        }
    }
    return count;
}

int CountDark(const Pixels& pixels, const RECT& rect)
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const DWORD c = pixels.Rgb(x, y);
            // A pixel counts only when all three channels are below 0x60, so the core pixels of
            // black text count and pure red 0xFF0000 does not.
            count += ((c >> 16) & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60 ? 1 : 0;
        }
    }
    return count;
}

DWORD RowColour(const Pixels& pixels, CListUI* list, int row)
{
    // RowPoint reads the row's current position, so the sample follows any scrolling.
    const POINT p = RowPoint(list, row);
    return pixels.Rgb(p.x, p.y);
}

}  // namespace

TEST_CASE("rows paint in the colour of their state: selected over hot, disabled over both")
{
    TestWindow window;
    CListUI* list = MakeList(6, kColours);
    window.Attach(list);
    // Where the real pointer rests decides which row the queued moves hover: keep it off
    // the window until the test puts it over a row.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);

    // The list is single-select, so SelectItem(4) moves the selection off row 1. Only row 4
    // carries the selected state when it is then disabled.
    list->SelectItem(1);
    list->GetChildAt(3)->SetEnabled(false);
    list->SelectItem(4);  // selected, then disabled
    list->GetChildAt(4)->SetEnabled(false);
    const POINT hot = RowPoint(list, 2);
    // Hovering row 2 makes it the hot row for the paint that follows.
    window.MouseMove(hot.x, hot.y);
    window.Paint();
    Pixels pixels = window.Capture();
    CHECK(RowColour(pixels, list, 0) == kNormal);
    CHECK(RowColour(pixels, list, 2) == kHot);
    CHECK(RowColour(pixels, list, 3) == kDisabled);
    CHECK(RowColour(pixels, list, 4) == kDisabled);

    // Select row 1 again by a press while the pointer is over it: hot and selected.
    const POINT row1 = RowPoint(list, 1);
    POINT row1OnScreen = row1;
    ClientToScreen(window.Handle(), &row1OnScreen);
    // Both the real cursor and the queued move are put on row 1, so the hover lands there.
    SetCursorPos(row1OnScreen.x, row1OnScreen.y);
    window.MouseMove(row1.x, row1.y);
    window.LeftDown(row1.x, row1.y);
    window.LeftUp(row1.x, row1.y);
    window.Paint();
    pixels = window.Capture();
    CHECK(RowColour(pixels, list, 1) == kSelected);
    CHECK(RowColour(pixels, list, 2) == kNormal);  // no longer hot

    // Moving the selection repaints both rows.
    list->SetFocus();
    window.Press(VK_DOWN);
    window.Paint();
    pixels = window.Capture();
    CHECK(list->GetCurSel() == 2);
    CHECK(RowColour(pixels, list, 1) == kHot);  // the pointer is still over it
    CHECK(RowColour(pixels, list, 2) == kSelected);
}

TEST_CASE("with itemaltbk odd rows take neither the background colour nor their own image")
{
    TestWindow window;
    // With itemaltbk, rows 1 and 3 show the white background given to RenderTree, while rows 0 and
    // 2 keep the item colour.
    CListUI* list = MakeList(4, L"itembkcolor=\"#FF0000FF\" itemaltbk=\"true\"");
    window.Attach(list);
    const Pixels pixels = window.RenderTree(0xFFFFFFFF);
    CHECK(RowColour(pixels, list, 0) == kNormal);
    CHECK(RowColour(pixels, list, 1) == kWhite);
    CHECK(RowColour(pixels, list, 2) == kNormal);
    CHECK(RowColour(pixels, list, 3) == kWhite);
}

TEST_CASE("row lines are drawn at the bottom of every row in the line colour")
{
    TestWindow window;
    CListUI* list = MakeList(3, L"itemlinecolor=\"#FF00FFFF\" itemshowrowline=\"true\"");
    window.Attach(list);
    const Pixels pixels = window.RenderTree(0xFFFFFFFF);
    const RECT row = list->GetChildAt(1)->GetPos();
    // The line sits in the last pixel row inside the row, bottom - 1. The pixel above it is still
    // white, so the line is one pixel thick. The point x = 50 lies inside the row.
    CHECK(pixels.Rgb(50, row.bottom - 1) == 0x00FFFF);
    CHECK(pixels.Rgb(50, row.bottom - 2) == kWhite);
}

TEST_CASE("label rows write their text in the colour of their state")
{
    TestWindow window;
    // Selected and hot backgrounds are both white, so only the text colour differs between rows:
    // black when normal, red when selected.
    CListUI* list = Make(new CListUI, L"header=\"hidden\" itemtextcolor=\"#FF000000\" "
                                      L"itemselectedtextcolor=\"#FFFF0000\" itemselectedbkcolor=\"#FFFFFFFF\" "
                                      L"itemhotbkcolor=\"#FFFFFFFF\"");
    for (int i = 0; i < 3; ++i) {
        // Wide glyphs give enough text pixels to clear the "> 10" thresholds below.
        CListLabelElementUI* row = Make(new CListLabelElementUI, L"text=\"WWWWWW\" height=\"20\"");
        list->AddChild(row);
    }
    window.Attach(list);
    list->SelectItem(1);
    window.Paint();
    const Pixels pixels = window.Capture();
    const RECT row0 = list->GetChildAt(0)->GetPos();
    const RECT row1 = list->GetChildAt(1)->GetPos();
    // Selected row 1 must show red text and no black; row 0 must show the reverse.
    CHECK(CountReddish(pixels, row1) > 10);
    CHECK(CountDark(pixels, row1) == 0);
    CHECK(CountDark(pixels, row0) > 10);
    CHECK(CountReddish(pixels, row0) == 0);
}

TEST_CASE("text rows draw each column's text inside its column")
{
    TestWindow::Options options;
    options.width = 300;
    TestWindow window(options);
    CListUI* list = Make(new CListUI, L"itemtextcolor=\"#FF000000\"");
    // The header gets a height so that its two 100-wide items set the column edges at x = 100 and
    // 200 in the 300-wide window.
    list->GetHeader()->SetFixedHeight(20);
    list->AddChild(Make(new CListHeaderItemUI, L"width=\"100\""));
    list->AddChild(Make(new CListHeaderItemUI, L"width=\"100\""));
    CListTextElementUI* row = Make(new CListTextElementUI, L"height=\"20\"");
    // Only column 1 gets text, so any dark pixel between x = 0 and 100 would mean the text was
    // drawn outside its column.
    row->SetColumnText(1, L"WWWWWWWWWW");
    list->AddChild(row);
    window.Attach(list);
    const Pixels pixels = window.RenderTree(0xFFFFFFFF);
    const RECT rc = row->GetPos();
    CHECK(CountDark(pixels, CUIRect(0, rc.top, 100, rc.bottom)) == 0);
    CHECK(CountDark(pixels, CUIRect(100, rc.top, 200, rc.bottom)) > 10);
}
