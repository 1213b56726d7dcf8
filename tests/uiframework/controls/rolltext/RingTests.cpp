// The ring on a real window: the image from the skin folder, the angle per timer tick,
// the turned picture, and a missing image tried again on every paint.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ControlFactory.h"
#include "RingUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

const UINT_PTR kTurnTimer = 17;

// A scratch skin folder, the process's skin folder while it lives.
class RingSkin
{
public:
    RingSkin()
    {
        wchar_t temp[MAX_PATH] = {0};
        GetTempPathW(MAX_PATH, temp);
        m_folder = std::wstring(temp) + L"lumoro_ring_tests\\";
        CreateDirectoryW(m_folder.c_str(), NULL);
        DeleteFileW((m_folder + L"ring.bmp").c_str());
        CPaintManagerUI::CloseSkinZip();
        CPaintManagerUI::SetSkinFolder(m_folder.c_str());
    }
    ~RingSkin() { CPaintManagerUI::SetSkinFolder(L""); }

    // A 40 × 40 picture: red left half, blue right half.
    void WriteImage() const
    {
        const int size = 40;
        std::vector<BYTE> file(54 + size * size * 4, 0);
        BITMAPFILEHEADER* header = reinterpret_cast<BITMAPFILEHEADER*>(&file[0]);
        header->bfType = 0x4D42;
        header->bfSize = static_cast<DWORD>(file.size());
        header->bfOffBits = 54;
        BITMAPINFOHEADER* info = reinterpret_cast<BITMAPINFOHEADER*>(&file[14]);
        info->biSize = sizeof(BITMAPINFOHEADER);
        info->biWidth = size;
        info->biHeight = size;
        info->biPlanes = 1;
        info->biBitCount = 32;
        info->biCompression = BI_RGB;
        DWORD* pixels = reinterpret_cast<DWORD*>(&file[54]);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[y * size + x] = x < size / 2 ? 0xFFFF0000 : 0xFF0000FF;
        HANDLE handle = CreateFileW((m_folder + L"ring.bmp").c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, NULL);
        DWORD written = 0;
        WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &written, NULL);
        CloseHandle(handle);
    }

private:
    std::wstring m_folder;
};

struct RingWindow
{
    RingWindow()
    {
        auto* root = new CVerticalLayoutUI;
        ring = Make(new CRingUI, L"bkimage=\"ring.bmp\" width=\"40\" height=\"40\"");
        root->AddChild(ring);
        root->AddChild(new CControlUI);
        window.Attach(root);
    }
    void Tick()
    {
        window.FireTimer(kTurnTimer);
        window.Paint();
    }

    TestWindow window;
    CRingUI* ring;
};

}  // namespace

TEST_CASE("the factory makes a ring whose own name is matched by case")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CRingUI");
    REQUIRE(control != NULL);
    CHECK(control->GetInterface(L"Ring") == control);
    CHECK(control->GetInterface(L"ring") != control);
    CHECK(control->GetInterface(L"Label") == control);
    CHECK(CUIString(control->GetClass()) == L"RingUI");
    delete control;
}

TEST_CASE("the angle runs 36, 72, ... 360 and starts again at 36")
{
    RingSkin skin;
    skin.WriteImage();
    RingWindow w;
    REQUIRE(w.ring->IsImageLoaded());
    std::vector<float> angles;
    for (int i = 0; i < 12; ++i) {
        w.Tick();
        angles.push_back(w.ring->GetAngle());
    }
    const std::vector<float> expected = {36, 72, 108, 144, 180, 216, 252, 288, 324, 360, 36, 72};
    CHECK(angles == expected);
}

TEST_CASE("the picture turns about the control's centre")
{
    RingSkin skin;
    skin.WriteImage();
    RingWindow w;
    Pixels upright = w.window.Capture();
    CHECK(upright.Rgb(10, 20) == 0xFF0000);
    CHECK(upright.Rgb(30, 20) == 0x0000FF);
    for (int i = 0; i < 5; ++i)
        w.Tick();
    REQUIRE(w.ring->GetAngle() == 180.0f);
    Pixels turned = w.window.Capture();
    CHECK(turned.Rgb(10, 20) == 0x0000FF);
    CHECK(turned.Rgb(30, 20) == 0xFF0000);
}

TEST_CASE("a missing image draws nothing, starts no timer, and is tried again on every paint")
{
    RingSkin skin;
    RingWindow w;
    CHECK_FALSE(w.ring->IsImageLoaded());
    w.Tick();
    CHECK(w.ring->GetAngle() == 0.0f);
    CHECK(w.window.Capture().CountRgb(RECT{0, 0, 40, 40}, 0xFF0000) == 0);

    skin.WriteImage();
    w.window.Repaint();
    CHECK(w.ring->IsImageLoaded());
    w.Tick();
    CHECK(w.ring->GetAngle() == 36.0f);

    // A new image name drops the loaded picture; the same name keeps it.
    w.ring->SetAttribute(L"bkimage", L"ring.bmp");
    CHECK(w.ring->IsImageLoaded());
    w.ring->SetAttribute(L"bkimage", L"other.bmp");
    CHECK_FALSE(w.ring->IsImageLoaded());
}
