// Images drawn at 100, 125, 150 and 200 % in a real window, read back as pixels: a nine-grid
// image with no scaled file keeps its corners as drawn in the file while the destination's
// corners grow with the scale, and a source rectangle picks the same part of the file at
// every scale; with a scaled file, both are taken from it at its own size.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ContainerUI.h"
#include "DPIScaler.h"
#include "PaintManagerUI.h"
#include "RenderTestSupport.h"
#include "TestWindow.h"

using namespace SkinUI;
using RenderTest::SkinFolderScope;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

const DWORD kCorner = 0xFFFF0000;
const DWORD kEdge = 0xFF00FF00;
const DWORD kMiddle = 0xFF0000FF;

// A square image `size` pixels wide whose corners (`inset` pixels) are red, edges green and
// middle blue.
std::string NineGridPng(int size, int inset)
{
    std::vector<DWORD> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool borderX = x < inset || x >= size - inset;
            const bool borderY = y < inset || y >= size - inset;
            pixels[static_cast<size_t>(y) * size + x] = borderX && borderY ? kCorner : borderX || borderY ? kEdge : kMiddle;
        }
    }
    return RenderTest::MakePng(size, size, pixels);
}

// Two cells side by side: red on the left, blue on the right.
std::string TwoCellPng(int cell)
{
    std::vector<DWORD> pixels(static_cast<size_t>(cell) * 2 * cell);
    for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell * 2; ++x)
            pixels[static_cast<size_t>(y) * cell * 2 + x] = x < cell ? kCorner : kMiddle;
    }
    return RenderTest::MakePng(cell * 2, cell, pixels);
}

// A window at `dpi` whose one control, at 10,10 - 50,50 in skin units, shows the image.
Pixels Draw(int dpi, const wchar_t* image, RECT* placed)
{
    TestWindow::Options options;
    options.width = 120;
    options.height = 120;
    options.dpi = dpi;
    TestWindow window(options);
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
    CControlUI* control = Make(new CControlUI, L"float=\"true\" pos=\"10,10,50,50\"");
    control->SetBkImage(image);
    root->AddChild(control);
    window.Attach(root);
    window.Repaint();
    *placed = control->GetPos();
    return window.Capture();
}

bool IsNear(DWORD pixel, DWORD expected)
{
    return RenderTest::Near(pixel | 0xFF000000, expected, 48);
}

}  // namespace

TEST_CASE("a nine-grid image without a scaled file keeps its own corners at 100, 125, 150 and 200 %")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"ninegriddpi");
    REQUIRE(RenderTest::WriteFileBytes(folder + L"grid.png", NineGridPng(24, 6)));
    SkinFolderScope scope(folder);
    for (int dpi : {96, 120, 144, 192}) {
        CAPTURE(dpi);
        RECT at;
        const Pixels pixels = Draw(dpi, L"file='grid.png' corner='6,6,6,6'", &at);
        const int inset = MulDiv(6, dpi, 96);
        REQUIRE(at.right - at.left == MulDiv(40, dpi, 96));
        const int middleX = (at.left + at.right) / 2;
        const int middleY = (at.top + at.bottom) / 2;
        // Every destination corner shows the file's corner only, to its last pixel.
        CHECK(IsNear(pixels.At(at.left + inset / 2, at.top + inset / 2), kCorner));
        CHECK(IsNear(pixels.At(at.left + inset - 1, at.top + inset - 1), kCorner));
        CHECK(IsNear(pixels.At(at.right - inset, at.bottom - inset), kCorner));
        // The edges and the middle are there, with the file's edge and middle.
        CHECK(IsNear(pixels.At(middleX, at.top + inset / 2), kEdge));
        CHECK(IsNear(pixels.At(at.left + inset / 2, middleY), kEdge));
        CHECK(IsNear(pixels.At(at.left + inset + 1, middleY), kMiddle));
        CHECK(IsNear(pixels.At(middleX, middleY), kMiddle));
        CHECK(IsNear(pixels.At(at.right - inset - 2, at.bottom - inset - 2), kMiddle));
    }
    RenderTest::RemoveFolderTree(folder);
}

TEST_CASE("a scaled file is cut by the scaled insets; a source rectangle picks the same part at every scale")
{
    const std::wstring folder = RenderTest::MakeScratchFolder(L"sourcedpi");
    REQUIRE(RenderTest::WriteFileBytes(folder + L"grid.png", NineGridPng(24, 6)));
    REQUIRE(RenderTest::WriteFileBytes(folder + L"grid@200.png", NineGridPng(48, 12)));
    REQUIRE(RenderTest::WriteFileBytes(folder + L"cells.png", TwoCellPng(24)));
    REQUIRE(RenderTest::WriteFileBytes(folder + L"cells@150.png", TwoCellPng(36)));
    SkinFolderScope scope(folder);

    RECT at;
    Pixels pixels = Draw(192, L"file='grid.png' corner='6,6,6,6'", &at);
    CHECK(IsNear(pixels.At(at.left + 11, at.top + 11), kCorner));
    CHECK(IsNear(pixels.At(at.left + 13, at.top + 13), kMiddle));
    CHECK(IsNear(pixels.At(at.left + 11, at.top + 40), kEdge));

    // The right cell, with and without a file for the scale.
    for (int dpi : {96, 144, 192}) {
        CAPTURE(dpi);
        pixels = Draw(dpi, L"file='cells.png' source='24,0,48,24'", &at);
        CHECK(IsNear(pixels.At(at.left + 2, at.top + 2), kMiddle));
        CHECK(IsNear(pixels.At((at.left + at.right) / 2, (at.top + at.bottom) / 2), kMiddle));
        CHECK(IsNear(pixels.At(at.right - 3, at.bottom - 3), kMiddle));
    }
    RenderTest::RemoveFolderTree(folder);
}
