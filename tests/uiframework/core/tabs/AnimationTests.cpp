// Frame animations on control timers, driven by WM_TIMER messages.
#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerUI.h"
#include "TestWindow.h"
#include "UIAnimation.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// A control that animates and writes down every hook call: "start:id:first",
// "step:id:frame/total", "stop:id".
class AnimatedControl : public CControlUI, public CUIAnimation
{
public:
    // CUIAnimation gets this control as its owner; the last test shows that a null owner makes
    // every start fail.
    AnimatedControl() : CUIAnimation(this) {}
    // Id 0 stops all of this control's animations before it is destroyed; the refusals test shows
    // that this skips the stop hook.
    ~AnimatedControl() override { StopAnimation(0); }

    void HandleEvent(UIEvent& event) override
    {
        // The timer event's wParam is passed on as the animation id, and the base handler still
        // runs afterwards.
        if (event.type == UIEventType::Timer)
            OnAnimationElapse(static_cast<int>(event.wParam));
        CControlUI::HandleEvent(event);
    }
    void OnAnimationStart(int id, bool firstLoop) override
    {
        calls.push_back("start:" + std::to_string(id) + ":" + (firstLoop ? "first" : "again"));
    }
    void OnAnimationStep(int total, int frame, int id) override
    {
        calls.push_back("step:" + std::to_string(id) + ":" + std::to_string(frame) + "/" + std::to_string(total));
        // A value of -1 means no restart. It is cleared before Restart so that the new pass does
        // not restart again when it reaches the same frame.
        if (frame == restartAtFrame) {
            restartAtFrame = -1;
            Restart(total, id);
        }
    }
    void OnAnimationStop(int id) override
    {
        calls.push_back("stop:" + std::to_string(id));
        // This counts how many more passes the stop hook may begin; with 1, the subcase sees
        // exactly two passes.
        if (restartsFromStop > 0) {
            --restartsFromStop;
            Restart(lastTotal, id);
        }
    }
    // As a ping-pong animation turns round: the ending pass stops and a new one starts.
    void Restart(int total, int id)
    {
        // The stop has to come first because StartAnimation refuses an id that is still running,
        // as the refusals test checks.
        StopAnimation(id);
        lastTotal = total;
        // The result is recorded so the tests can see whether a start made from inside a hook was
        // accepted.
        calls.push_back(StartAnimation(10, total, id, false) ? "restarted" : "refused");
    }

    std::vector<std::string> calls;
    int restartsFromStop = 0;
    int restartAtFrame = -1;
    // The stop hook receives no frame count, so the count it restarts with is kept here.
    int lastTotal = 0;
};

struct AnimatedWindow
{
    AnimatedWindow()
    {
        // The control sits under a container that becomes the window's root, so it has a window to
        // own its timers. A control with no window is refused, as the last test shows.
        CContainerUI* root = new CContainerUI;
        control = new AnimatedControl;
        root->AddChild(control);
        window.Attach(root);
    }
    // The window timer ids run 17, 18, ... in the order the animations start.
    void Tick(int times, UINT_PTR windowTimerId = 17)
    {
        for (int i = 0; i < times; ++i)
            window.FireTimer(windowTimerId);
    }

    TestWindow window;
    AnimatedControl* control;
};

}  // namespace

TEST_CASE("three frames without loop: start, steps 0 to 3, stop, then nothing")
{
    AnimatedWindow w;
    // The arguments are period 10, 3 frames, id 5 and no loop, in the order the refusal table
    // names them.
    REQUIRE(w.control->StartAnimation(10, 3, 5, false));
    CHECK(w.control->IsAnimationRunning(5));
    CHECK(w.control->GetCurrentFrame(5) == 0);
    // Six ticks are more than the four steps (frames 0 to 3 inclusive) and the stop need, so the
    // list also shows that nothing follows the stop.
    w.Tick(6);
    const std::vector<std::string> expected = {"start:5:first", "step:5:0/3", "step:5:1/3",
                                               "step:5:2/3",    "step:5:3/3", "stop:5"};
    CHECK(w.control->calls == expected);
    CHECK_FALSE(w.control->IsAnimationRunning(5));
    // An id that is not running reports frame -1.
    CHECK(w.control->GetCurrentFrame(5) == -1);
    // Its timer is gone: a restart takes the same window timer again.
    CHECK(w.control->StartAnimation(10, 1, 5, false));
}

TEST_CASE("a looping animation stops its pass, goes on at frame 1 and starts again only from frame 0")
{
    AnimatedWindow w;
    REQUIRE(w.control->StartAnimation(10, 2, 3, true));
    // For 2 frames the pass runs frames 0, 1 and 2 and then stops. The loop then goes on at frame
    // 1 without calling the start hook again.
    w.Tick(4);
    const std::vector<std::string> expected = {"start:3:first", "step:3:0/2", "step:3:1/2",
                                               "step:3:2/2",    "stop:3",     "step:3:1/2"};
    CHECK(w.control->calls == expected);
    CHECK(w.control->IsAnimationRunning(3));
    // Putting a looping animation back at frame 0 makes the next tick call the start hook with
    // firstLoop false before it steps frame 0.
    CHECK(w.control->SetCurrentFrame(0, 3));
    w.control->calls.clear();
    w.Tick(1);
    CHECK(w.control->calls == std::vector<std::string>{"start:3:again", "step:3:0/2"});
}

TEST_CASE("an animation restarted from its own hooks runs again from frame 0")
{
    SUBCASE("a ping-pong restarted from the stop hook runs twice")
    {
        AnimatedWindow w;
        w.control->restartsFromStop = 1;
        w.control->lastTotal = 2;
        REQUIRE(w.control->StartAnimation(10, 2, 4, false));
        w.Tick(8);
        // The second pass is a fresh StartAnimation, so its start hook again reports "first".
        const std::vector<std::string> expected = {
            "start:4:first", "step:4:0/2", "step:4:1/2", "step:4:2/2", "stop:4", "restarted",
            "start:4:first", "step:4:0/2", "step:4:1/2", "step:4:2/2", "stop:4"};
        CHECK(w.control->calls == expected);
        CHECK_FALSE(w.control->IsAnimationRunning(4));
    }
    SUBCASE("restarted from the step hook: frame 0 and the start hook again")
    {
        AnimatedWindow w;
        w.control->restartAtFrame = 1;
        REQUIRE(w.control->StartAnimation(10, 2, 4, false));
        // At frame 1 the step hook restarts the animation, so the restarted pass begins at frame 0
        // with a new start hook and no stop hook for the broken pass.
        w.Tick(6);
        const std::vector<std::string> expected = {"start:4:first", "step:4:0/2",    "step:4:1/2",
                                                   "restarted",     "start:4:first", "step:4:0/2",
                                                   "step:4:1/2",    "step:4:2/2",    "stop:4"};
        CHECK(w.control->calls == expected);
        CHECK_FALSE(w.control->IsAnimationRunning(4));
    }
}

TEST_CASE("starting, frames and stopping: the refusals")
{
    AnimatedWindow w;
    REQUIRE(w.control->StartAnimation(10, 4, 1, false));
    w.Tick(2);
    // A running id cannot start again and keeps its place.
    CHECK_FALSE(w.control->StartAnimation(20, 9, 1, true));
    // Two ticks moved the frame from 0 to 2, and the refused start left it there.
    CHECK(w.control->GetCurrentFrame(1) == 2);

    struct Refused
    {
        const char* name;
        int elapse, frames, id;
    };
    // Each row uses id 2, which is not running, so a refusal can only come from the period or the
    // frame count.
    const Refused refused[] = {{"period 0", 0, 3, 2}, {"negative period", -5, 3, 2}, {"no frames", 10, 0, 2}};
    for (const Refused& r : refused) {
        INFO(r.name);
        CHECK_FALSE(w.control->StartAnimation(r.elapse, r.frames, r.id, false));
        CHECK_FALSE(w.control->IsAnimationRunning(r.id));
    }

    // The frame range is 0 to the frame count inclusive: 4 is accepted for 4 frames, 5 and -1 are
    // refused, and an unknown id 7 is refused.
    CHECK(w.control->SetCurrentFrame(4, 1));
    CHECK_FALSE(w.control->SetCurrentFrame(5, 1));
    CHECK_FALSE(w.control->SetCurrentFrame(-1, 1));
    CHECK_FALSE(w.control->SetCurrentFrame(0, 7));

    // Id 0 stops everything without the stop hook; the timers stop with them.
    REQUIRE(w.control->StartAnimation(10, 4, 2, false));
    w.control->calls.clear();
    w.control->StopAnimation(0);
    CHECK_FALSE(w.control->IsAnimationRunning(1));
    CHECK_FALSE(w.control->IsAnimationRunning(2));
    // The two animations held window timers 17 and 18 in the order they started. Firing both after
    // the stop produces no calls.
    w.Tick(1, 17);
    w.Tick(1, 18);
    CHECK(w.control->calls.empty());
}

TEST_CASE("an animation of a control without a window is refused")
{
    AnimatedControl loose;
    CHECK_FALSE(loose.StartAnimation(10, 3, 1, false));
    CHECK_FALSE(loose.IsAnimationRunning(1));
    // Elapse and stop calls on an id that never started record nothing.
    loose.OnAnimationElapse(1);
    loose.StopAnimation(1);
    CHECK(loose.calls.empty());

    CUIAnimation ownerless(NULL);
    CHECK_FALSE(ownerless.StartAnimation(10, 3, 1, false));
}
