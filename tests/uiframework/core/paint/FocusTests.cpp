/*
 * Tests the paint manager's focus handling over a fixed tree of tab stops. TabFixture places tab
 * stops, a plain control and a hidden tab stop under one container, attaches it and pumps until
 * idle. The tests then drive Tab and Shift+Tab, direct FocusControl calls, Alt shortcuts, hiding a
 * control, and a focus request applied at the next paint. They check the order of kill-focus and
 * set-focus notifications. One test also checks the manager's search helpers on the same tree.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// Tree order is first, plain, second, hidden, third. third sits to the right of first but comes
// last, so Tab follows insertion order, not position.
struct TabFixture
{
    TabFixture()
    {
        root = new CContainerUI;
        first = Place(root, new TabStopUI, L"first", 10, 10, 50, 30);
        Place(root, new CControlUI, L"plain", 10, 40, 50, 60);
        second = Place(root, new TabStopUI, L"second", 10, 70, 50, 90);
        hidden = Place(root, new TabStopUI, L"hidden", 10, 100, 50, 110);
        // The hidden tab stop is skipped by Tab, and FindControlAtPoint looks through it to the
        // root.
        hidden->SetVisible(false);
        third = Place(root, new TabStopUI, L"third", 60, 10, 100, 30);
        window.Attach(root);
        // Pumping lets the first paint run before any test reads the focus.
        window.PumpUntilIdle();
    }

    TestWindow window;
    CContainerUI* root;
    CControlUI* first;
    CControlUI* second;
    CControlUI* hidden;
    CControlUI* third;
};

}  // namespace

TEST_CASE("Tab walks the visible tab stops in tree order and wraps both ways")
{
    TabFixture f;
    CPaintManagerUI& manager = f.window.Manager();
    // The first paint put the focus on the first tab stop.
    CHECK(manager.GetFocus() == f.first);

    struct Step
    {
        bool shift;
        // A member pointer lets the step table be declared before it is applied to the fixture.
        CControlUI* TabFixture::*expected;
    };
    // Forward from first goes second, third, then wraps to first; backward from first goes third,
    // second, first.
    const Step steps[] = {
        {false, &TabFixture::second}, {false, &TabFixture::third}, {false, &TabFixture::first},
        {true, &TabFixture::third},   {true, &TabFixture::second}, {true, &TabFixture::first},
    };
    for (const Step& step : steps) {
        if (step.shift)
            f.window.WithKeyHeld(VK_SHIFT, [&] { f.window.Press(VK_TAB); });
        else
            f.window.Press(VK_TAB);
        CHECK(manager.GetFocus() == f.*step.expected);
    }

    // With no focus at all, Tab starts again at the first tab stop.
    manager.FocusControl(NULL);
    f.window.Press(VK_TAB);
    CHECK(manager.GetFocus() == f.first);

    // With tab navigation off, Tab leaves the focus where it was.
    manager.EnableTabNavigation(false);
    f.window.Press(VK_TAB);
    CHECK(manager.GetFocus() == f.first);
}

TEST_CASE("focus changes send kill-focus (naming the new control) before set-focus")
{
    TabFixture f;
    CPaintManagerUI& manager = f.window.Manager();
    EventLog firstLog;
    firstLog.Attach(f.first);
    // The recorder keeps each notification as "type:name", in order.
    NotifyRecorder recorder(manager);
    manager.FocusControl(f.second);
    REQUIRE(firstLog.Saw(UIEventType::KillFocus));
    // The kill-focus event's sender is the control gaining the focus, not the one losing it.
    CHECK(firstLog.events.back().sender == f.second);
    CHECK_FALSE(f.first->IsFocused());
    CHECK(f.second->IsFocused());
    CHECK(recorder.entries == std::vector<std::wstring>{L"killfocus:first", L"setfocus:second"});

    // Invisible or disabled controls take no focus; the old one has lost it anyway.
    manager.FocusControl(f.hidden);
    CHECK(manager.GetFocus() == NULL);
    // A disabled but visible control is refused just like an invisible one.
    f.third->SetEnabled(false);
    manager.FocusControl(f.third);
    CHECK(manager.GetFocus() == NULL);
}

TEST_CASE("a kill-focus handler that moves the focus does not recurse")
{
    TabFixture f;
    CPaintManagerUI& manager = f.window.Manager();
    struct Mover : INotifyUI
    {
        CPaintManagerUI* manager;
        CControlUI* target;
        int calls = 0;
        void Notify(NotifyMessage& message) override
        {
            // The cap of 50 bounds the loop, so a recursion would show as a large count rather
            // than a hang.
            if (message.type == L"killfocus" && ++calls < 50)
                manager->FocusControl(target);
        }
    } mover;
    mover.manager = &manager;
    mover.target = f.third;
    manager.AttachNotifyListener(&mover);
    // first already holds the focus from the first paint, so this call sends no kill-focus.
    manager.FocusControl(f.first);
    manager.FocusControl(f.second);
    manager.DetachNotifyListener(&mover);
    // One kill-focus in all: the nested move to third during second's arrival raised none of its
    // own.
    CHECK(mover.calls == 1);
    CHECK(manager.GetFocus() == f.third);
    CHECK(f.third->IsFocused());
    CHECK_FALSE(f.second->IsFocused());
}

TEST_CASE("Alt and a label's letter focus the control after the label")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CContainerUI* row = Place(root, new CContainerUI, L"row", 0, 0, 200, 40);
    FakeLabelUI* label = Place(row, new FakeLabelUI, L"label", 0, 0, 50, 20);
    // The label's letter is lower case while 'N' is sent below, so the match ignores case.
    label->SetShortcut(L'n');
    TabStopUI* edit = Place(row, new TabStopUI, L"edit", 60, 0, 150, 20);
    TabStopUI* other = Place(root, new TabStopUI, L"other", 0, 50, 50, 70);
    TabStopUI* direct = Place(root, new TabStopUI, L"direct", 60, 50, 100, 70);
    direct->SetShortcut(L'D');
    window.Attach(root);
    window.Manager().FocusControl(other);

    window.SysChar(L'N');
    CHECK(window.Manager().GetFocus() == edit);
    CHECK(edit->activations == 1);
    window.SysChar(L'd');
    CHECK(window.Manager().GetFocus() == direct);
    CHECK(direct->activations == 1);
    window.SysChar(L'z');
    // A letter no control uses leaves the focus unchanged.
    CHECK(window.Manager().GetFocus() == direct);
}

TEST_CASE("hiding the focused control takes the focus away")
{
    TabFixture f;
    f.window.Manager().FocusControl(f.second);
    f.second->SetVisible(false);
    CHECK(f.window.Manager().GetFocus() == NULL);
    CHECK_FALSE(f.second->IsFocused());
}

TEST_CASE("searches: by name, below a control, by class, at a point")
{
    TabFixture f;
    CPaintManagerUI& manager = f.window.Manager();
    CHECK(manager.FindControlByName(L"second") == f.second);
    // An empty name matches nothing.
    CHECK(manager.FindControlByName(L"") == NULL);
    // Searching from NULL starts at the root, and the name match ignores case.
    CHECK(manager.FindNamedControlBelow(NULL, L"SECOND") == f.second);
    CHECK(manager.FindNamedControlBelow(f.first, L"second") == NULL);
    // Four matches are the four TabStopUI controls, the hidden one included.
    CHECK(manager.CollectControlsByClass(NULL, L"EditUI")->GetSize() == 4);
    // "*" gives 6, which is the root plus its five children.
    CHECK(manager.CollectControlsByClass(NULL, L"*")->GetSize() == 6);
    CHECK(manager.CollectControlsByClass(f.first, L"ContainerUI")->GetSize() == 0);
    CHECK(manager.FindControlAtPoint(CUIPoint(15, 75)) == f.second);
    // (15, 105) is inside hidden's rectangle, but hidden is invisible, so the point falls to the
    // root.
    CHECK(manager.FindControlAtPoint(CUIPoint(15, 105)) == f.root);
}

TEST_CASE("focus requested from a control lands on it at the next paint")
{
    TabFixture f;
    CPaintManagerUI& manager = f.window.Manager();
    manager.FocusControl(f.first);
    manager.RequestFocusFrom(f.third);
    f.window.Paint();
    CHECK(manager.GetFocus() == f.third);
    CHECK(f.third->IsFocused());
}
