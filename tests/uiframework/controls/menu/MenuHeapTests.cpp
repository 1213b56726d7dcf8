// Memory kept by opening and closing the tray-shaped menu over and over, measured over
// every process heap after a warm-up.
#include <doctest/doctest.h>

#include "MenuFixture.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

namespace {

void OpenAndCloseMenu(MenuOwner& owner)
{
    const POINT point = {200, 150};
    OpenMenu menu(owner, point);
    REQUIRE(menu.shown);
    menu.Menu().CloseMenu();
    menu.Settle();
    REQUIRE_FALSE(menu.IsOpen());
}

}  // namespace

TEST_CASE("opening and closing the menu keeps no memory")
{
    MenuSkin skin;
    MenuOwner owner;
    for (int i = 0; i < 20; ++i)
        OpenAndCloseMenu(owner);
    const long long before = HeapBytesInUse();
    for (int i = 0; i < 100; ++i)
        OpenAndCloseMenu(owner);
    // A few allocator blocks may come and go; a block kept per menu would be tens of
    // thousands of bytes.
    CHECK(HeapBytesInUse() - before < 2048);
}
