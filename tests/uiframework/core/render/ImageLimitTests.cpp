// Pictures whose size would cost hundreds of megabytes are refused before their pixels or
// bytes are allocated. The files are made here: small on disk, huge once unpacked.
#include <doctest/doctest.h>

#include <windows.h>

#include <gdiplus.h>
#include <psapi.h>

#include <string>

#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "UIRender.h"
#include "WideStringMaker.h"

using namespace SkinUI;

namespace {

SIZE_T PeakCommit()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakPagefileUsage;
}

const SIZE_T kMegabyte = 1024 * 1024;

}  // namespace

TEST_CASE("a picture beyond the pixel limits is refused with a clear error before it is decoded")
{
    struct Case
    {
        int width;
        int height;
        bool loads;
    };
    const Case cases[] = {
        {16384, 2, true},     // the widest side there may be
        {16385, 1, false},    // one pixel wider
        {1, 16385, false},    // one pixel taller
        {8000, 8000, false},  // 64,000,000 pixels: 500 MB to decode and hold
        {4096, 8193, false},  // just over the pixel count
        {4096, 4096, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CAPTURE(c.height);
        const std::string png = RenderTest::MakeBlankPng(c.width, c.height);
        const SIZE_T before = PeakCommit();
        ImageInfo* image =
            CUIRender::DecodeImageBytes(reinterpret_cast<const BYTE*>(png.data()), static_cast<DWORD>(png.size()), 0);
        CHECK((image != NULL) == c.loads);
        if (image != NULL) {
            CHECK(image->width == c.width);
            CHECK(std::wstring(CUIRender::GetLastImageError()).empty());
        } else {
            CHECK(std::wstring(CUIRender::GetLastImageError()) == L"Image too large");
            CHECK(PeakCommit() - before < 16 * kMegabyte);
        }
        CUIRender::ReleaseImageRecord(image);
        // The same picture for GDI+ (the ring draws through it).
        Gdiplus::Image* forGdiplus = CUIRender::GdiplusImageFromMemory(png.data(), static_cast<DWORD>(png.size()));
        CHECK((forGdiplus != NULL) == c.loads);
        delete forGdiplus;
    }
}

TEST_CASE("a skin zip item beyond the image size limit is refused before it is unpacked")
{
    // About 400 KB of zip that unpacks to one byte more than an image may have.
    const std::string zip = RenderTest::MakeZipOfZeros("seed.png", CUIRender::kMaxImageFileBytes + 1);
    const std::string small = RenderTest::MakeZipOfZeros("seed.png", 4096);
    CHECK(zip.size() < kMegabyte);

    CPaintManagerUI::OpenSkinZipFromMemory(small.data(), static_cast<DWORD>(small.size()), NULL);
    CHECK(CUIRender::LoadImageByName(L"seed.png") == NULL);
    // Zeros are no picture: that is a different failure.
    CHECK(std::wstring(CUIRender::GetLastImageError()) == L"Image not decoded");
    CPaintManagerUI::CloseSkinZip();

    CPaintManagerUI::OpenSkinZipFromMemory(zip.data(), static_cast<DWORD>(zip.size()), NULL);
    const SIZE_T before = PeakCommit();
    CHECK(CUIRender::LoadImageByName(L"seed.png") == NULL);
    CHECK(std::wstring(CUIRender::GetLastImageError()) == L"Image file too large");
    CHECK(PeakCommit() - before < 16 * kMegabyte);
    CPaintManagerUI::CloseSkinZip();
}
