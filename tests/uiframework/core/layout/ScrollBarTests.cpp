// The scroll bar control: clamping, line sizes, held-button repeat by timer ticks, thumb
// drags on owned and standalone bars, hot states, attributes and the outline painting.
#include <doctest/doctest.h>

#include <memory>

#include "LayoutTestTree.h"
#include "NotifyRecorder.h"
#include "HorizontalLayoutUI.h"
#include "ScrollBarUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace LayoutTest;

namespace {

// Bit masks tested against GetButton1State, GetButton2State and GetThumbState.
const UINT kHot = 0x08;
const UINT kPushed = 0x10;
const UINT kCaptured = 0x40;

// Delivers the event straight to the control's HandleEvent, without going through a manager, so it
// also works on bars that have none.
void Send(CControlUI* control, UIEventType type, int x = 0, int y = 0, WPARAM wParam = 0)
{
    UIEvent event = MakeUIEvent(type, control);
    event.mousePos.x = x;
    event.mousePos.y = y;
    event.wParam = wParam;
    control->HandleEvent(event);
}

// Stands in for one timer expiry: the repeat timer id rides in wParam, and each call is one repeat
// step or one deferred thumb update.
void Tick(CControlUI* bar)
{
    Send(bar, UIEventType::Timer, 0, 0, CScrollBarUI::kRepeatTimerId);
}

// Integer halves: the thumb {84, 16, 100, 49} gives (92, 32).
POINT Middle(const RECT& rc)
{
    POINT p = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return p;
}

// A vertical layout 100 x 200 with a vertical bar and one child 1000 high.
struct ScrolledList
{
    // The bar only exists once vscrollbar is set, so its attributes go on second. The pointer
    // stored in bar is read after the placement.
    explicit ScrolledList(CPaintManagerUI* manager, const wchar_t* barAttributes = L"")
    {
        layout.ApplyAttributeList(L"vscrollbar=\"true\"");
        layout.GetVScrollBar()->ApplyAttributeList(barAttributes);
        child = MakeControl(L"height=\"1000\"");
        layout.AddChild(child);
        if (manager != NULL)
            layout.SetManager(manager, NULL, false);
        // A view of 200 over a 1000-high child gives the range of 800 that the first test
        // requires.
        layout.SetPos(CUIRect(0, 0, 100, 200), false);
        bar = layout.GetVScrollBar();
    }
    CVerticalLayoutUI layout;
    CControlUI* child;
    CScrollBarUI* bar;
};

}  // namespace

TEST_CASE("positions and ranges clamp without notifying")
{
    ScaledManager scaled(96);
    NotifyRecorder recorder(scaled.manager);
    ScrolledList list(&scaled.manager);
    CScrollBarUI* bar = list.bar;
    REQUIRE(bar->GetScrollRange() == 800);

    // Below 0 clamps to 0.
    bar->SetScrollPos(-5);
    CHECK(bar->GetScrollPos() == 0);
    bar->SetScrollPos(40);
    const size_t before = recorder.notifications.size();
    // Shrinking the range below the position pulls the position to 10, and no notification is
    // recorded for it.
    bar->SetScrollRange(10);
    CHECK(bar->GetScrollPos() == 10);
    CHECK(recorder.notifications.size() == before);
    // A negative range is stored as 0 and takes the position with it.
    bar->SetScrollRange(-3);
    CHECK(bar->GetScrollRange() == 0);
    CHECK(bar->GetScrollPos() == 0);

    CScrollBarUI standalone;
    standalone.SetManager(&scaled.manager, NULL, false);
    // A standalone bar clamps 1000 to its range of 100, and the clamp sends no scroll notification
    // either.
    standalone.SetScrollPos(1000);
    CHECK(standalone.GetScrollPos() == 100);
    CHECK(recorder.Count(L"scroll", &standalone) == 0);
}

TEST_CASE("a line size of 0 or less is refused")
{
    CScrollBarUI bar;
    const struct
    {
        int value;
        int kept;
    } cases[] = {{0, 8}, {-1, 8}, {-100000, 8}, {1, 1}, {30, 30}};
    for (const auto& c : cases) {
        bar.SetLineSize(c.value);
        CHECK(bar.GetLineSize() == c.kept);
    }
    // Through the attribute path too, 0 and text that is not a number leave the last value of 30.
    bar.SetAttribute(L"linesize", L"0");
    CHECK(bar.GetLineSize() == 30);
    bar.SetAttribute(L"linesize", L"not a number");
    CHECK(bar.GetLineSize() == 30);
}

TEST_CASE("holding a button scrolls a line at once, then on every tick from the sixth")
{
    ScaledManager scaled(96);
    NotifyRecorder recorder(scaled.manager);
    CScrollBarUI bar;
    bar.SetManager(&scaled.manager, NULL, false);
    bar.SetPos(CUIRect(0, 0, 16, 200), false);
    bar.SetScrollPos(50);

    // At position 50 a press on button 1 steps one line of 8 at once, to 42, with one
    // notification.
    Send(&bar, UIEventType::ButtonDown, 8, 8);
    CHECK((bar.GetButton1State() & kPushed) != 0);
    CHECK(bar.GetScrollPos() == 42);
    CHECK(recorder.Count(L"scroll", &bar) == 1);
    // Five ticks are the wait before repeating, so nothing moves.
    for (int tick = 1; tick <= 5; ++tick)
        Tick(&bar);
    CHECK(bar.GetScrollPos() == 42);
    CHECK(recorder.Count(L"scroll", &bar) == 1);
    // The sixth and seventh ticks each step another line: 34, then 26.
    Tick(&bar);
    CHECK(bar.GetScrollPos() == 34);
    Tick(&bar);
    CHECK(bar.GetScrollPos() == 26);
    CHECK(recorder.Count(L"scroll", &bar) == 3);
    Send(&bar, UIEventType::ButtonUp, 8, 8);
    CHECK((bar.GetButton1State() & kPushed) == 0);

    // Button 2, then a press on the track after the thumb pages by the bar's length.
    Send(&bar, UIEventType::ButtonDown, 8, 195);
    CHECK(bar.GetScrollPos() == 34);
    Send(&bar, UIEventType::ButtonUp, 8, 195);
    bar.SetScrollPos(0);
    // With range 100 the thumb spans roughly the start of the track at position 0, so 170 lies
    // after it. The page step pushes 0 past the range and it clamps at 100.
    Send(&bar, UIEventType::ButtonDown, 8, 170);
    CHECK(bar.GetScrollPos() == 100);
    Send(&bar, UIEventType::ButtonUp, 8, 170);
    // At position 100 the thumb sits at the end of the track, so 20 lies before it and paging goes
    // back to 0.
    Send(&bar, UIEventType::ButtonDown, 8, 20);
    CHECK(bar.GetScrollPos() == 0);
    Send(&bar, UIEventType::ButtonUp, 8, 20);
}

TEST_CASE("an owned bar's buttons scroll its owner")
{
    ScrolledList list(NULL);
    const POINT down = Middle(list.bar->GetButton2Rect());
    Send(list.bar, UIEventType::ButtonDown, down.x, down.y);
    // Without a manager the line step is 8.
    CHECK(list.layout.GetScrollPos().cy == 8);
    CheckRect(list.child->GetPos(), {0, -8, 84, 992});
    for (int tick = 1; tick <= 6; ++tick)
        Tick(list.bar);
    // The repeat starts on the sixth tick, so six ticks add one line: 8 + 8 = 16.
    CHECK(list.layout.GetScrollPos().cy == 16);
    Send(list.bar, UIEventType::ButtonUp, down.x, down.y);
}

TEST_CASE("dragging the thumb of an owned bar moves the owner on timer ticks")
{
    ScaledManager scaled(96);
    NotifyRecorder recorder(scaled.manager);
    ScrolledList list(&scaled.manager);
    CScrollBarUI* bar = list.bar;
    // Track 168, thumb 200 * 168 / 1000 = 33, free track 135.
    CheckRect(bar->GetThumbRect(), {84, 16, 100, 49});

    // Grabbing the middle of the thumb means the later moves are pure offsets from the grab point.
    const POINT grab = Middle(bar->GetThumbRect());
    Send(bar, UIEventType::ButtonDown, grab.x, grab.y);
    CHECK((bar->GetThumbState() & (kCaptured | kPushed)) == (kCaptured | kPushed));
    Send(bar, UIEventType::MouseMove, grab.x, grab.y + 27);
    CHECK(list.layout.GetScrollPos().cy == 0);  // nothing moves before the tick
    Tick(bar);
    CHECK(list.layout.GetScrollPos().cy == 160);  // 27 * 800 / 135
    CheckRect(list.child->GetPos(), {0, -160, 84, 840});
    CHECK(recorder.LastWParam(L"scroll", &list.layout) == 21);  // (160 + 8) / 8
    CHECK(recorder.Count(L"scroll", bar) == 1);

    // Far past the end: the last position, never beyond.
    Send(bar, UIEventType::MouseMove, grab.x, grab.y + 5000);
    Tick(bar);
    CHECK(list.layout.GetScrollPos().cy == 800);
    Send(bar, UIEventType::MouseMove, grab.x, grab.y - 5000);
    Tick(bar);
    CHECK(list.layout.GetScrollPos().cy == 0);
    Send(bar, UIEventType::ButtonUp, grab.x, grab.y);
    // Release clears every thumb bit, hot included.
    CHECK(bar->GetThumbState() == 0);
}

TEST_CASE("thumb drags map the pointer over the real free track")
{
    struct Case
    {
        const char* name;
        int dpi;
        const wchar_t* barAttributes;
        int pointerMove;
        int position;
    };
    // Half the free track is half the range. At 150 % the child is 1500 high (range
    // 1300) and the bar 24 wide: track 152, thumb at its minimum 24, free track 128.
    // Without buttons the whole 200 is track: thumb 40 (26 at 150 %), free 160 (174).
    const Case cases[] = {
        {"150 %", 144, L"", 64, 650},
        {"buttons hidden", 96, L"showbutton1=\"false\" showbutton2=\"false\"", 80, 400},
        {"buttons hidden at 150 %", 144, L"showbutton1=\"false\" showbutton2=\"false\"", 87, 650},
    };
    // Traced rows: at 150 %, 64 of 128 free pixels is half of 1300, which is 650. With the buttons
    // hidden, 80 of 160 is half of 800, and 87 of 174 is half of 1300. Each row builds a fresh
    // manager and list at its own dpi.
    for (const Case& c : cases) {
        INFO(c.name);
        ScaledManager scaled(c.dpi);
        ScrolledList list(&scaled.manager, c.barAttributes);
        CScrollBarUI* bar = list.bar;
        // The drag mapping needs a range to spread the free track over.
        REQUIRE(bar->GetScrollRange() > 0);
        const POINT grab = Middle(bar->GetThumbRect());
        Send(bar, UIEventType::ButtonDown, grab.x, grab.y);
        Send(bar, UIEventType::MouseMove, grab.x, grab.y + c.pointerMove);
        Tick(bar);
        CHECK(list.layout.GetScrollPos().cy == c.position);
        Send(bar, UIEventType::ButtonUp, grab.x, grab.y);
    }
}

TEST_CASE("with range 0 the thumb fills the track and a drag changes nothing")
{
    ScaledManager scaled(96);
    CScrollBarUI bar;
    bar.SetManager(&scaled.manager, NULL, false);
    bar.SetScrollRange(0);
    bar.SetPos(CUIRect(0, 0, 16, 200), false);
    CheckRect(bar.GetThumbRect(), {0, 16, 16, 184});
    // A 50-pixel drag over a range of 0 yields an offset of 0.
    Send(&bar, UIEventType::ButtonDown, 8, 100);
    Send(&bar, UIEventType::MouseMove, 8, 150);
    Tick(&bar);
    CHECK(bar.GetScrollPos() == 0);
    Send(&bar, UIEventType::ButtonUp, 8, 150);
}

// A 48-high bar is three 16-pixel thicknesses, which leaves a track of only 16, too short for a
// thumb.
TEST_CASE("a bar too short for a thumb shows only its buttons")
{
    CScrollBarUI bar;
    bar.SetPos(CUIRect(0, 0, 16, 48), false);
    CheckRect(bar.GetButton1Rect(), {0, 0, 16, 16});
    CheckRect(bar.GetButton2Rect(), {0, 32, 16, 48});
    CheckRect(bar.GetThumbRect(), {0, 0, 0, 0});
    // A press between the buttons pages (toward the end: there is no thumb to be before).
    Send(&bar, UIEventType::ButtonDown, 8, 24);
    // The page step equals the bar's length of 48.
    CHECK(bar.GetScrollPos() == 48);
    Send(&bar, UIEventType::ButtonUp, 8, 24);
}

TEST_CASE("hot states follow the pointer; disabling clears every state")
{
    CScrollBarUI bar;
    bar.SetPos(CUIRect(0, 0, 16, 200), false);
    const POINT thumb = Middle(bar.GetThumbRect());
    // Entering at (8, 190), over button 2, marks both buttons hot but not the thumb.
    Send(&bar, UIEventType::MouseEnter, 8, 190);
    CHECK((bar.GetButton1State() & kHot) != 0);
    CHECK((bar.GetButton2State() & kHot) != 0);
    CHECK((bar.GetThumbState() & kHot) == 0);
    Send(&bar, UIEventType::MouseMove, thumb.x, thumb.y);
    CHECK((bar.GetThumbState() & kHot) != 0);
    Send(&bar, UIEventType::MouseMove, 8, 190);
    CHECK((bar.GetThumbState() & kHot) == 0);
    Send(&bar, UIEventType::MouseMove, thumb.x, thumb.y);
    // Leaving clears every part's state.
    Send(&bar, UIEventType::MouseLeave, 8, 300);
    CHECK(bar.GetButton1State() == 0);
    CHECK(bar.GetThumbState() == 0);

    Send(&bar, UIEventType::MouseEnter, 8, 8);
    // Disabling clears the hot bits set by the enter just before, and the next press does not
    // scroll.
    bar.SetEnabled(false);
    CHECK(bar.GetButton1State() == 0);
    CHECK(bar.GetButton2State() == 0);
    Send(&bar, UIEventType::ButtonDown, 8, 8);
    CHECK(bar.GetScrollPos() == 0);
}

TEST_CASE("a bar whose mouse is disabled passes mouse input to its owner")
{
    ScrolledList list(NULL);
    // Disabling the layout's mouse reaches its bar too.
    list.layout.SetMouseEnabled(false);
    CHECK_FALSE(list.bar->IsMouseEnabled());
    UIEvent wheel = MakeUIEvent(UIEventType::ScrollWheel, list.bar);
    wheel.wParam = 1;
    list.layout.SetMouseEnabled(true);
    // With the layout re-enabled and only the bar disabled, one wheel step delivered to the bar
    // scrolls the layout by a line of 8.
    list.bar->SetMouseEnabled(false);
    list.bar->HandleEvent(wheel);
    CHECK(list.layout.GetScrollPos().cy == 8);
}

TEST_CASE("scroll bar attributes")
{
    CScrollBarUI bar;
    // Name and value are matched regardless of case. Turning horizontal gives a fixed height of 16
    // and clears the fixed width.
    bar.SetAttribute(L"HOR", L"TRUE");
    CHECK(bar.IsHorizontal());
    CHECK(bar.GetFixedHeight() == 16);
    CHECK(bar.GetFixedWidth() == 0);
    bar.SetAttribute(L"range", L"300");
    // The value is clamped to the range just set: 500 becomes 300.
    bar.SetAttribute(L"value", L"500");
    CHECK(bar.GetScrollRange() == 300);
    CHECK(bar.GetScrollPos() == 300);
    bar.SetAttribute(L"showbutton2", L"false");
    CHECK_FALSE(bar.GetShowButton2());
    CHECK(wcscmp(bar.GetClass(), L"ScrollBarUI") == 0);
    CHECK(bar.GetInterface(L"scrollbar") == &bar);

    // A thickness from the skin is kept when the bar turns horizontal.
    CScrollBarUI sized;
    sized.SetAttribute(L"height", L"10");
    sized.SetHorizontal(true);
    CHECK(sized.GetFixedHeight() == 10);
}

TEST_CASE("parts without images are drawn as 2-pixel outlines")
{
    // The root fills the window, so the 16-wide bar gets the whole height of 150.
    SkinTest::TestWindow window;
    CHorizontalLayoutUI* root = new CHorizontalLayoutUI;
    CScrollBarUI* bar = SkinTest::Make(new CScrollBarUI, L"width=\"16\"");
    root->AddChild(bar);
    window.Attach(root);
    CheckRect(bar->GetPos(), {0, 0, 16, 150});

    const SkinTest::Pixels p = window.RenderControl(bar);
    // Button 1 at 0..16; the thumb 150 * 118 / 250 = 70 long from 16; button 2 at 134..150.
    CHECK(p.Rgb(0, 8) == 0x85E4FF);
    CHECK(p.Rgb(8, 8) == 0xFFFFFF);
    CHECK(p.Rgb(0, 50) == 0x85E4FF);  // thumb
    CHECK(p.Rgb(8, 50) == 0xFFFFFF);
    CHECK(p.Rgb(8, 110) == 0xFFFFFF);  // track after the thumb: no outline
    CHECK(p.Rgb(8, 149) == 0x85E4FF);  // button 2's bottom edge
}
