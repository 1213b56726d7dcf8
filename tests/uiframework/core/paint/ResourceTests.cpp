/*
 * Checks the paint manager's resource tables: fonts by id with replacement, default fallback and
 * shared entries, DPI scaling of font sizes, shared versus own text colours and styles, failure
 * paths for images and font files, and the window rectangle on a DPI change. FontHeight and
 * FontWeight read the LOGFONT back from GDI, so the checks see what was really created. Shared
 * resources outlast a single TestWindow, so tests that change them set them back.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

#include <string>

using namespace SkinUI;
using namespace SkinTest;

namespace {

LONG FontHeight(HFONT font)
{
    LOGFONTW logFont = {};
    GetObjectW(font, sizeof(logFont), &logFont);
    return logFont.lfHeight;
}

LONG FontWeight(HFONT font)
{
    LOGFONTW logFont = {};
    GetObjectW(font, sizeof(logFont), &logFont);
    return logFont.lfWeight;
}

}  // namespace

TEST_CASE("fonts by id: replacement, lookups and the default")
{
    TestWindow window;
    CPaintManagerUI& manager = window.Manager();
    HFONT first = manager.AddFont(1, L"Tahoma", 12, false, false, false);
    REQUIRE(first != NULL);
    // Adding to id 1 again replaces the entry; GetObjectType returning 0 shows the old HFONT no
    // longer exists.
    HFONT second = manager.AddFont(1, L"Tahoma", 14, true, false, false);
    REQUIRE(second != NULL);
    // The first font of the id was deleted when it was replaced.
    CHECK(GetObjectType(first) == 0);
    CHECK(manager.GetFontHandleById(1) == second);
    CHECK(manager.GetFontInfoById(1)->size == 14);
    CHECK(manager.GetFontInfoById(1)->bold);
    CHECK(manager.GetFontInfoById(1)->metrics.tmHeight > 0);
    CHECK(FontWeight(second) == FW_BOLD);

    // A negative id and an unknown id both fall back to the default font info.
    CHECK(manager.GetFontInfoById(-1) == manager.GetDefaultFontInfo());
    CHECK(manager.GetFontInfoById(77) == manager.GetDefaultFontInfo());
    CHECK(manager.FindFontHandle(L"Tahoma", 14, true, false, false) == second);
    // The face-name lookup is case-sensitive: lower-case "tahoma" finds nothing.
    CHECK(manager.FindFontHandle(L"tahoma", 14, true, false, false) == NULL);
    CHECK(manager.GetFontInfoByHandle(second)->size == 14);

    // A 40-character face is cut to 31 characters, which fits LOGFONT's 32-character face buffer
    // with its terminator.
    const std::wstring longFace(40, L'F');
    manager.AddFont(2, longFace.c_str(), 12, false, false, false);
    CHECK(manager.GetFontInfoById(2)->faceName == longFace.substr(0, 31).c_str());
}

TEST_CASE("shared fonts are seen by every window; own ones only by their window")
{
    TestWindow one;
    TestWindow two;
    // The trailing true makes font 90 shared, so the second window sees it; font 91 belongs to
    // window one only.
    HFONT shared = one.Manager().AddFont(90, L"Tahoma", 11, false, false, false, true);
    one.Manager().AddFont(91, L"Tahoma", 13, false, false, false);
    CHECK(two.Manager().GetFontHandleById(90) == shared);
    CHECK(two.Manager().GetFontInfoById(91) == two.Manager().GetDefaultFontInfo());
    // DropAllFonts(true) removes the shared fonts, after which other windows fall back to the
    // default.
    one.Manager().DropAllFonts(true);
    CHECK(two.Manager().GetFontInfoById(90) == two.Manager().GetDefaultFontInfo());
}

TEST_CASE("a default font's size is scaled once, and bold is the stock weight plus 700 up to 1000")
{
    TestWindow window;
    CPaintManagerUI& manager = window.Manager();
    LOGFONTW stock = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(stock), &stock);
    // Bold adds 700 to the stock weight and caps it at 1000; for example 400 + 700 = 1100 becomes
    // 1000.
    const LONG boldWeight = stock.lfWeight + 700 < 1000 ? stock.lfWeight + 700 : 1000;
    REQUIRE(stock.lfWeight >= FW_NORMAL);  // so the clamp is what this test sees
    // At 144 DPI (150 %), size 12 becomes a height of -(12 * 144 / 96) = -18; the negative value
    // asks GDI for a character height.
    manager.GetDPIScaler()->SetDPI(144);
    manager.ReplaceDefaultFont(L"Tahoma", 12, false, false, false);
    CHECK(FontHeight(manager.GetDefaultFontInfo()->font) == -18);
    CHECK(manager.GetDefaultFontInfo()->size == 12);
    manager.ReplaceDefaultFont(L"Tahoma", 12, true, false, false);
    CHECK(FontWeight(manager.GetDefaultFontInfo()->font) == boldWeight);

    // A DPI change makes every font again from its skin size.
    manager.AddFont(3, L"Tahoma", 10, true, false, false);
    // At 192 DPI (200 %), font 3 of size 10 becomes -20 and the default of size 12 becomes -24,
    // each worked out from its skin size.
    manager.ApplyDpi(192);
    CHECK(FontHeight(manager.GetFontHandleById(3)) == -20);
    CHECK(FontWeight(manager.GetFontHandleById(3)) == boldWeight);
    CHECK(FontHeight(manager.GetDefaultFontInfo()->font) == -24);
    // The process-wide fonts were made again too: back to 100 % for the other tests.
    manager.ApplyDpi(96);
}

TEST_CASE("shared colours change a window's own colour only while it still follows them")
{
    TestWindow one;
    TestWindow two;
    // The original colour is kept so that the shared value can be restored at the end.
    const DWORD original = one.Manager().GetDefaultTextColor();
    two.Manager().SetDefaultTextColor(0xFF112233);
    // true also sets the shared colour; window two set its own colour and keeps it, while window
    // three, made afterwards, picks up the shared one.
    one.Manager().SetDefaultTextColor(0xFF445566, true);
    CHECK(one.Manager().GetDefaultTextColor() == 0xFF445566);
    // The other window had its own colour: it keeps it.
    CHECK(two.Manager().GetDefaultTextColor() == 0xFF112233);
    {
        TestWindow three;
        CHECK(three.Manager().GetDefaultTextColor() == 0xFF445566);
    }
    one.Manager().SetDefaultTextColor(original, true);
    // After the round trip the selection and disabled colours must still hold these values.
    CHECK(one.Manager().GetSelectedBackColor() == 0xFFBAE4FF);
    CHECK(one.Manager().GetDisabledTextColor() == 0xFFA7A6AA);
}

TEST_CASE("styles and default lists: own first, then shared")
{
    TestWindow one;
    TestWindow two;
    // true adds a shared style that any window finds; the second style belongs to window one only.
    one.Manager().AddStyle(L"sharedStyle", L"width=\"1\"", true);
    one.Manager().AddStyle(L"ownStyle", L"width=\"2\"");
    CHECK(std::wstring(two.Manager().GetStyle(L"sharedStyle")) == L"width=\"1\"");
    CHECK(two.Manager().GetStyle(L"ownStyle") == NULL);
    // Window two's own style of the same name shadows the shared one.
    two.Manager().AddStyle(L"sharedStyle", L"width=\"3\"");
    CHECK(std::wstring(two.Manager().GetStyle(L"sharedStyle")) == L"width=\"3\"");
    // Dropping the shared styles leaves window one's own style in place.
    one.Manager().DropAllStyles(true);
    CHECK(one.Manager().GetStyle(L"sharedStyle") == NULL);
    CHECK(one.Manager().GetStyle(L"ownStyle") != NULL);
}

TEST_CASE("images that cannot be loaded are not kept")
{
    TestWindow window;
    // An empty name, a missing file and an unresolvable resource all return NULL, and nothing is
    // kept, so FindImage and DropImage find nothing afterwards.
    CHECK(window.Manager().AddImage(L"") == NULL);
    CHECK(window.Manager().AddImage(L"no-such-file.png") == NULL);
    CHECK(window.Manager().AddImage(L"abc", L"PNG") == NULL);
    CHECK(window.Manager().GetOrLoadImage(L"no-such-file.png") == NULL);
    CHECK(window.Manager().FindImage(L"no-such-file.png") == NULL);
    CHECK_FALSE(window.Manager().DropImage(L"no-such-file.png"));
    CHECK(window.Manager().GetImageDrawInfo(L"", L"") == NULL);
    // A draw-info description is returned even for a file these checks never load, and asking
    // again with the same string gives back the same pointer.
    const ImageDrawInfo* info = window.Manager().GetImageDrawInfo(L"file='a.png' dest='0,0,16,16'");
    REQUIRE(info != NULL);
    CHECK(info == window.Manager().GetImageDrawInfo(L"file='a.png' dest='0,0,16,16'"));
    CHECK_FALSE(window.Manager().AddFontFile(L"no-such-font.ttf"));
}

TEST_CASE("a DPI change takes the suggested rectangle, or scales the size from the corner")
{
    TestWindow window;
    CPaintManagerUI& manager = window.Manager();
    RECT before;
    GetWindowRect(window.Handle(), &before);
    // Without a suggested rectangle the window keeps its left edge, and its width grows by 144 /
    // 96 = 150 %.
    manager.ApplyDpi(144);
    RECT after;
    GetWindowRect(window.Handle(), &after);
    CHECK(after.left == before.left);
    CHECK(after.right - after.left == (before.right - before.left) * 150 / 100);

    const RECT suggested = {100, 110, 400, 330};
    // With a suggested rectangle the window takes it: left 100 and bottom 330.
    manager.ApplyDpi(96, &suggested);
    GetWindowRect(window.Handle(), &after);
    CHECK(after.left == 100);
    CHECK(after.bottom == 330);
    MSG message;
    // The DPI change must also have queued WM_USER + 200 for the window; PM_REMOVE takes that
    // message off the queue.
    CHECK(PeekMessageW(&message, window.Handle(), WM_USER + 200, WM_USER + 200, PM_REMOVE));
}
