// The rolling text on a real window, driven by its timer messages: measuring, then
// drawing a step further on each repaint, wrapping, and the end of a timed roll.
#include <doctest/doctest.h>

#include <windows.h>

#include "ControlFactory.h"
#include "RollTextUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::NotifyRecorder;
using SkinTest::Pixels;
using SkinTest::TestWindow;

namespace {

// A fresh window's control timers get window timer ids 17, 18, ... in start order.
const UINT_PTR kRepaintTimer = 17;
const UINT_PTR kEndTimer = 18;
const DWORD kInk = 0x0000FF;

// A window with one rolling text, 200 × 60, in a large blue font.
struct RollWindow
{
    explicit RollWindow(const wchar_t* text = L"HHHH") : recorder(window.Manager())
    {
        window.Manager().AddFont(1, L"Tahoma", 40, true, false, false);
        // An opaque background, so that each paint starts from a clean picture.
        auto* root = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
        roll = Make(new CRollTextUI, L"textcolor=\"#FF0000FF\" font=\"1\" height=\"60\"");
        roll->SetText(text);
        root->AddChild(roll);
        root->AddChild(new CControlUI);
        window.Attach(root);
    }
    // One repaint tick: the timer message, then the paint it asks for.
    void Tick()
    {
        window.FireTimer(kRepaintTimer);
        window.Paint();
    }
    // Columns of the control that hold ink: first and one past the last, or -1, -1.
    void InkColumns(int& first, int& end)
    {
        const Pixels shown = window.Capture();
        first = end = -1;
        for (int x = 0; x < 200; ++x) {
            if (shown.CountRgb(RECT{x, 0, x + 1, 60}, kInk) > 0) {
                if (first < 0)
                    first = x;
                end = x + 1;
            }
        }
    }

    TestWindow window;
    NotifyRecorder recorder;
    CRollTextUI* roll;
};

}  // namespace

TEST_CASE("the factory makes a rolling text that is a label")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CRollTextUI");
    REQUIRE(control != NULL);
    CHECK(control->GetInterface(L"rolltext") == control);
    CHECK(control->GetInterface(L"Label") == control);
    CHECK(CUIString(control->GetClass()) == L"RollTextUI");
    // Never placed in a window: going away stops no timer through a missing manager.
    delete control;
}

TEST_CASE("starting a roll needs a window, a known direction and a period")
{
    CRollTextUI alone;
    CHECK_FALSE(alone.BeginRoll(CRollTextUI::kRollLeft, 50, 1000));

    RollWindow w;
    CHECK_FALSE(w.roll->BeginRoll(4, 50, 1000));
    CHECK_FALSE(w.roll->BeginRoll(-1, 50, 1000));
    CHECK_FALSE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 0, 1000));
    CHECK(w.roll->BeginRoll(CRollTextUI::kRollRight, 50, 1000));
    CHECK(w.roll->GetDirection() == CRollTextUI::kRollRight);
}

TEST_CASE("an empty text paints nothing and is never measured")
{
    RollWindow w(L"");
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 0));
    for (int i = 0; i < 3; ++i)
        w.Tick();
    CHECK(w.roll->GetTextExtent() == 0);
    CHECK(w.roll->GetRollPosition() == 0);
    CHECK(w.window.Capture().CountRgb(RECT{0, 0, 200, 60}, kInk) == 0);
}

TEST_CASE("the first paint after a text change measures only; later paints move the text a step each")
{
    RollWindow w;
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 0));
    w.window.Paint();
    // Measured on attaching and again after BeginRoll: nothing drawn yet.
    const int extent = w.roll->GetTextExtent();
    CHECK(extent > 40);
    CHECK(w.roll->GetRollPosition() == 0);
    CHECK(w.window.Capture().CountRgb(RECT{0, 0, 200, 60}, kInk) == 0);

    // Drawn at position 0 (just past the right edge), then 5, 10, ...
    w.Tick();
    CHECK(w.roll->GetRollPosition() == 5);
    for (int i = 0; i < 20; ++i)
        w.Tick();
    CHECK(w.roll->GetRollPosition() == 105);
    // The last paint drew at 100: the text starts 100 pixels from the left.
    int first = 0, end = 0;
    w.InkColumns(first, end);
    CHECK(first >= 100);
    CHECK(first < 110);
    CHECK(end <= 100 + extent);

    // A new text is measured again before it moves on.
    w.roll->SetText(L"HH");
    CHECK(w.roll->GetTextExtent() == 0);
    w.window.Paint();
    CHECK(w.roll->GetTextExtent() > 0);
    CHECK(w.roll->GetTextExtent() < extent);
    CHECK(w.window.Capture().CountRgb(RECT{0, 0, 200, 60}, kInk) == 0);
}

TEST_CASE("placing the control by its own operation measures the text again; layout does not")
{
    RollWindow w;
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 0));
    w.window.Paint();
    const int extent = w.roll->GetTextExtent();
    REQUIRE(extent > 0);
    CControlUI* asControl = w.roll;
    asControl->SetPos(RECT{0, 0, 150, 60});
    CHECK(w.roll->GetTextExtent() == extent);
    w.roll->SetPos(RECT{0, 0, 200, 60});
    CHECK(w.roll->GetTextExtent() == 0);
    CHECK(w.roll->GetPos().right == 200);
}

TEST_CASE("the text wraps after crossing the whole control")
{
    RollWindow w;
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 0));
    w.window.Paint();
    const int travel = 200 + w.roll->GetTextExtent();
    int ticks = 0;
    int last = 0;
    while (w.roll->GetRollPosition() >= last && ticks < 1000) {
        last = w.roll->GetRollPosition();
        w.Tick();
        ++ticks;
    }
    CHECK(w.roll->GetRollPosition() == 0);
    CHECK(last <= travel);
    CHECK(last + 5 > travel);
}

TEST_CASE("left and up come in across the far edge, right and down cross the near one")
{
    struct Case
    {
        int direction;
        bool horizontal;
        bool fromFar;  // enters from the right or bottom edge
    };
    const Case cases[] = {
        {CRollTextUI::kRollLeft, true, true},
        {CRollTextUI::kRollRight, true, false},
        {CRollTextUI::kRollUp, false, true},
        {CRollTextUI::kRollDown, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.direction);
        RollWindow w(L"H");
        REQUIRE(w.roll->BeginRoll(c.direction, 50, 0));
        w.window.Paint();
        const int extent = w.roll->GetTextExtent();
        CHECK(extent > 0);
        // Left and up enter across the far edge; right and down show only while the
        // text crosses the near edge.
        const int span = c.horizontal ? 200 : 60;
        const int target = c.fromFar ? (span + extent) / 2 : span - extent / 2;
        while (w.roll->GetRollPosition() < target)
            w.Tick();
        const Pixels shown = w.window.Capture();
        const RECT nearHalf = c.horizontal ? RECT{0, 0, 100, 60} : RECT{0, 0, 200, 30};
        const RECT farHalf = c.horizontal ? RECT{100, 0, 200, 60} : RECT{0, 30, 200, 60};
        const int nearInk = shown.CountRgb(nearHalf, kInk);
        const int farInk = shown.CountRgb(farHalf, kInk);
        CHECK(nearInk + farInk > 0);
        if (c.fromFar)
            CHECK(farInk >= nearInk);
        else
            CHECK(nearInk >= farInk);
    }
}

TEST_CASE("the time limit ends the roll once with textrollend")
{
    RollWindow w;
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 3000));
    w.window.FireTimer(kEndTimer);
    w.window.PumpUntilIdle();
    CHECK(w.recorder.Count(L"textrollend") == 1);
    for (const NotifyMessage& message : w.recorder.messages) {
        if (message.type == L"textrollend")
            CHECK(message.sender == w.roll);
    }
    w.window.FireTimer(kEndTimer);
    w.window.PumpUntilIdle();
    CHECK(w.recorder.Count(L"textrollend") == 1);
}

TEST_CASE("a removed rolling text takes its timers with it")
{
    RollWindow w;
    REQUIRE(w.roll->BeginRoll(CRollTextUI::kRollLeft, 50, 3000));
    static_cast<CVerticalLayoutUI*>(w.window.Manager().GetRoot())->RemoveChild(w.roll);
    w.window.FireTimer(kRepaintTimer);
    w.window.FireTimer(kEndTimer);
    w.window.PumpUntilIdle();
    CHECK(w.recorder.Count(L"textrollend") == 0);
}
