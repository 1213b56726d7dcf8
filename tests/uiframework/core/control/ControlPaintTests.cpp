/*
 * Checks that a single control paints its background, borders and gradients as expected, that a
 * change under a hidden container invalidates nothing, and that sizes from the skin scale with the
 * DPI. Most cases build the OneControl fixture: a white root with one floating control at (20, 20,
 * 120, 80), attached to a TestWindow. They then read pixels back from TestWindow::Capture or from
 * a DibCanvas and compare single pixels or counts.
 */
#include <doctest/doctest.h>

#include "ContainerUI.h"
#include "ControlUI.h"
#include "TestWindow.h"

#include <algorithm>

using namespace SkinUI;
using namespace SkinTest;

namespace {

// One control at (20, 20, 120, 80) over a white root.
struct OneControl
{
    // The fixed float and pos list goes in before the caller's attributes, so a case can add to or
    // override it; the root then gets the control before the window attaches the root.
    explicit OneControl(const wchar_t* attributes)
    {
        root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
        control = new CControlUI;
        control->ApplyAttributeList(L"float=\"true\" pos=\"20,20,120,80\"");
        control->ApplyAttributeList(attributes);
        root->AddChild(control);
        window.Attach(root);
    }
    TestWindow window;
    CContainerUI* root;
    CControlUI* control;
};

}  // namespace

TEST_CASE("an opaque background fills only the paint rectangle; a translucent one the whole control")
{
    struct Case
    {
        DWORD color;
        int expectedPixels;
    };
    // Painting the control with a 10 x 10 dirty rectangle into a fresh picture.
    const Case cases[] = {{0xFFFF0000, 100}, {0x80FF0000, 6000}};
    // Expected counts: 100 is the 10 x 10 dirty rectangle; 6000 is the control's whole 100 x 60
    // area, so a translucent colour ignores the dirty rectangle.
    for (const Case& c : cases) {
        OneControl f(L"");
        f.control->SetBkColor(c.color);
        DibCanvas canvas(200, 150);
        const RECT dirty = {30, 30, 40, 40};
        f.control->PaintControl(canvas.dc, dirty);
        const Pixels pixels = canvas.Read();
        // Counts every pixel of the 200 x 150 canvas that is no longer 0xFFFFFFFF after painting.
        const int changed =
            200 * 150 - static_cast<int>(std::count(pixels.data.begin(), pixels.data.end(), 0xFFFFFFFF));
        CHECK(changed == c.expectedPixels);
    }
}

TEST_CASE("borders: uniform, per side, focus colour and round corners")
{
    {
        // A 1-pixel border lands on x 20 and 119 and on y 20 and 79 (right and bottom exclusive),
        // while the centre stays root white because the control has no background.
        OneControl f(L"bordercolor=\"#FF000000\" bordersize=\"1\"");
        const Pixels p = f.window.Capture();
        CHECK(p.Rgb(20, 50) == 0x000000);
        CHECK(p.Rgb(119, 50) == 0x000000);
        CHECK(p.Rgb(70, 20) == 0x000000);
        CHECK(p.Rgb(70, 79) == 0x000000);
        CHECK(p.Rgb(70, 50) == 0xFFFFFF);
    }
    {
        // With four values and only the last non-zero, only the bottom edge gets the blue border;
        // top and left stay white.
        OneControl f(L"bordercolor=\"#FF0000FF\" bordersize=\"0,0,0,3\"");
        const Pixels p = f.window.Capture();
        CHECK(p.Rgb(70, 79) == 0x0000FF);
        CHECK(p.Rgb(70, 20) == 0xFFFFFF);
        CHECK(p.Rgb(20, 50) == 0xFFFFFF);
    }
    {
        OneControl f(L"bordercolor=\"#FF000000\" focusbordercolor=\"#FFFF0000\" bordersize=\"2\"");
        CHECK(f.window.Capture().Rgb(70, 20) == 0x000000);
        // The focus colour replaces the normal border colour once the control has focus and the
        // window is painted again.
        f.control->SetFocus();
        f.window.Paint();
        CHECK(f.window.Capture().Rgb(70, 20) == 0xFF0000);
    }
    {
        OneControl f(L"bkcolor=\"#FF00FF00\" borderround=\"20,20\"");
        const Pixels p = f.window.Capture();
        // The rounded clip leaves the very corner unpainted.
        CHECK(p.Rgb(20, 20) == 0xFFFFFF);
        CHECK(p.Rgb(70, 50) == 0x00FF00);
        CHECK(p.Rgb(70, 20) == 0x00FF00);
    }
}

TEST_CASE("gradients run vertically unless asked for horizontal")
{
    {
        // Two colours without gradient="hor" run top to bottom: the low byte (blue channel) grows
        // downward and stays the same across a row.
        OneControl f(L"bkcolor=\"#FF000000\" bkcolor2=\"#FFFFFFFF\"");
        const Pixels p = f.window.Capture();
        CHECK((p.Rgb(70, 22) & 0xFF) < (p.Rgb(70, 77) & 0xFF));
        CHECK(p.Rgb(22, 50) == p.Rgb(117, 50));
    }
    {
        OneControl f(L"bkcolor=\"#FF000000\" bkcolor2=\"#FFFFFFFF\" gradient=\"hor\"");
        const Pixels p = f.window.Capture();
        CHECK((p.Rgb(22, 50) & 0xFF) < (p.Rgb(117, 50) & 0xFF));
    }
}

TEST_CASE("a control inside a hidden container invalidates nothing")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CContainerUI* box = Make(new CContainerUI, L"float=\"true\" pos=\"0,0,100,100\"");
    CControlUI* child = Make(new CControlUI, L"float=\"true\" pos=\"10,10,20,20\"");
    box->AddChild(child);
    root->AddChild(box);
    window.Attach(root);
    box->SetVisible(false);
    window.Paint();
    // Clearing the pending update region first means GetUpdateRect below sees only what SetBkColor
    // invalidated.
    ValidateRect(window.Handle(), NULL);
    child->SetBkColor(0xFF123456);
    RECT update;
    CHECK_FALSE(GetUpdateRect(window.Handle(), &update, FALSE));
}

TEST_CASE("sizes from the skin are scaled when read at 150 %")
{
    TestWindow window;
    CControlUI* control =
        Make(new CControlUI, L"width=\"20\" height=\"10\" minwidth=\"4\" padding=\"2,2,2,2\" bordersize=\"2\"");
    window.Attach(control);
    // 144 DPI is 150 % of 96, so each size is read scaled after attaching: 20 to 30, 10 to 15, 4
    // to 6, 2 to 3; MeasureSize gives the scaled fixed width too.
    window.Manager().GetDPIScaler()->SetDPI(144);
    CHECK(control->GetFixedWidth() == 30);
    CHECK(control->GetFixedHeight() == 15);
    CHECK(control->GetMinWidth() == 6);
    CHECK(control->GetPadding().left == 3);
    CHECK(control->GetBorderSize() == 3);
    CHECK(control->MeasureSize(CUISize(0, 0)).cx == 30);
}
