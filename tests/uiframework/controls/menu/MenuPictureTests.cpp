#include <doctest/doctest.h>

#include "DPIScaler.h"
#include "MenuFixture.h"

// The tray menu's own pictures (check mark, sub-menu arrow) drawn at 100 to 200 %: each
// where the item's geometry puts it, at its scaled size, read back from the menu's picture.

using namespace SkinUI;
using namespace SkinTest;
using namespace MenuTest;

namespace {

// The launcher's skin folder (its "menu.xml" and pictures) as the process's skin folder.
struct LauncherMenuSkin
{
    LauncherMenuSkin()
    {
        if (CPaintManagerUI::GetModuleInstance() == NULL)
            CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(LUMORO_LAUNCHER_SKIN_DIR);
    }
    ~LauncherMenuSkin() { CPaintManagerUI::SetSkinFolder(L""); }
};

Pixels RenderMenu(OpenMenu& menu)
{
    CPaintManagerUI& manager = menu.Menu().GetPaintManager();
    manager.InvalidateWholeWindow();
    UpdateWindow(menu.Handle());
    return TestWindow::PixelsOfBitmap(manager.GetOffscreenBitmap());
}

// The smallest rectangle holding every pixel of `area` that differs between two pictures.
RECT DifferenceBounds(const Pixels& a, const Pixels& b, const RECT& area)
{
    RECT bounds = {0, 0, 0, 0};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (a.At(x, y) == b.At(x, y))
                continue;
            const RECT pixel = {x, y, x + 1, y + 1};
            UnionRect(&bounds, &bounds, &pixel);
        }
    }
    return bounds;
}

// Where a picture file has its solid pixels (alpha at least half), in its own pixels.
RECT SolidBounds(CPaintManagerUI& manager, const wchar_t* file)
{
    const ImageInfo* image = manager.GetOrLoadImage(file);
    REQUIRE(image != NULL);
    const Pixels pixels = TestWindow::PixelsOfBitmap(image->bitmap);
    RECT bounds = {0, 0, 0, 0};
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.Alpha(x, y) < 128)
                continue;
            const RECT pixel = {x, y, x + 1, y + 1};
            UnionRect(&bounds, &bounds, &pixel);
        }
    }
    return bounds;
}

// The file the menu draws for a picture at a scale: the skin's scaled copy.
std::wstring ScaledFile(const wchar_t* stem, int scale)
{
    return std::wstring(L"img/menu/") + stem + (scale == 100 ? L"" : L"@" + std::to_wstring(scale)) + L".png";
}

}  // namespace

TEST_CASE("the tray menu's check mark and sub-menu arrow sit in their places at 100, 125, 150 and 200 %")
{
    LauncherMenuSkin skin;
    for (const int dpi : {96, 120, 144, 192}) {
        CAPTURE(dpi);
        MenuOwner owner(dpi);
        const POINT point = {100, 100};
        OpenMenu menu(owner, point);
        REQUIRE(menu.IsOpen());
        CPaintManagerUI& manager = menu.Menu().GetPaintManager();
        const int scale = manager.GetScale();
        REQUIRE(scale == dpi * 100 / 96);
        const CDPIScaler& scaler = *manager.GetDPIScaler();

        // The check mark of "开机启动" (checked by the markup): the picture drawn, less the
        // same item unchecked.
        CMenuElementUI* autorun = menu.Item(L"autorun");
        REQUIRE(autorun != NULL);
        REQUIRE(autorun->IsChecked());
        const Pixels checked = RenderMenu(menu);
        autorun->SetChecked(false);
        const Pixels unchecked = RenderMenu(menu);
        const RECT item = autorun->GetPos();
        const RECT check = DifferenceBounds(checked, unchecked, item);
        REQUIRE_FALSE(IsRectEmpty(&check));
        // Centred in the text padding (30 skin units) and the item's height, at its scaled
        // size. Places reach the drawing in whole skin units, so when scaled a place may
        // round to the next pixel (at 200 % only even ones are there to take).
        const int slack = scale == 100 ? 0 : 1;
        const int size = scaler.Scale(9);
        const int left = item.left + (scaler.Scale(30) - size) / 2;
        const int top = item.top + (item.bottom - item.top - size) / 2;
        const RECT place = {left, top, left + size, top + size};
        CHECK(check.left >= place.left - slack);
        CHECK(check.top >= place.top - slack);
        CHECK(check.right <= place.right + slack);
        CHECK(check.bottom <= place.bottom + slack);
        // Drawn whole, one to one: every solid pixel of the scaled picture is there.
        RECT solid = SolidBounds(manager, ScaledFile(L"menu_check", scale).c_str());
        OffsetRect(&solid, place.left, place.top);
        CHECK(check.left <= solid.left + slack);
        CHECK(check.top <= solid.top + slack);
        CHECK(check.right >= solid.right - slack);
        CHECK(check.bottom >= solid.bottom - slack);
        CHECK(check.right - check.left >= solid.right - solid.left);
        CHECK(check.bottom - check.top >= solid.bottom - solid.top);

        // The arrow of "皮肤": inside the item, its right edge a third of 20 skin units from
        // the item's right edge, centred in the height.
        CMenuElementUI* skinItem = menu.Item(L"switch_skin");
        REQUIRE(skinItem != NULL);
        const Pixels withArrow = RenderMenu(menu);
        skinItem->SetAttribute(L"expland", L"false");
        const Pixels withoutArrow = RenderMenu(menu);
        const RECT row = skinItem->GetPos();
        const RECT arrow = DifferenceBounds(withArrow, withoutArrow, row);
        REQUIRE_FALSE(IsRectEmpty(&arrow));
        const int width = scaler.Scale(6);
        const int height = scaler.Scale(10);
        const int right = row.right - scaler.Scale(20) / 3;
        const int arrowTop = row.top + (row.bottom - row.top - height) / 2;
        CHECK(arrow.right <= right + slack);
        CHECK(arrow.left >= right - width - slack);
        CHECK(arrow.top >= arrowTop - slack);
        CHECK(arrow.bottom <= arrowTop + height + slack);
        RECT solidArrow = SolidBounds(manager, ScaledFile(L"menu_expand", scale).c_str());
        CHECK(arrow.right - arrow.left >= solidArrow.right - solidArrow.left);
        CHECK(arrow.bottom - arrow.top >= solidArrow.bottom - solidArrow.top);
    }
}
