/*
 * Checks the paint manager's layout and paint path against captured pixels. The tree is painted
 * through an off-screen picture, window init and size notifications fire as expected, and layout
 * requests are batched into one pass. Painting skips controls outside the dirty rectangle, and
 * layered windows get their alpha fixed for GDI drawing and native children. Visibility changes
 * repaint only the changed place, yet the result must match a full repaint. CountingUI counts
 * SetPos and PaintBkColor calls, so a test can tell which controls were laid out or painted.
 */
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "PaintTestTree.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// Counts how often it is laid out and painted.
class CountingUI : public CControlUI
{
public:
    // Each layout call counts as one placement; the base call still does the real positioning.
    void SetPos(RECT rect, bool needInvalidate = true) override
    {
        ++placements;
        CControlUI::SetPos(rect, needInvalidate);
    }
    void PaintBkColor(HDC dc) override
    {
        ++paints;
        CControlUI::PaintBkColor(dc);
    }
    // Tests reset these after Attach, because attaching has already laid out and painted the
    // control once.
    int placements = 0;
    int paints = 0;
};

}  // namespace

TEST_CASE("a plain window paints its tree through the off-screen picture")
{
    TestWindow window;
    // bkcolor is ARGB: #FF0000FF is opaque blue for the root and #FFFF0000 opaque red for the box.
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FF0000FF\"");
    Place(root, Make(new CControlUI, L"bkcolor=\"#FFFF0000\""), L"box", 10, 20, 50, 60);
    window.Attach(root);

    const Pixels picture = window.Capture();
    // The capture is 200 pixels wide, the size the coordinates below rely on.
    REQUIRE(picture.width == 200);
    CHECK(picture.Rgb(15, 25) == 0xFF0000);
    CHECK(picture.Rgb(5, 5) == 0x0000FF);
    // The box spans 10..50 by 20..60 with right and bottom excluded, so (49,59) is its last red
    // pixel and (50,60) is already root blue.
    CHECK(picture.Rgb(49, 59) == 0xFF0000);
    CHECK(picture.Rgb(50, 60) == 0x0000FF);
}

TEST_CASE("the first layout raises windowinit once; a size change raises windowsize again")
{
    TestWindow window;
    NotifyRecorder recorder(window.Manager());
    CContainerUI* root = new CContainerUI;
    window.Attach(root);
    // The first pumped layout raises windowinit and windowsize once each.
    window.PumpUntilIdle();
    CHECK(recorder.Count(L"windowinit") == 1);
    CHECK(recorder.Count(L"windowsize") == 1);

    // A repaint with no size change must raise neither of them again.
    window.Repaint();
    window.PumpUntilIdle();
    CHECK(recorder.Count(L"windowinit") == 1);
    CHECK(recorder.Count(L"windowsize") == 1);

    // Resizing to 260x180 and painting raises only a second windowsize, and the root then takes
    // the new width of 260.
    SetWindowPos(window.Handle(), NULL, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.Paint();
    window.PumpUntilIdle();
    CHECK(recorder.Count(L"windowinit") == 1);
    CHECK(recorder.Count(L"windowsize") == 2);
    CHECK(root->GetPos().GetWidth() == 260);
}

TEST_CASE("many layout requests in one message are served by one layout pass")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CountingUI* child = Place(root, new CountingUI, L"child", 0, 0, 20, 20);
    window.Attach(root);
    // Reset here, because the first layout during Attach already placed the child.
    child->placements = 0;
    // Fifty width changes each ask the root for layout; the width ends at 20 + 49 = 69.
    for (int i = 0; i < 50; ++i) {
        child->SetFixedWidth(20 + i);
        root->RequestLayout();
    }
    // A single paint serves every queued request with exactly one SetPos on the child.
    window.Paint();
    CHECK(child->placements == 1);
    CHECK(child->GetPos().GetWidth() == 69);

    // Only the control that asked is placed again when the root needs nothing.
    child->placements = 0;
    // A request from the child alone places only the child again: one placement.
    child->RequestLayout();
    window.Paint();
    CHECK(child->placements == 1);
}

TEST_CASE("painting skips what lies outside the paint rectangle")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CountingUI* left = Place(root, Make(new CountingUI, L"bkcolor=\"#FF00FF00\""), L"left", 0, 0, 50, 50);
    CountingUI* right = Place(root, Make(new CountingUI, L"bkcolor=\"#FF00FF00\""), L"right", 100, 0, 150, 50);
    window.Attach(root);
    left->paints = right->paints = 0;
    // The dirty area 110..120 lies inside right (100..150) and misses left (0..50), so only
    // right's background is painted.
    const RECT area = {110, 10, 120, 20};
    window.Manager().InvalidateArea(area);
    window.Paint();
    CHECK(left->paints == 0);
    CHECK(right->paints == 1);
}

TEST_CASE("a float control re-laid by itself stays where its container puts it")
{
    TestWindow window;
    CContainerUI* outer = new CContainerUI;
    // inner sits at 50,40 in outer and floating at 10,10 in inner, so floating lands at 60,50 in
    // the window with width 30 - 10 = 20.
    CContainerUI* inner = Place(outer, new CContainerUI, L"inner", 50, 40, 150, 140);
    CountingUI* floating = Place(inner, new CountingUI, L"floating", 10, 10, 30, 30);
    window.Attach(outer);
    CHECK(floating->GetPos().left == 60);
    CHECK(floating->GetPos().top == 50);
    // Laying floating out by itself must keep its container's offset instead of putting it at
    // 10,10 of the window.
    floating->RequestLayout();
    window.Paint();
    CHECK(floating->GetPos().left == 60);
    CHECK(floating->GetPos().top == 50);
    CHECK(floating->GetPos().GetWidth() == 20);
}

TEST_CASE("a layered window gives GDI drawing full alpha and leaves empty pixels clear")
{
    TestWindow::Options options;
    options.layered = true;
    TestWindow window(options);
    CContainerUI* root = new CContainerUI;
    // Only the top width of bordersize is non-zero, so just a 2-pixel top line is drawn across
    // 10..90; the inside at y 30 has no background.
    Place(root, Make(new CControlUI, L"bordercolor=\"#FF0000FF\" bordersize=\"0,2,0,0\""), L"line", 10, 10, 90, 40);
    // #80FF0000 is red with alpha 0x80 (128), which must stay between 100 and 160 after blending.
    Place(root, Make(new CControlUI, L"bkcolor=\"#80FF0000\""), L"half", 100, 10, 150, 40);
    window.Attach(root);
    REQUIRE(window.Manager().IsLayered());

    const Pixels picture = window.Capture();
    REQUIRE(picture.width == 200);
    // Nothing drawn: transparent black.
    CHECK(picture.At(5, 100) == 0);
    // The top border, drawn by a GDI pen (alpha 0), is opaque now.
    CHECK(picture.Alpha(50, 10) == 255);
    // Rgb leaves out alpha; the border colour #FF0000FF is blue.
    CHECK(picture.Rgb(50, 10) == 0x0000FF);
    CHECK(picture.At(50, 30) == 0);
    // Half-transparent fills keep their alpha.
    CHECK(picture.Alpha(120, 20) > 100);
    CHECK(picture.Alpha(120, 20) < 160);
}

TEST_CASE("a layered window that changed while hidden shows its new picture as soon as it is shown")
{
    enum How {
        ByShowWindow,
        BySetWindowPos
    };
    // Both ways of showing the window must put the picture that changed while it was hidden on
    // screen at once.
    for (How how : {ByShowWindow, BySetWindowPos}) {
        CAPTURE(how);
        TestWindow::Options options;
        options.layered = true;
        TestWindow window(options);
        CContainerUI* root = new CContainerUI;
        CControlUI* label = Place(root, Make(new CControlUI, L"bkcolor=\"#FFFF0000\""), L"label", 10, 10, 90, 40);
        window.Attach(root);
        REQUIRE(window.Capture().Rgb(20, 20) == 0xFF0000);

        ShowWindow(window.Handle(), SW_HIDE);
        // Changed to green while hidden; the pump runs whatever the change queued while the window
        // stays hidden.
        label->SetBkColor(0xFF00FF00);
        window.PumpUntilIdle();
        // Shown and read back before any message is pumped: what the window surface was
        // given while it came up.
        if (how == ByShowWindow)
            ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
        else
            SetWindowPos(window.Handle(), NULL, 0, 0, 0, 0,
                         SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CHECK(window.Capture().Rgb(20, 20) == 0x00FF00);
        // Shown again with nothing changed: no second picture is needed, and the one
        // shown stays right.
        ShowWindow(window.Handle(), SW_HIDE);
        ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
        // Hiding and showing again with no change must still show green.
        CHECK(window.Capture().Rgb(20, 20) == 0x00FF00);
    }
}

TEST_CASE("a native child printed into a layered window is opaque over its whole rectangle")
{
    TestWindow::Options options;
    options.layered = true;
    TestWindow window(options);
    CContainerUI* root = new CContainerUI;
    window.Attach(root);
    // An EDIT child at 20,30 of size 120x24 covers x 20..139 and y 30..53, the ranges the alpha
    // loop scans.
    HWND edit = CreateWindowExW(0, L"EDIT", L"Hello", WS_CHILD | WS_VISIBLE | ES_LEFT, 20, 30, 120, 24, window.Handle(),
                                NULL, GetModuleHandleW(NULL), NULL);
    REQUIRE(edit != NULL);
    // A second attach of the same child fails, so each native window is kept only once.
    CHECK(window.Manager().AttachNativeWindow(edit));
    CHECK_FALSE(window.Manager().AttachNativeWindow(edit));
    window.Repaint();

    const Pixels picture = window.Capture();
    int clear = 0;
    for (int y = 30; y < 54; ++y) {
        for (int x = 20; x < 140; ++x) {
            // Counts the pixels inside the child that are not fully opaque; none are allowed.
            if (picture.Alpha(x, y) != 255)
                ++clear;
        }
    }
    CHECK(clear == 0);
    // Outside the child nothing was drawn.
    CHECK(picture.At(10, 10) == 0);

    // A destroyed child is dropped at the next paint.
    DestroyWindow(edit);
    window.Repaint();
    // Detach returns false because the paint has already dropped the destroyed child.
    CHECK_FALSE(window.Manager().DetachNativeWindow(edit));
}

TEST_CASE("WM_PRINTCLIENT paints the tree into the given DC")
{
    TestWindow window;
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FF00FF00\"");
    window.Attach(root);
    DibCanvas canvas(200, 150, 0);
    // WM_PRINTCLIENT carries the canvas DC in wParam and PRF_CLIENT in lParam; the green root must
    // be painted into that DC, checked at its centre (100,75).
    window.Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
    CHECK(canvas.Read().Rgb(100, 75) == 0x00FF00);
}

TEST_CASE("showing or hiding a float control repaints its own place, not its parent's whole area")
{
    TestWindow window;
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FF0000FF\"");
    CountingUI* sibling = Place(root, Make(new CountingUI, L"bkcolor=\"#FF00FF00\""), L"sibling", 0, 0, 50, 50);
    CountingUI* hint = Place(root, Make(new CountingUI, L"bkcolor=\"#FFFF0000\""), L"hint", 100, 60, 180, 90);
    window.Attach(root);
    const RECT hintPlace = {100, 60, 180, 90};
    // Hidden, shown, hidden: after each toggle the dirty area must equal hint's own place, and the
    // distant sibling is neither laid out nor painted.
    for (const bool visible : {false, true, false}) {
        CAPTURE(visible);
        sibling->placements = sibling->paints = 0;
        hint->SetVisible(visible);
        RECT dirty = {};
        // GetUpdateRect with FALSE reads the pending invalid area without erasing it; the area
        // must exist and match hintPlace exactly.
        CHECK(GetUpdateRect(window.Handle(), &dirty, FALSE));
        CHECK(EqualRect(&dirty, &hintPlace));
        window.Paint();
        CHECK(sibling->placements == 0);
        CHECK(sibling->paints == 0);
        const Pixels picture = window.Capture();
        // (140,75) shows red while hint is visible, and the blue root beneath it otherwise.
        CHECK(picture.Rgb(140, 75) == (visible ? 0xFF0000u : 0x0000FFu));
        CHECK(picture.Rgb(25, 25) == 0x00FF00u);
    }
}

namespace {

// How many pixels of what the window shows after the framework's own repaint of a change
// differ from the same state painted whole.
int PixelsMissedByOwnRepaint(TestWindow& window)
{
    // The pump and paint put whatever the framework queued for the change on screen; Repaint then
    // paints everything for the comparison.
    window.PumpUntilIdle();
    window.Paint();
    const Pixels own = window.Capture();
    window.Repaint();
    const Pixels whole = window.Capture();
    // Both captures must have the same size for the pixel-by-pixel count to compare like with
    // like.
    REQUIRE(own.data.size() == whole.data.size());
    int missed = 0;
    for (size_t i = 0; i < own.data.size(); ++i) {
        if (own.data[i] != whole.data[i])
            ++missed;
    }
    return missed;
}

void Resize(TestWindow& window, int width, int height)
{
    // Only the size changes; position, z-order and activation stay as they are.
    SetWindowPos(window.Handle(), NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TEST_CASE("what a visibility change shows after the framework's own repaint equals a whole repaint")
{
    // Each step changes the tree; the window is compared after each.
    struct Case
    {
        const char* name;
        const wchar_t* hintAttributes;
        std::vector<std::function<void(TestWindow&, CControlUI* hint, CControlUI* first)>> steps;
    };
    auto show = [](TestWindow&, CControlUI* hint, CControlUI*) { hint->SetVisible(true); };
    auto hide = [](TestWindow&, CControlUI* hint, CControlUI*) { hint->SetVisible(false); };
    // Each case takes a path where a hidden control's place may change before it shows again:
    // moved, realigned after a resize, toggled repeatedly, or with laid-out siblings shifting.
    const Case cases[] = {
        {"hidden from the start, then shown", L"visible=\"false\"", {show}},
        {"moved while hidden, then shown",
         L"",
         {hide, [](TestWindow&, CControlUI* hint, CControlUI*) { hint->SetFloatPosition(CUISize(20, 100)); }, show}},
        {"aligned right and bottom, the window resized while hidden, then shown",
         L"floatalign=\"right,bottom\"",
         {hide, [](TestWindow& window, CControlUI*, CControlUI*) { Resize(window, 260, 190); }, show}},
        {"shown and hidden again and again", L"visible=\"false\"", {show, hide, show, hide, show}},
        {"a control in the layout hidden and shown: its siblings move",
         L"",
         {[](TestWindow&, CControlUI*, CControlUI* first) { first->SetVisible(false); },
          [](TestWindow&, CControlUI*, CControlUI* first) { first->SetVisible(true); }}},
    };
    // Every case runs once in a plain window and once in a layered one.
    for (const bool layered : {false, true}) {
        for (const Case& c : cases) {
            CAPTURE(layered);
            CAPTURE(std::string(c.name));
            TestWindow::Options options;
            options.layered = layered;
            TestWindow window(options);
            // first and second stack vertically at 0..30 and 30..60; hint floats at
            // 120,70..180,100 beside them.
            CVerticalLayoutUI* root = Make(new CVerticalLayoutUI, L"bkcolor=\"#FF0000FF\"");
            CControlUI* first = Make(new CControlUI, L"height=\"30\" bkcolor=\"#FF00FF00\"");
            CControlUI* second = Make(new CControlUI, L"height=\"30\" bkcolor=\"#FFFFFF00\"");
            root->AddChild(first);
            root->AddChild(second);
            CControlUI* hint = Place(root, Make(new CControlUI, L"bkcolor=\"#FFFF0000\""), L"hint", 120, 70, 180, 100);
            // The case's attributes, applied after Place, may hide hint or change its alignment
            // before the window attaches.
            hint->ApplyAttributeList(c.hintAttributes);
            window.Attach(root);
            // The starting state must already match a whole repaint, so any difference found later
            // comes from a step.
            REQUIRE(PixelsMissedByOwnRepaint(window) == 0);
            for (size_t step = 0; step < c.steps.size(); ++step) {
                CAPTURE(step);
                c.steps[step](window, hint, first);
                CHECK(PixelsMissedByOwnRepaint(window) == 0);
            }
            // Whatever the steps, the last state shows in its place.
            const Pixels picture = window.Capture();
            if (hint->IsVisible()) {
                const RECT& place = hint->GetPos();
                REQUIRE(!IsRectEmpty(&place));
                CHECK(picture.Rgb(place.left + 1, place.top + 1) == 0xFF0000);
            }
            // second moves up to top 0 while first is hidden, and sits below first at 30
            // otherwise.
            CHECK(second->GetPos().top == (first->IsVisible() ? 30 : 0));
        }
    }
}
