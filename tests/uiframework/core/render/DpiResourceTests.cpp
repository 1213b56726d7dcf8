// What a DPI change makes again for one window: its images, each as it was declared (from
// its resource type and module, with its colour key), and its view of the shared fonts,
// which other windows at other scales share too.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "ContainerUI.h"
#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "TestWindow.h"

using namespace SkinUI;

TEST_CASE("a DPI change loads the window's images again with their resource type and colour key")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"reload");
    // A magenta picture keyed out by its mask, and a resource picture in a module of its own.
    const std::wstring keyed = folder + L"keyed.png";
    REQUIRE(RenderTest::WriteFileBytes(keyed, RenderTest::MakePng(8, 8, std::vector<DWORD>(64, 0xFFFF00FF))));
    wchar_t self[MAX_PATH];
    REQUIRE(GetModuleFileNameW(NULL, self, MAX_PATH) > 0);
    const std::wstring copy = folder + L"images.dll";
    REQUIRE(CopyFileW(self, copy.c_str(), FALSE));
    const std::string png = RenderTest::MakePng(6, 6, std::vector<DWORD>(36, 0xFF336699));
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    REQUIRE(update != NULL);
    REQUIRE(UpdateResourceW(update, L"PNG", MAKEINTRESOURCEW(101), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                            const_cast<char*>(png.data()), static_cast<DWORD>(png.size())));
    REQUIRE(EndUpdateResourceW(update, FALSE));
    HMODULE module = LoadLibraryExW(copy.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    REQUIRE(module != NULL);

    {
        SkinTest::TestWindow window;
        CPaintManagerUI& manager = window.Manager();
        REQUIRE(manager.AddImage(keyed.c_str(), NULL, 0xFFFF00FF) != NULL);
        REQUIRE(manager.AddImage(L"101", L"PNG", 0, false, module) != NULL);
        CContainerUI* root = new CContainerUI;
        root->SetBkImage(keyed.c_str());
        window.Attach(root);
        CHECK(window.RenderTree(0xFFFFFFFF).Rgb(3, 3) == 0xFFFFFF);

        manager.ApplyDpi(144);
        const ImageInfo* reloaded = manager.FindImage(keyed.c_str());
        REQUIRE(reloaded != NULL);
        CHECK(reloaded->mask == 0xFFFF00FF);
        const ImageInfo* resource = manager.FindImage(L"101");
        REQUIRE(resource != NULL);
        CHECK(resource->resourceType == L"PNG");
        CHECK(resource->width == 6);
        // Drawn after the change, the key still takes the magenta out.
        CHECK(window.RenderTree(0xFFFFFFFF).Rgb(3, 3) == 0xFFFFFF);
        manager.ApplyDpi(96);
    }
    FreeLibrary(module);
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("shared fonts are drawn at each window's own scale")
{
    SkinTest::TestWindow normal;
    SkinTest::TestWindow large;
    HFONT shared = normal.Manager().AddFont(95, L"Tahoma", 10, true, false, false, true);
    REQUIRE(shared != NULL);
    const auto height = [](HFONT font) {
        LOGFONTW logFont = {};
        GetObjectW(font, sizeof(logFont), &logFont);
        return logFont.lfHeight;
    };
    const auto weight = [](HFONT font) {
        LOGFONTW logFont = {};
        GetObjectW(font, sizeof(logFont), &logFont);
        return logFont.lfWeight;
    };
    const LONG defaultHeight = height(normal.Manager().GetDefaultFontInfo()->font);

    // The window on a 150 % monitor: its own scale only.
    large.Manager().ApplyDpi(144);
    CHECK(height(normal.Manager().GetFontHandleById(95)) == -10);
    CHECK(height(large.Manager().GetFontHandleById(95)) == -15);
    CHECK(weight(large.Manager().GetFontHandleById(95)) == weight(normal.Manager().GetFontHandleById(95)));
    CHECK(large.Manager().GetFontInfoById(95)->metrics.tmHeight > normal.Manager().GetFontInfoById(95)->metrics.tmHeight);
    CHECK(large.Manager().FindFontHandle(L"Tahoma", 10, true, false, false) == large.Manager().GetFontHandleById(95));
    CHECK(height(normal.Manager().GetDefaultFontInfo()->font) == defaultHeight);
    CHECK(height(large.Manager().GetDefaultFontInfo()->font) == -large.Manager().GetDPIScaler()->Scale(-defaultHeight));

    // A shared font replaced under its id is followed at every scale.
    normal.Manager().AddFont(95, L"Tahoma", 12, false, false, false, true);
    CHECK(height(large.Manager().GetFontHandleById(95)) == -18);
    normal.Manager().DropAllFonts(true);
    CHECK(large.Manager().GetFontInfoById(95) == large.Manager().GetDefaultFontInfo());
    large.Manager().ApplyDpi(96);
}
