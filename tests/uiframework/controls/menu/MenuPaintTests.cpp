/*
 * Paints the tray menu with "capture" hovered and samples the paint manager's offscreen bitmap.
 * The hovered row shows the markup's itemselectedbkcolor and an unhovered row does not. The
 * separator row carries a line at its vertical middle that begins only after its left padding.
 */
#include <doctest/doctest.h>

#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

TEST_CASE("the hovered item is painted in the selected colours; the separator is a line across its middle")
{
    MenuSkin skin;
    MenuOwner owner;
    const POINT point = {200, 150};
    OpenMenu menu(owner, point);
    CMenuElementUI* capture = menu.Item(L"capture");
    MoveOnto(capture);
    menu.Settle();
    // Invalidating the whole window makes UpdateWindow repaint every row into the offscreen
    // bitmap, not just the hovered one.
    menu.Menu().GetPaintManager().InvalidateWholeWindow();
    UpdateWindow(menu.Handle());
    REQUIRE(menu.Menu().GetPaintManager().GetOffscreenBitmap() != NULL);
    const Pixels pixels = TestWindow::PixelsOfBitmap(menu.Menu().GetPaintManager().GetOffscreenBitmap());

    const RECT& hot = capture->GetPos();
    CHECK(pixels.Rgb(hot.left + 5, hot.top + 3) == 0x338ACA);
    const RECT& plain = menu.Item(L"shutdown")->GetPos();
    CHECK(pixels.Rgb(plain.left + 5, plain.top + 3) != 0x338ACA);

    const RECT& line = menu.Item(L"line")->GetPos();
    // For example, a row from 120 to 126 gives middle 123.
    const int middle = line.top + (line.bottom - line.top) / 2;
    CHECK(pixels.Rgb(line.left + 40, middle) == 0xBCBFC4);
    // The line keeps its padding of 29 on the left.
    CHECK(pixels.Rgb(line.left + 20, middle) != 0xBCBFC4);
}
