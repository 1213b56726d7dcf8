// The slider on a real window: clicks, the wheel, drags, the thumb and its notifications.
#include <doctest/doctest.h>

#include <windows.h>

#include "ControlFactory.h"
#include "SliderUI.h"
#include "../ScratchSkinFolder.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::NotifyRecorder;
using SkinTest::TestWindow;

namespace {

// A window with one slider across its top: 200 wide, 20 high, thumb 10 × 10.
struct SliderWindow
{
    // The recorder's initializer reads window.Manager(), which works only because window is
    // declared before recorder: members are built in declaration order, whatever order the
    // initializer list is written in.
    explicit SliderWindow(const wchar_t* attributes = L"") : recorder(window.Manager())
    {
        auto* root = new CVerticalLayoutUI;
        // The height is applied first and the caller's attributes after it, so a case can replace
        // the height, as the vertical test does with height="100".
        slider = Make(new CSliderUI, L"height=\"20\"");
        slider->ApplyAttributeList(attributes);
        root->AddChild(slider);
        root->AddChild(new CControlUI);
        window.Attach(root);
    }
    // Presses and releases on row 10, the middle of the 20-high slider. It then pumps the queue so
    // that notifications raised by the release are delivered before a test counts them.
    void Click(int x)
    {
        window.LeftDown(x, 10);
        window.LeftUp(x, 10);
        window.PumpUntilIdle();
    }

    TestWindow window;
    NotifyRecorder recorder;
    CSliderUI* slider;
};

}  // namespace

TEST_CASE("the factory makes a slider that is also a progress bar")
{
    // Besides creation by name, this checks the defaults the other tests rely on: a 10 × 10 thumb,
    // step 1, no move notifications, and a cursor flag that disabling clears.
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CSliderUI");
    REQUIRE(control != NULL);
    CHECK(control->GetInterface(L"Slider") == control);
    CHECK(control->GetInterface(L"Progress") == control);
    CHECK(CUIString(control->GetClass()) == L"SliderUI");
    CSliderUI* slider = static_cast<CSliderUI*>(control);
    CHECK(slider->GetThumbSize().cx == 10);
    CHECK(slider->GetThumbSize().cy == 10);
    CHECK(slider->GetStep() == 1);
    CHECK_FALSE(slider->IsSendMove());
    CHECK(slider->GetControlFlags() == kControlFlagWantsCursor);
    slider->SetEnabled(false);
    CHECK(slider->GetControlFlags() == 0u);
    delete control;
}

TEST_CASE("a click sets the value from the point: the half thumbs at the ends give the limits")
{
    struct Case
    {
        const wchar_t* attributes;
        int x;
        int value;
    };
    // A 200-wide slider with a 10-wide thumb has its usable span from x = 5 to x = 195, which is
    // 190 pixels, and the result truncates. x = 100 gives 95 × 100 / 190 = 50. x = 194 gives 189 ×
    // 100 / 190 = 99.47, so 99. x = 196 lies past the span and clamps to 100. A 40-wide thumb
    // moves the span to 20..180, so x = 110 gives 90 × 100 / 160 = 56.25, so 56.
    const Case cases[] = {
        {L"", 196, 100},
        {L"", 195, 100},
        {L"", 194, 99},
        {L"", 5, 0},
        {L"", 0, 0},
        {L"", 100, 50},
        {L"min=\"-50\" max=\"50\"", 100, 0},
        {L"max=\"-50\" min=\"-100\"", 100, -75},
        {L"max=\"-50\" min=\"-100\"", 199, -50},
        // (max - min) × 95 overflows 32 bits.
        {L"max=\"2000000000\"", 100, 1000000000},
        {L"thumbsize=\"40,10\"", 20, 0},
        {L"thumbsize=\"40,10\"", 110, 56},
    };
    for (const Case& c : cases) {
        CAPTURE(c.attributes);
        CAPTURE(c.x);
        SliderWindow w(c.attributes);
        // Starting one above the minimum means every case changes the value, so each expects
        // exactly one valuechanged, including the cases that land on the minimum.
        w.slider->SetValue(w.slider->GetMinValue() + 1);
        w.Click(c.x);
        CHECK(w.slider->GetValue() == c.value);
        CHECK(w.recorder.Count(L"valuechanged") == 1);
        // The release must drop the capture even when the pointer never moved.
        CHECK((w.slider->GetButtonState() & CSliderUI::kStateCaptured) == 0u);
    }
}

TEST_CASE("a vertical slider counts from the bottom")
{
    struct Case
    {
        int y;
        int value;
    };
    // Height 100 with a 10-high thumb leaves a span from y = 95 up to y = 5. y = 50 gives (95 −
    // 50) × 100 / 90 = 50, and points beyond either end clamp to 0 or 100.
    const Case cases[] = {{99, 0}, {95, 0}, {0, 100}, {5, 100}, {50, 50}};
    for (const Case& c : cases) {
        CAPTURE(c.y);
        SliderWindow w(L"hor=\"false\" height=\"100\" width=\"20\"");
        w.window.LeftDown(10, c.y);
        w.window.LeftUp(10, c.y);
        CHECK(w.slider->GetValue() == c.value);
    }
}

TEST_CASE("the wheel moves by the step and always notifies, also at the end of the range")
{
    struct Case
    {
        int start;
        int delta;
        int value;
    };
    // With step 5, 50 ± 120 gives 55 or 45. At 100 or 0 the value stays where it is. From 98 an up
    // step that would pass 100 leaves the value at 98 rather than clamping it, yet each case still
    // expects one valuechanged.
    const Case cases[] = {{50, 120, 55}, {50, -120, 45}, {100, 120, 100}, {0, -120, 0}, {98, 120, 98}};
    for (const Case& c : cases) {
        CAPTURE(c.start);
        CAPTURE(c.delta);
        SliderWindow w(L"step=\"5\"");
        w.slider->SetValue(c.start);
        w.window.Wheel(100, 10, c.delta);
        w.window.PumpUntilIdle();
        CHECK(w.slider->GetValue() == c.value);
        CHECK(w.recorder.Count(L"valuechanged") == 1);
    }
}

TEST_CASE("a drag follows the pointer, ignores the program's values meanwhile, and notifies moves when asked")
{
    for (bool sendMove : {false, true}) {
        CAPTURE(sendMove);
        SliderWindow w(sendMove ? L"sendmove=\"true\" showtext=\"true\"" : L"");
        // The press at x = 5 already sets the value to 0 and captures the mouse, before any move.
        w.window.LeftDown(5, 10);
        CHECK(w.slider->GetValue() == 0);
        CHECK((w.slider->GetButtonState() & CSliderUI::kStateCaptured) != 0u);
        w.window.MouseMove(100, 10, MK_LBUTTON);
        CHECK(w.slider->GetValue() == 50);
        // While the slider is captured, a value set by the program is ignored and the drag keeps
        // 50.
        w.slider->SetValue(10);
        CHECK(w.slider->GetValue() == 50);
        w.window.MouseMove(150, 10, MK_LBUTTON);
        // x = 150 gives 145 × 100 / 190 = 76.3, so 76.
        CHECK(w.slider->GetValue() == 76);
        // Moves send movevaluechanged only with sendmove on, valuechanged waits for the release,
        // and with showtext the text follows the value as a percentage.
        CHECK(w.recorder.Count(L"movevaluechanged") == (sendMove ? 2 : 0));
        CHECK(w.recorder.Count(L"valuechanged") == 0);
        CHECK(w.slider->GetText() == (sendMove ? L"76%" : L""));

        w.window.LeftUp(150, 10);
        w.window.PumpUntilIdle();
        CHECK(w.recorder.Count(L"valuechanged") == 1);
        // After the release, values set by the program are accepted again.
        w.slider->SetValue(10);
        CHECK(w.slider->GetValue() == 10);
    }
}

TEST_CASE("equal limits and a drag before any paint divide by nothing")
{
    SliderWindow w;
    w.slider->SetMinValue(30);
    w.slider->SetMaxValue(30);
    w.window.LeftDown(100, 10);
    w.window.MouseMove(120, 10, MK_LBUTTON);
    w.window.MouseMove(199, 10, MK_LBUTTON);
    w.window.LeftUp(199, 10);
    // The equal limits 30 and 30 come back as 30 and 31, so the span the drag divides by is one,
    // not zero. The drag to x = 199 reaches the raised maximum and puts the thumb's right edge on
    // the control's right edge at 200.
    CHECK(w.slider->GetMinValue() == 30);
    CHECK(w.slider->GetMaxValue() == 31);
    CHECK(w.slider->GetValue() == 31);
    const RECT thumb = w.slider->GetThumbRect();
    CHECK(thumb.right == 200);
}

TEST_CASE("the thumb is hot under the pointer, and its rectangle follows the value and the scale")
{
    SliderWindow w;
    w.slider->SetValue(50);
    const RECT thumb = w.slider->GetThumbRect();
    // Value 50 centres the thumb on x = 100 (5 + 95), giving 95..105. Vertically, (20 − 10) / 2 =
    // 5 gives 5..15.
    CHECK(thumb.left == 95);
    CHECK(thumb.top == 5);
    CHECK(thumb.right == 105);
    CHECK(thumb.bottom == 15);

    // The hot state follows the pointer over the thumb, not over the whole slider: x = 20 is on
    // the slider but off the thumb.
    w.window.MouseMove(100, 10);
    CHECK((w.slider->GetButtonState() & CSliderUI::kStateHot) != 0u);
    w.window.MouseMove(20, 10);
    CHECK((w.slider->GetButtonState() & CSliderUI::kStateHot) == 0u);
    w.window.MouseMove(100, 10);
    // Disabling clears every state bit, hot included, even though the pointer is still over the
    // thumb.
    w.slider->SetEnabled(false);
    CHECK(w.slider->GetButtonState() == 0u);

    TestWindow scaled;
    // At 144 DPI, 1.5 times 96, the 10-wide thumb becomes 15 wide, and value 100 puts its right
    // edge on the control's right edge.
    scaled.Manager().GetDPIScaler()->SetDPI(144);
    auto* root = new CVerticalLayoutUI;
    auto* slider = Make(new CSliderUI, L"height=\"20\" width=\"100\" value=\"100\"");
    root->AddChild(slider);
    scaled.Attach(root);
    const RECT big = slider->GetThumbRect();
    CHECK(big.right - big.left == 15);
    CHECK(big.right == slider->GetPos().right);
}

TEST_CASE("a thumb size with one number keeps the other")
{
    struct Case
    {
        const wchar_t* value;
        int cx;
        int cy;
    };
    // A single number sets only the width. An empty value keeps both defaults, and "7," with
    // nothing after the comma keeps the default height of 10.
    const Case cases[] = {{L"20,30", 20, 30}, {L"20", 20, 10}, {L"", 10, 10}, {L"7,", 7, 10}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        CSliderUI slider;
        slider.SetAttribute(L"thumbsize", c.value);
        CHECK(slider.GetThumbSize().cx == c.cx);
        CHECK(slider.GetThumbSize().cy == c.cy);
    }
}

TEST_CASE("a disabled slider ignores clicks and the wheel")
{
    // If the slider were enabled, the click at x = 190 would give 185 × 100 / 190, so 97, and the
    // wheel would step up. Disabled, both must leave 40 and raise no notification.
    SliderWindow w(L"value=\"40\" enabled=\"false\"");
    w.Click(190);
    w.window.Wheel(100, 10, 120);
    w.window.PumpUntilIdle();
    CHECK(w.slider->GetValue() == 40);
    CHECK(w.recorder.Count(L"valuechanged") == 0);
}

TEST_CASE("the thumb shows its pushed image while held, its hot image under the pointer, else its image")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_slider_tests");
    // Each image is one solid, distinct colour, so the colour found inside the thumb's rectangle
    // tells which image was drawn.
    skin.WriteBitmap(L"thumb.bmp", 10, 10, [](int, int) { return 0xFF00FF00u; });
    skin.WriteBitmap(L"hot.bmp", 10, 10, [](int, int) { return 0xFFFFFF00u; });
    skin.WriteBitmap(L"pushed.bmp", 10, 10, [](int, int) { return 0xFFFF00FFu; });
    SliderWindow w(L"value=\"50\" thumbimage=\"thumb.bmp\" thumbhotimage=\"hot.bmp\" thumbpushedimage=\"pushed.bmp\"");
    // Value 50 puts the thumb at 95,5..105,15, as in the earlier test, and a 10 × 10 thumb there
    // covers the 100 pixels that thumbShows requires.
    const RECT thumb = {95, 5, 105, 15};
    // Renders over an opaque white background and counts the pixels of one colour inside the
    // thumb.
    auto thumbShows = [&](DWORD rgb) {
        return w.window.RenderControl(w.slider, 0xFFFFFFFF).CountRgb(thumb, rgb) == 100;
    };
    CHECK(thumbShows(0x00FF00));
    w.window.MouseMove(100, 10);
    CHECK(thumbShows(0xFFFF00));
    // The pushed image wins over the hot one while the button is held over the thumb.
    w.window.LeftDown(100, 10);
    CHECK(thumbShows(0xFF00FF));
    w.window.LeftUp(100, 10);
    // After the release, moving to x = 20 leaves the thumb, so the plain image returns.
    w.window.MouseMove(20, 10);
    CHECK(thumbShows(0x00FF00));

    // A hot image that cannot be drawn falls back to the plain thumb.
    w.slider->SetAttribute(L"thumbhotimage", L"missing.bmp");
    w.window.MouseMove(100, 10);
    CHECK(thumbShows(0x00FF00));
    // Nothing of the thumb outside its rectangle.
    const SkinTest::Pixels all = w.window.RenderControl(w.slider, 0xFFFFFFFF);
    // The whole control holds exactly the thumb's 100 pixels of the plain colour, so the image is
    // drawn nowhere outside the thumb.
    CHECK(all.CountRgb(RECT{0, 0, 200, 20}, 0x00FF00) == 100);
}

TEST_CASE("the pointer is a hand anywhere over an enabled slider")
{
    SliderWindow w;
    POINT saved;
    // The test moves the system pointer, so its real position is saved here and restored at the
    // end.
    GetCursorPos(&saved);
    const POINT over = w.window.ToScreen(30, 10);
    SetCursorPos(over.x, over.y);
    SetCursor(LoadCursorW(NULL, IDC_ARROW));
    // WM_SETCURSOR with HTCLIENT asks the window to set the cursor for the pointer's position. x =
    // 30 is off the thumb, so the hand covers the whole slider, not just the thumb.
    w.window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    CHECK(GetCursor() == LoadCursorW(NULL, IDC_HAND));

    w.slider->SetEnabled(false);
    SetCursor(LoadCursorW(NULL, IDC_ARROW));
    w.window.Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.window.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Once disabled, the slider must leave alone the arrow set just before.
    CHECK(GetCursor() != LoadCursorW(NULL, IDC_HAND));
    SetCursorPos(saved.x, saved.y);
}
