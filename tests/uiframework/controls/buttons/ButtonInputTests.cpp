// Pressing, releasing and leaving a button; keys; the bound tab page.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "ButtonUI.h"
#include "TabLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ButtonTest;

namespace {

// One button named "button" at (20,20)-(120,50), with a recorder of the manager's notifications
// made after Attach.
struct ButtonWindow
{
    explicit ButtonWindow(const wchar_t* attributes = L"")
    {
        CContainerUI* root = new CContainerUI;
        button = Place(root, new CButtonUI, 20, 20, 120, 50, attributes);
        button->SetName(L"button");
        window.Attach(root);
        recorder.reset(new NotifyRecorder(window.Manager()));
    }

    TestWindow window;
    CButtonUI* button;
    std::unique_ptr<NotifyRecorder> recorder;
};

}  // namespace

TEST_CASE("press, move and release: a click only when released inside")
{
    enum Action {
        Down,
        Move,
        Up
    };
    struct Step
    {
        Action action;
        int x, y;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        int clicks;
        bool pushedBeforeUp;  // the state just before the last step
    };
    // The points (50,30) and (60,35) lie inside the button, and (150,90) lies outside. A click
    // needs both the press and the release inside. Moving out clears the pushed bit and moving
    // back in sets it again.
    const Case cases[] = {
        {"pressed and released inside", {{Down, 50, 30}, {Up, 50, 30}}, 1, true},
        {"released outside", {{Down, 50, 30}, {Move, 150, 90}, {Up, 150, 90}}, 0, false},
        {"moved out and back in before the release",
         {{Down, 50, 30}, {Move, 150, 90}, {Move, 60, 35}, {Up, 60, 35}},
         1,
         true},
        {"pressed outside, released inside", {{Down, 150, 90}, {Move, 50, 30}, {Up, 50, 30}}, 0, false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        ButtonWindow w;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The pushed bit is checked just before the last step, which is the release in every
            // case.
            if (i + 1 == c.steps.size())
                CHECK(((w.button->GetButtonState() & kButtonPushed) != 0) == c.pushedBeforeUp);
            if (step.action == Down)
                w.window.LeftDown(step.x, step.y);
            else if (step.action == Move)
                w.window.MouseMove(step.x, step.y, MK_LBUTTON);
            else
                w.window.LeftUp(step.x, step.y);
        }
        CHECK(w.recorder->Count(L"click") == c.clicks);
        // After the release, no case leaves the pushed or captured bit set.
        CHECK((w.button->GetButtonState() & (kButtonPushed | kButtonCaptured)) == 0);
    }
}

TEST_CASE("closing the window while the button is held cancels the press without a click")
{
    ButtonWindow w;
    w.window.MouseMove(50, 30);
    w.window.LeftDown(50, 30);
    REQUIRE((w.button->GetButtonState() & kButtonPushed) != 0);
    // WM_CLOSE arrives while the left button is still down, with no release sent.
    w.window.Send(WM_CLOSE);
    CHECK(w.recorder->Count(L"click") == 0);
    CHECK((w.button->GetButtonState() & (kButtonPushed | kButtonCaptured)) == 0);
}

TEST_CASE("hot follows the pointer; a disabled button is neither hot nor pushed and sends nothing")
{
    ButtonWindow w;
    w.window.MouseMove(50, 30);
    CHECK((w.button->GetButtonState() & kButtonHot) != 0);
    w.window.MouseMove(150, 90);
    CHECK((w.button->GetButtonState() & kButtonHot) == 0);

    w.window.MouseMove(50, 30);
    // Disabling while the pointer is over the button clears every state bit, hot included.
    w.button->SetEnabled(false);
    CHECK(w.button->GetButtonState() == 0);
    w.window.LeftDown(50, 30);
    CHECK((w.button->GetButtonState() & kButtonPushed) == 0);
    w.window.LeftUp(50, 30);
    CHECK(w.recorder->Count(L"click") == 0);
    // A disabled button keeps only the tab stop flag, and enabling it adds kControlFlagWantsCursor
    // back.
    CHECK(w.button->GetControlFlags() == kControlFlagTabStop);
    w.button->SetEnabled(true);
    CHECK(w.button->GetControlFlags() == (kControlFlagTabStop | kControlFlagWantsCursor));
}

TEST_CASE("Space and Return activate a focused button; other keys do not")
{
    struct Case
    {
        UINT key;
        int clicks;
    };
    // Space and Return each give one click after a key down and key up; 'A' and Escape give none.
    const Case cases[] = {{VK_SPACE, 1}, {VK_RETURN, 1}, {'A', 0}, {VK_ESCAPE, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.key);
        ButtonWindow w;
        SetFocus(w.window.Handle());
        w.button->SetFocus();
        w.window.KeyDown(c.key);
        w.window.KeyUp(c.key);
        CHECK(w.recorder->Count(L"click") == c.clicks);
    }
}

TEST_CASE("a button bound to a tab layout shows its page after the click")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    // The tab layout "pages" sits below both buttons at (0,60)-(200,150) with three pages.
    CTabLayoutUI* tabs = Place(root, new CTabLayoutUI, 0, 60, 200, 150, L"name=\"pages\"");
    for (int i = 0; i < 3; ++i)
        tabs->AddChild(new CControlUI);
    CButtonUI* bound =
        Place(root, new CButtonUI, 0, 0, 80, 30, L"name=\"go\" bindtablayoutname=\"pages\" bindtabindex=\"2\"");
    // This button names the layout but has bindtabindex -1, so clicking it leaves the layout on
    // page 0.
    CButtonUI* unbound =
        Place(root, new CButtonUI, 100, 0, 180, 30, L"bindtablayoutname=\"pages\" bindtabindex=\"-1\"");
    window.Attach(root);
    NotifyRecorder recorder(window.Manager());

    CHECK(unbound->GetBindTabIndex() == -1);
    window.Click(140, 15);
    CHECK(tabs->GetCurrentIndex() == 0);

    CHECK(bound->GetBindTabIndex() == 2);
    window.Click(40, 15);
    CHECK(tabs->GetCurrentIndex() == 2);
    // "click" first, then the page change.
    std::vector<std::wstring> order;
    // Recorder entries have the form "type:sender name"; only the two entries of interest are
    // kept, in the order they were sent.
    for (const std::wstring& entry : recorder.entries) {
        if (entry == L"click:go" || entry == L"tabselect:pages")
            order.push_back(entry);
    }
    CHECK(order == std::vector<std::wstring>{L"click:go", L"tabselect:pages"});
}

TEST_CASE("button attributes")
{
    CButtonUI button;
    // By default a button centres its text on a single line.
    CHECK(button.GetTextStyle() == (DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    // "pushedbkcolor" is given without '#' and "HOTIMAGE" is in upper case, and the checks below
    // show both are still read.
    button.ApplyAttributeList(L"hotbkcolor=\"#FF112233\" pushedbkcolor=\"FF445566\" hottextcolor=\"#FF010203\" "
                              L"pushedtextcolor=\"#FF040506\" focusedtextcolor=\"#FF070809\" statecount=\"4\" "
                              L"normalimage=\"n.png\" HOTIMAGE=\"h.png\" pushedimage=\"p.png\" focusedimage=\"f.png\" "
                              L"disabledimage=\"d.png\" hotforeimage=\"hf.png\"");
    CHECK(button.GetHotBkColor() == 0xFF112233);
    CHECK(button.GetPushedBkColor() == 0xFF445566);
    CHECK(button.GetHotTextColor() == 0xFF010203);
    CHECK(button.GetPushedTextColor() == 0xFF040506);
    CHECK(button.GetFocusedTextColor() == 0xFF070809);
    CHECK(button.GetStateCount() == 4);
    CHECK(button.GetNormalImage() == L"n.png");
    CHECK(button.GetHotImage() == L"h.png");
    CHECK(button.GetPushedImage() == L"p.png");
    CHECK(button.GetFocusedImage() == L"f.png");
    CHECK(button.GetDisabledImage() == L"d.png");
    CHECK(button.GetHotForeImage() == L"hf.png");
    // A new strip empties the normal image so that its frames are cut again.
    button.SetAttribute(L"stateimage", L"strip.bmp");
    CHECK(button.GetStateImage() == L"strip.bmp");
    CHECK(button.GetNormalImage().IsEmpty());
    // Attributes the button does not know reach the label.
    button.SetAttribute(L"textcolor", L"#FF0000FF");
    CHECK(button.GetTextColor() == 0xFF0000FF);
    // The lower-case name "button" returns the button itself, and "Label" returns a non-null
    // interface.
    CHECK(button.GetInterface(L"button") == &button);
    CHECK(button.GetInterface(L"Label") != NULL);
    CHECK(std::wstring(button.GetClass()) == L"ButtonUI");
}
