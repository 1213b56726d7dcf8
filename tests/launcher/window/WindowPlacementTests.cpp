/*
 * Tests where the main window ends up when typing grows it from its mini height to its list
 * height, and the rectangle helper KeptInsideWorkArea that such placement relies on. Each
 * placement case builds a MainWindowFixture from quiet services. When the case gives a fake work
 * area, it routes workAreaOf to FakeWorkArea, which reads the shared g_fakeWorkArea. The case may
 * rescale the window with WM_DPICHANGED, then places the mini window, types, and checks the grown
 * and shrunk rectangles. g_fakeWorkArea must hold the case's area before the fixture exists, since
 * the window asks for its area through that service.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "ListUI.h"
#include "MainWindowFixture.h"
#include "ScrollBarUI.h"
#include "WorkArea.h"

// Where the window is when it grows into its result list: inside the work area of its
// monitor, on small screens and at high DPI alike.

namespace {

// The work area a test makes the window's monitor have (a screen of another size than the
// X server's).
RECT g_fakeWorkArea;
// Has the shape of services.workAreaOf. It ignores the window handle and returns whatever the
// running case last stored in g_fakeWorkArea.
RECT FakeWorkArea(HWND)
{
    return g_fakeWorkArea;
}

}  // namespace

TEST_CASE("the grown window stays inside its monitor's work area: moved up, and cut to it only when taller")
{
    // Asked once with a null window; this real area is the expectation for the case whose workArea
    // is empty.
    const RECT screen = WorkAreaOf(NULL);
    struct Case
    {
        const char* name;
        RECT workArea;  // empty: the monitor's own
        int dpi;
        int miniTop;      // -1: centred in the work area
        int grownTop;     // -1: the work area's bottom less the grown height
        int grownHeight;  // -1: the list layout's height, scaled
    };
    const Case cases[] = {
        {"1024 x 768", {0, 0, 1024, 768}, 96, -1, -1, -1},
        {"1024 x 768, task bar at the top", {0, 40, 1024, 768}, 96, -1, -1, -1},
        {"the monitor's own at 150 %", {0, 0, 0, 0}, 144, -1, -1, -1},
        {"taller than the work area at 150 %: the area's height, at its top", {0, 0, 1024, 768}, 144, -1, 0, 768},
        {"taller than the work area at 150 %, task bar at the top", {0, 40, 1024, 768}, 144, -1, 40, 728},
        {"taller than the work area at 200 %, centred high up", {0, 0, 1280, 800}, 192, 20, 0, 800},
        {"room enough below: it grows in place", {0, 0, 1024, 768}, 96, 100, 100, -1},
        {"a second monitor to the right", {1024, 0, 1280, 600}, 96, -1, -1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        MainWndServices services = MainWindowFixture::QuietServices();
        // IsRectEmpty is true when the width or height is not positive, so the {0, 0, 0, 0} case
        // keeps the monitor's real work area.
        const bool fake = !IsRectEmpty(&c.workArea);
        g_fakeWorkArea = c.workArea;
        if (fake)
            services.workAreaOf = FakeWorkArea;
        const RECT area = fake ? c.workArea : screen;
        MainWindowFixture f(true, services);
        f.IndexReady();
        // Simulates arriving on a monitor at c.dpi. The suggested rectangle keeps the top-left
        // corner, scales the width by dpi/96 and sets the height to the scaled mini height; at 144
        // a width w becomes MulDiv(w, 144, 96) = 1.5 w. Pump lets the window handle what the
        // message sets off before its rectangle is read.
        if (c.dpi != 96) {
            RECT suggested = f.WindowRect();
            suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, c.dpi, 96);
            suggested.bottom = suggested.top + MulDiv(CMainWnd::kMiniHeight, c.dpi, 96);
            SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), reinterpret_cast<LPARAM>(&suggested));
            f.Pump();
        }
        const RECT mini = f.WindowRect();
        const int width = mini.right - mini.left;
        const int miniHeight = mini.bottom - mini.top;
        // Every later expectation builds on this: the mini height is kMiniHeight scaled by dpi/96
        // with MulDiv's rounding.
        REQUIRE(miniHeight == MulDiv(CMainWnd::kMiniHeight, c.dpi, 96));
        // Centred horizontally in the area. The top is also centred unless the case fixes miniTop,
        // which puts the window high up or leaves room below it.
        const int left = area.left + (area.right - area.left - width) / 2;
        const int top = c.miniTop >= 0 ? c.miniTop : area.top + (area.bottom - area.top - miniHeight) / 2;
        // SWP_NOSIZE keeps the scaled size, so only the starting position changes before the
        // window grows.
        SetWindowPos(f.Handle(), NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        f.Type(L"a");
        const RECT grown = f.WindowRect();
        // Cases that set grownHeight are those where the scaled list height does not fit the area.
        // For example, the area 40..768 at 144 dpi gives 728, the area's own height, at top 40.
        const int grownHeight = c.grownHeight >= 0 ? c.grownHeight : MulDiv(CMainWnd::kListHeight, c.dpi, 96);
        CHECK(grown.bottom - grown.top == grownHeight);
        CHECK(grown.bottom <= area.bottom);
        CHECK(grown.left == left);
        CHECK(grown.right - grown.left == width);
        // By default the grown window is moved up until its bottom meets the area's bottom. The
        // "room enough below" case expects top 100, its own mini top, because it grows in place.
        const int expectedTop = c.grownTop >= 0 ? c.grownTop : area.bottom - grownHeight;
        CHECK(grown.top == expectedTop);
        CHECK(grown.top >= area.top);
        // Only the cut cases run this. Sixty hits are more than the shortened list shows, so its
        // scroll bar has to appear.
        if (c.grownHeight >= 0) {
            // Cut to the area, the list ends inside the window and scrolls to its last row.
            f.PostFiles(NumberedPaths("a", 60), 10);
            // Processes any pending paint before list and row positions are read.
            UpdateWindow(f.Handle());
            SkinUI::CListUI* list = f.Window()->GetResultList();
            RECT client;
            GetClientRect(f.Handle(), &client);
            CHECK(list->GetPos().bottom <= client.bottom);
            REQUIRE(list->GetVScrollBar() != NULL);
            CHECK(list->GetVScrollBar()->IsVisible());
            list->ScrollToBottom();
            // After ScrollToBottom, the last row must end at or above the list's bottom edge, so
            // it lies inside the visible part.
            CHECK(f.Row(f.RowCount() - 1)->GetPos().bottom <= list->GetPos().bottom);
        }

        // Shrinking back keeps the place it has.
        f.Erase();
        const RECT shrunk = f.WindowRect();
        CHECK(shrunk.top == grown.top);
        CHECK(shrunk.bottom - shrunk.top == miniHeight);
    }
}

TEST_CASE("a grown window that a scale change makes taller than its work area is cut to it")
{
    MainWndServices services = MainWindowFixture::QuietServices();
    g_fakeWorkArea = RECT{0, 0, 1024, 768};
    services.workAreaOf = FakeWorkArea;
    MainWindowFixture f(true, services);
    // Left 262 and top 100 on a 1024 x 768 area at 96 dpi; the REQUIRE below confirms that the
    // unscaled list height fits there.
    SetWindowPos(f.Handle(), NULL, 262, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    f.Type(L"a");
    const RECT grown = f.WindowRect();
    REQUIRE(grown.bottom - grown.top == CMainWnd::kListHeight);

    // Moved to a monitor at 150 %: the system suggests the same box one and a half times as big.
    RECT suggested = {grown.left, grown.top, grown.left + MulDiv(grown.right - grown.left, 3, 2),
                      grown.top + MulDiv(CMainWnd::kListHeight, 3, 2)};
    // The suggested height, 1.5 x kListHeight from top 100, is more than the area holds. The
    // expected result is the area's full height, 0..768, while left and right follow the
    // suggestion.
    SendMessageW(f.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    f.Pump();
    const RECT scaled = f.WindowRect();
    CHECK(scaled.top == 0);
    CHECK(scaled.bottom == 768);
    CHECK(scaled.left == suggested.left);
    CHECK(scaled.right == suggested.right);
}

TEST_CASE("keeping a rectangle inside a work area")
{
    struct Case
    {
        RECT window;
        RECT area;
        RECT kept;
    };
    // First: a window 520 tall from 487 would end at 1007, so it moves up to 248..768. Third: 800
    // tall in the 728-high area 40..768, so it is cut to the area. Fourth: 780 tall from 0, so it
    // is cut to 768. Fifth: it starts above the area at -30 and moves down to 0, keeping its 520
    // height. The others already fit and come back unchanged, including one on a second monitor
    // starting at x 1024.
    const Case cases[] = {
        {{10, 487, 510, 1007}, {0, 0, 1024, 768}, {10, 248, 510, 768}},
        {{10, 100, 510, 620}, {0, 0, 1024, 768}, {10, 100, 510, 620}},
        {{10, 100, 510, 900}, {0, 40, 1024, 768}, {10, 40, 510, 768}},
        {{10, 0, 510, 780}, {0, 0, 1024, 768}, {10, 0, 510, 768}},
        {{10, -30, 510, 490}, {0, 0, 1024, 768}, {10, 0, 510, 520}},
        {{1100, 500, 1600, 1020}, {1024, 0, 1920, 1040}, {1100, 500, 1600, 1020}},
    };
    for (const Case& c : cases) {
        const RECT kept = KeptInsideWorkArea(c.window, c.area);
        CHECK(EqualRect(&kept, &c.kept));
    }
}
