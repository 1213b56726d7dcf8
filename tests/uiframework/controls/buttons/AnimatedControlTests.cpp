// The sliding tab layout and the fade button, stepped by WM_TIMER messages.
#include <doctest/doctest.h>

#include <vector>

#include "AnimationTabLayoutUI.h"
#include "ButtonFixture.h"
#include "FadeButtonUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ButtonTest;

namespace {

// The first control timer a fresh window starts runs on this window timer id.
const UINT_PTR kFirstTimer = 17;

// Window options of 500 x 200, wider than the 400 x 100 tab layouts the tests place at the origin,
// so pixels beside a page that has slid part way can be read.
TestWindow::Options WideWindow()
{
    TestWindow::Options options;
    options.width = 500;
    options.height = 200;
    return options;
}

// A 400 x 100 sliding tab layout named "tabs" with three empty pages, placed at the origin of a
// wide window. The notification recorder is made after Attach.
struct SlideWindow
{
    explicit SlideWindow(const wchar_t* attributes = L"") : window(WideWindow())
    {
        CContainerUI* root = new CContainerUI;
        tabs = Place(root, new CAnimationTabLayoutUI, 0, 0, 400, 100, attributes);
        tabs->SetName(L"tabs");
        for (int i = 0; i < 3; ++i)
            tabs->AddChild(new CControlUI);
        window.Attach(root);
        recorder.reset(new NotifyRecorder(window.Manager()));
    }

    TestWindow window;
    CAnimationTabLayoutUI* tabs;
    std::unique_ptr<NotifyRecorder> recorder;
};

}  // namespace

TEST_CASE("the slide starts about one page away and moves back a fifteenth of the page per tick")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
        int from, to;
        bool vertical;
        int start;  // offset along the axis after the selection
        int step;   // per tick
    };
    // With a 400-wide layout a fifteenth of the page is 26 (400 / 15 rounded down); with a
    // 100-high layout it is 6. A later page starts on the positive side and moves back by the
    // step, and an earlier page starts at -348 and moves forward by 26.
    const Case cases[] = {
        {"a later page comes from the right", L"", 0, 2, false, 348, -26},
        {"an earlier page comes from the left", L"", 2, 1, false, -348, 26},
        {"vertical: a later page comes from below", L"animation_direction=\"VERTICAL\"", 0, 1, true, 100, -6},
        {"any other direction stays horizontal", L"animation_direction=\"up\"", 0, 1, false, 348, -26},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        SlideWindow w(c.attributes);
        // To start from another page, select it, end its slide at once with StopAnimation(0),
        // repaint and clear the recorder. Only the tabselect of the slide under test is then
        // counted.
        if (c.from != 0) {
            w.tabs->SelectIndex(c.from);
            w.tabs->StopAnimation(0);
            w.window.Repaint();
            w.recorder->Clear();
        }
        CHECK(w.tabs->IsVerticalSlide() == c.vertical);
        CHECK(w.tabs->SelectIndex(c.to));
        CControlUI* page = w.tabs->GetChildAt(c.to);
        // Reads the slide rectangle's top in vertical cases and its left otherwise.
        auto offset = [&w, &c]() { return c.vertical ? w.tabs->GetSlideRect().top : w.tabs->GetSlideRect().left; };
        CHECK(offset() == c.start);
        // The page stays hidden until the first tick.
        CHECK_FALSE(page->IsVisible());
        // The offset moves linearly with each tick. For the case from page 0 to page 2 it goes
        // 348, 322, ..., and after tick 15 it is 348 - 15 x 26 = -42. The layout's own position
        // follows the same offset on each tick.
        for (int tick = 1; tick <= 15; ++tick) {
            CAPTURE(tick);
            w.window.FireTimer(kFirstTimer);
            CHECK(page->IsVisible());
            CHECK(offset() == c.start + c.step * tick);
            CHECK((c.vertical ? w.tabs->GetPos().top : w.tabs->GetPos().left) == offset());
        }
        // The last tick snaps to the final place and ends the slide.
        w.window.FireTimer(kFirstTimer);
        // The sixteenth tick sets both the slide offset and the layout position to 0 and stops the
        // slide timer.
        CHECK(offset() == 0);
        CHECK(w.tabs->GetPos().left == 0);
        CHECK(w.tabs->GetPos().top == 0);
        CHECK_FALSE(w.tabs->IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
        // Exactly one tabselect is sent. It carries the new index in wParam and the previous index
        // in lParam.
        REQUIRE(w.recorder->Count(L"tabselect") == 1);
        for (const NotifyMessage& message : w.recorder->messages) {
            if (message.type == L"tabselect") {
                CHECK(message.wParam == static_cast<WPARAM>(c.to));
                CHECK(static_cast<int>(message.lParam) == c.from);
            }
        }
    }
}

TEST_CASE("the sliding page is painted where the slide has taken it")
{
    TestWindow window(WideWindow());
    CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
    CAnimationTabLayoutUI* tabs = Place(root, new CAnimationTabLayoutUI, 0, 0, 400, 100);
    tabs->AddChild(Make(new CControlUI, L"bkcolor=\"#FFFF0000\""));
    tabs->AddChild(Make(new CControlUI, L"bkcolor=\"#FF0000FF\""));
    window.Attach(root);
    // Before any selection the red first page fills the layout.
    CHECK(ShownColor(window, 100, 50) == kRed);

    tabs->SelectIndex(1);
    // The first tick shows the page, which lays the window out again at the next paint.
    window.FireTimer(kFirstTimer);
    window.Repaint();
    for (int tick = 2; tick <= 3; ++tick)
        window.FireTimer(kFirstTimer);
    // 348 - 3 x 26: the page's left edge is at 270.
    REQUIRE(tabs->GetPos().left == 270);
    window.Repaint();
    const Pixels shown = window.Capture();
    // Left of x = 270 the white root shows, and right of it the blue second page shows. No red is
    // found in the top 100 rows, so the first page is hidden as soon as the slide is under way.
    CHECK(shown.Rgb(265, 50) == kWhite);
    CHECK(shown.Rgb(275, 50) == kBlue);
    CHECK(shown.CountRgb(CUIRect(0, 0, 500, 100), kRed) == 0);
    // Ticks 4 to 16 finish the slide, with the sixteenth snapping to 0, and blue then fills the
    // point that was red.
    for (int tick = 4; tick <= 16; ++tick)
        window.FireTimer(kFirstTimer);
    CHECK(ShownColor(window, 100, 50) == kBlue);
}

TEST_CASE("selecting the current page of a sliding tab layout does nothing")
{
    SlideWindow w;
    // Index 0 is already current, so SelectIndex returns true but starts no slide and sends no
    // tabselect.
    CHECK(w.tabs->SelectIndex(0));
    CHECK_FALSE(w.tabs->IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
    CHECK(w.recorder->Count(L"tabselect") == 0);
    // Index 3 is past the three pages, so the selection is refused.
    CHECK_FALSE(w.tabs->SelectIndex(3));
    // The lower-case name "animationtablayout" returns the layout itself, and "TabLayout" also
    // returns a non-null interface.
    CHECK(w.tabs->GetInterface(L"animationtablayout") == w.tabs);
    CHECK(w.tabs->GetInterface(L"TabLayout") != NULL);
}

TEST_CASE("a sliding tab layout without a window shows the selected page at once, where it ends")
{
    // This layout has no window, so the selection takes effect immediately and no timer is
    // involved.
    CAnimationTabLayoutUI tabs;
    for (int i = 0; i < 3; ++i)
        tabs.AddChild(new CControlUI);
    tabs.SetPos(CUIRect(0, 0, 300, 80), false);
    CHECK(tabs.SelectIndex(2));
    CHECK(tabs.GetCurrentIndex() == 2);
    CHECK(tabs.GetChildAt(2)->IsVisible());
    CHECK_FALSE(tabs.GetChildAt(0)->IsVisible());
    CHECK_FALSE(tabs.IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
    // The layout stays at left 0, and the selected page ends at the layout's right edge, 300.
    CHECK(tabs.GetPos().left == 0);
    CHECK(tabs.GetChildAt(2)->GetPos().right == 300);

    // The same from the skin, before the window exists.
    CAnimationTabLayoutUI fromSkin;
    fromSkin.AddChild(new CControlUI);
    fromSkin.AddChild(new CControlUI);
    // Setting "selectedid" before the layout has a window selects the page in the same immediate
    // way.
    fromSkin.SetAttribute(L"selectedid", L"1");
    CHECK(fromSkin.GetCurrentIndex() == 1);
    CHECK(fromSkin.GetChildAt(1)->IsVisible());
}

namespace {

// Writes three 10 x 10 solid bitmaps (red, green and blue) into the scratch skin folder, then
// places a fade button at (20,20)-(120,50) on a white root. Middle reads the pixel at (70,35), the
// centre of the button.
struct FadeWindow
{
    explicit FadeWindow(const wchar_t* attributes)
    {
        skin.WriteStrip(L"red.bmp", 10, 10, {kRed});
        skin.WriteStrip(L"green.bmp", 10, 10, {kGreen});
        skin.WriteStrip(L"blue.bmp", 10, 10, {kBlue});
        CContainerUI* root = Make(new CContainerUI, L"bkcolor=\"#FFFFFFFF\"");
        button = Place(root, new CFadeButtonUI, 20, 20, 120, 50, attributes);
        window.Attach(root);
    }
    // Fires the given window timer `times` times.
    void Tick(int times, UINT_PTR timer)
    {
        for (int i = 0; i < times; ++i)
            window.FireTimer(timer);
    }
    DWORD Middle() { return ShownColor(window, 70, 35); }

    SkinFolder skin;
    TestWindow window;
    CFadeButtonUI* button;
};

// The normal image is red and the hot image is green; the fade blends between the two.
const wchar_t kFadeImages[] = L"normalimage=\"red.bmp\" hotimage=\"green.bmp\"";

}  // namespace

TEST_CASE("entering fades the hot image in over 30 ticks; the first paint still shows the normal image")
{
    FadeWindow w(kFadeImages);
    w.window.MouseMove(70, 35);
    CHECK(w.button->IsAnimationRunning(CFadeButtonUI::kFadeInId));
    // The button itself never saw the pointer come in.
    CHECK((w.button->GetButtonState() & kButtonHot) == 0);
    // Nothing has ticked yet, so the first paint still shows the normal red image.
    CHECK(w.Middle() == kRed);

    struct Step
    {
        int frame;
        int alpha;
    };
    // Frame 0 computes 0, which is shown as 10.
    const Step steps[] = {{0, 10}, {1, 8}, {2, 17}, {15, 127}, {29, 246}, {30, 255}};
    // Starting at -1 makes the first step fire one tick to reach frame 0; each later step fires
    // only the difference between frames. From frame 1 on, the alpha is 255 x frame / 30 rounded
    // down: frame 1 gives 8, frame 15 gives 127, frame 29 gives 246 and frame 30 gives 255.
    int frame = -1;
    for (const Step& step : steps) {
        CAPTURE(step.frame);
        w.Tick(step.frame - frame, kFirstTimer);
        frame = step.frame;
        CHECK(w.button->GetFadeAlpha() == step.alpha);
        if (step.frame == 15) {
            // Half-way both images show through.
            const DWORD mixed = w.Middle();
            CHECK((mixed >> 16) > 0x60);
            CHECK((mixed >> 16) < 0xA0);
            CHECK(((mixed >> 8) & 0xFF) > 0xA0);
        }
    }
    // After frame 30 the fade-in has stopped, the hot green image fills the button, and
    // GetLastImage reports green.bmp.
    CHECK_FALSE(w.button->IsAnimationRunning(CFadeButtonUI::kFadeInId));
    CHECK(w.Middle() == kGreen);
    CHECK(w.button->GetLastImage() == L"green.bmp");
}

TEST_CASE("leaving fades back to the normal image and stops a fade-in that still runs")
{
    FadeWindow w(kFadeImages);
    w.window.MouseMove(70, 35);
    CHECK(w.Middle() == kRed);
    // Five ticks leave the fade-in part way through.
    w.Tick(5, kFirstTimer);
    // Moving to (190,140), outside the button, ends the fade-in and starts the fade-out.
    w.window.MouseMove(190, 140);
    CHECK_FALSE(w.button->IsAnimationRunning(CFadeButtonUI::kFadeInId));
    CHECK(w.button->IsAnimationRunning(CFadeButtonUI::kFadeOutId));
    // The first paint after leaving shows the hot image, then the fade runs.
    CHECK(w.Middle() == kGreen);
    // The fade-out runs on the next window timer id, 18, because it is the second control timer
    // this window starts. Thirty-one ticks carry it past its end.
    w.Tick(31, kFirstTimer + 1);
    CHECK_FALSE(w.button->IsAnimationRunning(CFadeButtonUI::kFadeOutId));
    CHECK(w.Middle() == kRed);
}

TEST_CASE("fade buttons that do not fade")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
        bool disable;
        DWORD color;  // after entering and the whole fade
    };
    const Case cases[] = {
        {"disabled: the disabled image", L"normalimage=\"red.bmp\" hotimage=\"green.bmp\" disabledimage=\"blue.bmp\"",
         true, kBlue},
        {"no normal image: no state image at all", L"hotimage=\"green.bmp\"", false, kWhite},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        FadeWindow w(c.attributes);
        // The button is disabled before the pointer enters.
        if (c.disable)
            w.button->SetEnabled(false);
        w.window.MouseMove(70, 35);
        // The colour must be the same before and after ten ticks, so no fade shows. The disabled
        // button shows its blue disabled image. A button with only a hot image draws nothing over
        // the white root.
        CHECK(w.Middle() == c.color);
        w.Tick(10, kFirstTimer);
        CHECK(w.Middle() == c.color);
    }
    CFadeButtonUI button;
    // "FadeButton" returns the button, but the lower-case "fadebutton" returns NULL.
    CHECK(button.GetInterface(L"FadeButton") == &button);
    CHECK(button.GetInterface(L"fadebutton") == NULL);
    CHECK(button.GetInterface(L"Button") != NULL);
    // Setting the normal image also changes what GetLastImage reports.
    button.SetNormalImage(L"n.png");
    CHECK(button.GetLastImage() == L"n.png");
}
