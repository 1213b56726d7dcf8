// The ring on a real window: the image from the skin folder, the angle per timer tick,
// the turned picture, and a missing image tried again on every paint.
#include <doctest/doctest.h>

#include <windows.h>

#include <vector>

#include "ControlFactory.h"
#include "RingUI.h"
#include "../ScratchSkinFolder.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// The window timer id the ring's turning timer is expected to get as the first timer in a fresh
// window.
const UINT_PTR kTurnTimer = 17;

// The ring's picture, 40 × 40: red left half, blue right half.
void WriteRingImage(const SkinTest::ScratchSkinFolder& skin)
{
    // Pixels with x below 20 are red and the rest are blue, so half a turn swaps the two sides.
    skin.WriteBitmap(L"ring.bmp", 40, 40, [](int x, int) { return x < 20 ? 0xFFFF0000u : 0xFF0000FFu; });
}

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
    // One turning step: the timer message, then a paint.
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
    // Names are matched by case, and the ring also answers as a Label.
    CHECK(control->GetInterface(L"ring") != control);
    CHECK(control->GetInterface(L"Label") == control);
    CHECK(CUIString(control->GetClass()) == L"RingUI");
    delete control;
}

TEST_CASE("the angle runs 36, 72, ... 360 and starts again at 36")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_ring_tests");
    WriteRingImage(skin);
    RingWindow w;
    REQUIRE(w.ring->IsImageLoaded());
    std::vector<float> angles;
    for (int i = 0; i < 12; ++i) {
        w.Tick();
        angles.push_back(w.ring->GetAngle());
    }
    // Each tick adds 36 degrees. The tenth tick reaches 360, which is kept as such, and the
    // eleventh starts again at 36.
    const std::vector<float> expected = {36, 72, 108, 144, 180, 216, 252, 288, 324, 360, 36, 72};
    CHECK(angles == expected);
}

TEST_CASE("the picture turns about the control's centre")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_ring_tests");
    WriteRingImage(skin);
    RingWindow w;
    Pixels upright = w.window.Capture();
    CHECK(upright.Rgb(10, 20) == 0xFF0000);
    CHECK(upright.Rgb(30, 20) == 0x0000FF);
    for (int i = 0; i < 5; ++i)
        w.Tick();
    // Five ticks of 36 degrees make 180.
    REQUIRE(w.ring->GetAngle() == 180.0f);
    Pixels turned = w.window.Capture();
    // Turned half way about the centre (20, 20), the point (10, 20) shows what was at (30, 20), so
    // the colours swap.
    CHECK(turned.Rgb(10, 20) == 0x0000FF);
    CHECK(turned.Rgb(30, 20) == 0xFF0000);
}

TEST_CASE("a missing image draws nothing, starts no timer, and is tried again on every paint")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_ring_tests");
    skin.Remove(L"ring.bmp");
    RingWindow w;
    CHECK_FALSE(w.ring->IsImageLoaded());
    w.Tick();
    // With no image, no timer runs and the tick leaves the angle at 0.
    CHECK(w.ring->GetAngle() == 0.0f);
    CHECK(w.window.Capture().CountRgb(RECT{0, 0, 40, 40}, 0xFF0000) == 0);

    WriteRingImage(skin);
    // The repaint tries loading again and now finds the file.
    w.window.Repaint();
    CHECK(w.ring->IsImageLoaded());
    w.Tick();
    // Now the timer runs: the first tick gives 36.
    CHECK(w.ring->GetAngle() == 36.0f);

    // A new image name drops the loaded picture; the same name keeps it.
    w.ring->SetAttribute(L"bkimage", L"ring.bmp");
    CHECK(w.ring->IsImageLoaded());
    w.ring->SetAttribute(L"bkimage", L"other.bmp");
    CHECK_FALSE(w.ring->IsImageLoaded());
}
