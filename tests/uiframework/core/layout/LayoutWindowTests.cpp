// Layouts and scroll bars in a real window: clipped painting read back as pixels, hit
// tests, wheel and mouse input through window messages, timers by WM_TIMER, and the cost
// rules (only visible rows painted, one relayout for many requests).
#include <doctest/doctest.h>

#include "ContainerUI.h"
#include "HorizontalLayoutUI.h"
#include "ScrollBarUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using SkinTest::Make;
using SkinTest::NotifyRecorder;
using SkinTest::TestWindow;

namespace {

const DWORD kWhite = 0xFFFFFF;
const DWORD kBlue = 0x0000FF;
const DWORD kRed = 0xFF0000;
const DWORD kGreen = 0x00FF00;
// The first control timer of a window gets this window timer id.
const UINT_PTR kFirstTimerId = 17;

// Counts how often it is painted and placed.
class CountingControl : public CControlUI
{
public:
    void PaintControl(HDC dc, const RECT& dirty) override
    {
        RECT meet;
        if (IntersectRect(&meet, &dirty, &m_itemRect))
            ++painted;
        CControlUI::PaintControl(dc, dirty);
    }
    void SetPos(RECT rect, bool needInvalidate) override
    {
        ++placed;
        CControlUI::SetPos(rect, needInvalidate);
    }
    int painted = 0;
    int placed = 0;
};

class CountingLayout : public CVerticalLayoutUI
{
public:
    void SetPos(RECT rect, bool needInvalidate) override
    {
        ++placed;
        CVerticalLayoutUI::SetPos(rect, needInvalidate);
    }
    int placed = 0;
};

// 200 x 150 window: a white root with inset 10 holding a blue list with inset 5 and a
// vertical bar, whose ten rows (30 high) alternate red and green. The list is at
// (10, 10, 190, 140); its inner rectangle (15, 15, 169, 135); range 300 - 120 = 180.
struct ListWindow
{
    ListWindow()
    {
        root = Make(new CVerticalLayoutUI, L"bkcolor=\"#FFFFFFFF\" inset=\"10,10,10,10\"");
        CHorizontalLayoutUI* row = new CHorizontalLayoutUI;
        list = Make(new CVerticalLayoutUI, L"bkcolor=\"#FF0000FF\" inset=\"5,5,5,5\" vscrollbar=\"true\"");
        for (int i = 0; i < 10; ++i)
            list->AddChild(Make(new CControlUI, i % 2 ? L"height=\"30\" bkcolor=\"#FF00FF00\""
                                                      : L"height=\"30\" bkcolor=\"#FFFF0000\""));
        row->AddChild(list);
        root->AddChild(row);
        window.Attach(root);
    }
    TestWindow window;
    CVerticalLayoutUI* root;
    CVerticalLayoutUI* list;
};

}  // namespace

TEST_CASE("a scrolled list in nested layouts paints its rows inside its inner rectangle only")
{
    ListWindow w;
    CScrollBarUI* bar = w.list->GetVScrollBar();
    REQUIRE(bar->IsVisible());
    CHECK(w.list->GetScrollRange().cy == 180);
    w.list->SetScrollPos(CUISize(0, 45));
    w.window.Paint();
    const SkinTest::Pixels p = w.window.Capture();

    CHECK(p.Rgb(5, 5) == kWhite);     // root
    CHECK(p.Rgb(50, 12) == kBlue);    // list's top inset: row 1 (at 0..30) is clipped away
    CHECK(p.Rgb(50, 20) == kGreen);   // row 1
    CHECK(p.Rgb(50, 40) == kRed);     // row 2 at 30..60
    CHECK(p.Rgb(50, 137) == kBlue);   // bottom inset: row 5 (120..150) is clipped away
    CHECK(p.Rgb(167, 50) == kRed);    // near the right of the inner rectangle
    CHECK(p.Rgb(176, 100) == kBlue);  // under the bar, inside its track: no row
    CHECK(p.Rgb(192, 50) == kWhite);  // right of the list
    // The bar is painted over everything: its outline in the bar's column.
    CHECK(p.CountRgb(CUIRect(169, 15, 185, 135), 0x85E4FF) > 0);
}

TEST_CASE("hit tests in a window find rows only inside the inner rectangle")
{
    ListWindow w;
    w.list->SetScrollPos(CUISize(0, 45));
    CPaintManagerUI& manager = w.window.Manager();
    CHECK(manager.FindControlAtPoint(CUIPoint(50, 20)) == w.list->GetChildAt(1));
    CHECK(manager.FindControlAtPoint(CUIPoint(50, 12)) == w.list);
    CHECK(manager.FindControlAtPoint(CUIPoint(50, 137)) == w.list);
    CHECK(manager.FindControlAtPoint(CUIPoint(176, 100)) == w.list->GetVScrollBar());
}

TEST_CASE("the wheel over a row scrolls the list by a line and it tells its listeners")
{
    ListWindow w;
    NotifyRecorder recorder(w.window.Manager());
    const int line = w.window.Manager().GetDefaultFontInfo()->metrics.tmHeight + 8;
    REQUIRE(line > 8);
    w.window.Wheel(50, 50, -120);
    CHECK(w.list->GetScrollPos().cy == line);
    CHECK(w.list->GetChildAt(0)->GetPos().top == 15 - line);
    CHECK(recorder.Count(L"scroll") == 2);  // the list, and its bar for itself
    w.window.Wheel(50, 50, 120);
    CHECK(w.list->GetScrollPos().cy == 0);
}

TEST_CASE("holding a bar button repeats on WM_TIMER from the sixth tick")
{
    ListWindow w;
    CScrollBarUI* bar = w.list->GetVScrollBar();
    const RECT down = bar->GetButton2Rect();
    const int line = w.window.Manager().GetDefaultFontInfo()->metrics.tmHeight + 8;
    w.window.LeftDown((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    CHECK(w.list->GetScrollPos().cy == line);
    for (int tick = 1; tick <= 5; ++tick)
        w.window.FireTimer(kFirstTimerId);
    CHECK(w.list->GetScrollPos().cy == line);
    w.window.FireTimer(kFirstTimerId);
    CHECK(w.list->GetScrollPos().cy == 2 * line);
    w.window.LeftUp((down.left + down.right) / 2, (down.top + down.bottom) / 2);
    w.window.FireTimer(kFirstTimerId);  // stopped: nothing more
    CHECK(w.list->GetScrollPos().cy == 2 * line);
}

TEST_CASE("dragging the thumb with the mouse scrolls on timer ticks")
{
    ListWindow w;
    NotifyRecorder recorder(w.window.Manager());
    CScrollBarUI* bar = w.list->GetVScrollBar();
    const RECT thumb = bar->GetThumbRect();
    const int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    // Track 120 - 32 = 88, thumb 120 * 88 / 300 = 35, free track 53: 53 pixels is the range.
    w.window.LeftDown(x, y);
    w.window.MouseMove(x, y + 53, MK_LBUTTON);
    CHECK(w.list->GetScrollPos().cy == 0);
    w.window.FireTimer(kFirstTimerId);
    CHECK(w.list->GetScrollPos().cy == 180);
    CHECK(recorder.Count(L"scroll") == 2);
    w.window.LeftUp(x, y + 53);
    w.window.Paint();
    CHECK(w.window.Capture().Rgb(50, 130) == kGreen);  // the last row now shows at the bottom
}

TEST_CASE("a deferred separator drag shows a line, then resizes on release")
{
    TestWindow window;
    CHorizontalLayoutUI* root = Make(new CHorizontalLayoutUI, L"bkcolor=\"#FFFFFFFF\"");
    CHorizontalLayoutUI* panel = Make(new CHorizontalLayoutUI, L"width=\"80\" sepwidth=\"6\"");
    root->AddChild(panel);
    root->AddChild(new CControlUI);
    window.Attach(root);

    window.LeftDown(77, 50);
    window.MouseMove(117, 50, MK_LBUTTON);
    window.Paint();
    SkinTest::Pixels p = window.Capture();
    CHECK(p.Rgb(118, 50) != kWhite);  // the strip at its new place, darkened
    CHECK(p.Rgb(77, 50) == kWhite);   // the old place is clear again
    CHECK(panel->GetPos().right == 80);
    window.LeftUp(117, 50);
    window.Paint();
    CHECK(panel->GetPos().right == 120);
    CHECK(window.Capture().Rgb(118, 50) == kWhite);
}

TEST_CASE("painting a long list costs the visible rows")
{
    TestWindow window;
    CVerticalLayoutUI* list = Make(new CVerticalLayoutUI, L"vscrollbar=\"true\" bkcolor=\"#FFFFFFFF\"");
    std::vector<CountingControl*> rows;
    for (int i = 0; i < 3000; ++i) {
        CountingControl* row = Make(new CountingControl, L"height=\"20\"");
        rows.push_back(row);
        list->AddChild(row);
    }
    // Adding places nothing; the first paint places every row once.
    CHECK(rows[0]->placed == 0);
    window.Attach(list);
    CHECK(rows[0]->placed >= 1);
    CHECK(rows[2999]->placed == rows[0]->placed);

    for (CountingControl* row : rows)
        row->painted = 0;
    list->SetScrollPos(CUISize(0, 20 * 1000));
    window.Paint();
    int paintedRows = 0;
    for (CountingControl* row : rows)
        paintedRows += row->painted > 0 ? 1 : 0;
    // 150 visible pixels of 20-pixel rows.
    CHECK(paintedRows <= 9);
    CHECK(rows[1000]->painted == 1);
    CHECK(rows[999]->painted == 0);
}

TEST_CASE("many layout requests in one message place the layout once")
{
    TestWindow window;
    CountingLayout* list = new CountingLayout;
    for (int i = 0; i < 200; ++i)
        list->AddChild(Make(new CControlUI, L"height=\"10\""));
    window.Attach(list);
    list->placed = 0;
    for (int i = 0; i < list->GetChildCount(); ++i)
        list->GetChildAt(i)->SetFixedHeight(12);
    window.Paint();
    CHECK(list->placed == 1);
    CHECK(list->GetChildAt(199)->GetPos().top == 199 * 12);
}

TEST_CASE("a removed child lives until the window's deferred work")
{
    struct Counted : CControlUI
    {
        explicit Counted(int* destroyed) : destroyed(destroyed) {}
        ~Counted() override { ++*destroyed; }
        int* destroyed;
    };
    int destroyed = 0;
    TestWindow window;
    CVerticalLayoutUI* list = new CVerticalLayoutUI;
    CControlUI* row = new Counted(&destroyed);
    list->AddChild(row);
    list->AddChild(new CControlUI);
    window.Attach(list);
    CHECK(list->RemoveChild(row));
    CHECK(list->GetChildCount() == 1);
    CHECK(destroyed == 0);
    window.PumpUntilIdle();
    CHECK(destroyed == 1);
}
