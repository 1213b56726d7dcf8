/*
 * Checks how control timers map onto window timers. Each StartControlTimer takes the next window
 * timer id from 17 upward, going on to 0 after 239 and skipping ids still in use. A timer message
 * reaches its owner as a Timer event with the control's local id, along with a "timer"
 * notification. Stopping, restarting, removing the owner and the caret's own blink timer are
 * covered too. FireTimer delivers a timer message directly, and the long periods keep real timers
 * from firing during a test.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// The local timer ids the control received, in order.
std::vector<WPARAM> TimerIds(const EventLog& log)
{
    std::vector<WPARAM> ids;
    for (const UIEvent& event : log.events) {
        // Only Timer events count; the log also holds the control's other events.
        if (event.type == UIEventType::Timer)
            ids.push_back(event.wParam);
    }
    return ids;
}

}  // namespace

TEST_CASE("control timers map onto window timer ids 17, 18, 19 ... 239, 0")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* owner = Place(root, new CControlUI, L"owner", 0, 0, 10, 10);
    EventLog log;
    log.Attach(owner);
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();

    // Long periods: only the messages the test sends arrive.
    for (UINT id = 0; id < 224; ++id)
        REQUIRE(manager.StartControlTimer(owner, 1000 + id, 600000));

    struct Case
    {
        UINT_PTR windowTimerId;
        WPARAM localId;
    };
    // 224 timers take window ids 17..239 (223 ids) and then 0, so local 1000 maps to 17 and local
    // 1223 to 0.
    const Case cases[] = {{17, 1000}, {18, 1001}, {19, 1002}, {239, 1222}, {0, 1223}};
    for (const Case& c : cases) {
        log.Clear();
        window.FireTimer(c.windowTimerId);
        REQUIRE(TimerIds(log).size() == 1);
        CHECK(TimerIds(log)[0] == c.localId);
    }
    log.Clear();
    // Window id 5 belongs to no control timer, so nothing arrives.
    window.FireTimer(5);
    CHECK(TimerIds(log).empty());
    // Stopped so that no window timers are left running after the test.
    manager.StopAllControlTimers(owner);
}

TEST_CASE("after the window ids wrap, a new timer skips the ids live timers hold")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* keeper = Place(root, new CControlUI, L"keeper", 0, 0, 10, 10);
    CControlUI* churn = Place(root, new CControlUI, L"churn", 20, 0, 30, 10);
    EventLog keeperLog;
    keeperLog.Attach(keeper);
    EventLog churnLog;
    churnLog.Attach(churn);
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();

    REQUIRE(manager.StartControlTimer(keeper, 1, 600000));  // window id 17
    // Controls that come and go, each with a timer, until the counter is back at 17.
    for (int i = 0; i < 239; ++i) {
        REQUIRE(manager.StartControlTimer(churn, 2, 600000));
        manager.StopAllControlTimers(churn);
    }
    // This start must not take 17, which keeper still holds; firing every id from 0 to 239 then
    // shows each control receives its own local id exactly once.
    REQUIRE(manager.StartControlTimer(churn, 2, 600000));
    for (UINT_PTR id = 0; id < 240; ++id)
        window.FireTimer(id);
    CHECK(TimerIds(keeperLog) == std::vector<WPARAM>{1});
    CHECK(TimerIds(churnLog) == std::vector<WPARAM>{2});

    // Stopping the new timer leaves the old one's window timer alive (KillTimer finds it).
    CHECK(manager.StopControlTimer(churn, 2));
    // KillTimer succeeding shows that window timer 17, keeper's, was still set after churn's timer
    // stopped.
    CHECK(KillTimer(window.Handle(), 17));
    manager.StopAllControlTimers(keeper);
    manager.StopAllControlTimers(churn);
}

TEST_CASE("a live timer cannot start twice; a stopped one restarts on its old window id")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* owner = Place(root, new CControlUI, L"owner", 0, 0, 10, 10);
    EventLog log;
    log.Attach(owner);
    NotifyRecorder recorder(window.Manager());
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();

    CHECK(manager.StartControlTimer(owner, 7, 600000));
    // A second start of the live id 7 fails, even with a different period.
    CHECK_FALSE(manager.StartControlTimer(owner, 7, 10));
    window.FireTimer(17);
    CHECK(TimerIds(log) == std::vector<WPARAM>{7});
    CHECK(recorder.Count(L"timer") == 1);
    // The notification carries the local id 7 in wParam.
    CHECK(recorder.messages.back().wParam == 7);

    CHECK(manager.StopControlTimer(owner, 7));
    CHECK_FALSE(manager.StopControlTimer(owner, 7));
    // After the stop, firing 17 delivers nothing: the log still holds a single entry.
    window.FireTimer(17);
    CHECK(TimerIds(log).size() == 1);

    // The restart lands on window id 17 again, as firing 17 shows.
    CHECK(manager.StartControlTimer(owner, 7, 600000));
    window.FireTimer(17);
    CHECK(TimerIds(log).size() == 2);
    // A new timer still takes the next id.
    CHECK(manager.StartControlTimer(owner, 8, 600000));
    log.Clear();
    window.FireTimer(18);
    CHECK(TimerIds(log) == std::vector<WPARAM>{8});
}

TEST_CASE("a removed control's timers stop before it is deleted")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* owner = Place(root, new CControlUI, L"owner", 0, 0, 10, 10);
    NotifyRecorder recorder(window.Manager());
    window.Attach(root);
    window.Manager().StartControlTimer(owner, 1, 600000);
    // Removing the owner must end its timer, so neither firing of 17, before or after the pump,
    // raises a "timer" notification.
    root->RemoveChild(owner);
    window.FireTimer(17);
    window.PumpUntilIdle();
    window.FireTimer(17);
    CHECK(recorder.Count(L"timer") == 0);
}

TEST_CASE("the caret blinks on its own timer and comes back after its owner loses focus")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* edit = Place(root, new TabStopUI, L"edit", 10, 10, 100, 40);
    CControlUI* other = Place(root, new TabStopUI, L"other", 10, 50, 100, 80);
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();
    // The window gets real focus first, then edit takes control focus before the caret is made.
    SetForegroundWindow(window.Handle());
    SetFocus(window.Handle());
    edit->SetFocus();
    manager.CreateTextCaret(NULL, 2, 16);
    CHECK(manager.MoveCaret(edit, 20, 15));
    // A 2x16 caret moved to 20,15 has left 20 and bottom 15 + 16 = 31.
    CHECK(manager.GetCaretRect().left == 20);
    CHECK(manager.GetCaretRect().bottom == 31);
    CHECK(manager.SetCaretShown(true));
    CHECK(manager.IsCaretShown());
    // Two blink ticks arrive on kCaretTimerId, the caret's own id on the manager.
    window.FireTimer(CPaintManagerUI::kCaretTimerId);
    window.FireTimer(CPaintManagerUI::kCaretTimerId);

    // The owner loses focus: the next paint hides the caret for good.
    other->SetFocus();
    window.Repaint();
    CHECK_FALSE(manager.IsCaretShown());
    // Back in focus, showing it again works.
    edit->SetFocus();
    CHECK(manager.SetCaretShown(true));
    CHECK(manager.IsCaretShown());
    manager.SetCaretShown(false);
    // DestroyCaret frees the Win32 system caret that the test created.
    DestroyCaret();
}
