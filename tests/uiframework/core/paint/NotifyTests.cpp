/*
 * Checks how the paint manager delivers notifications and forgets controls. Queued notifications
 * reach the recorder only after the message pump runs. Removing a subtree clears the manager's
 * hover, focus, click, name, caret, post-paint and option-group references to it. Attaching a new
 * root drops the old tree's names, and a control's own OnNotify observers run before the manager's
 * listeners. Each case builds a TestWindow, places float children with Place and attaches the
 * root, then drives the manager directly or through simulated input.
 */
#include <doctest/doctest.h>

#include "PaintTestTree.h"

#include <algorithm>

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

TEST_CASE("an async notification arrives after the message; one whose sender went away has none")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* row = Place(root, new CControlUI, L"row", 0, 0, 50, 20);
    CControlUI* keep = Place(root, new CControlUI, L"keep", 0, 30, 50, 50);
    window.Attach(root);
    NotifyRecorder recorder(window.Manager());

    // The last argument true queues the notification instead of delivering it now, so the check
    // below sees no "later" yet; 3 and 4 arrive as wParam and lParam.
    window.Manager().RaiseNotify(keep, L"later", 3, 4, true);
    window.Manager().RaiseNotify(row, L"orphan", 0, 0, true);
    CHECK(recorder.Count(L"later") == 0);
    // row is removed while its queued notification is still pending: it must still arrive after
    // the pump, but with a NULL sender.
    root->RemoveChild(row);
    window.PumpUntilIdle();

    REQUIRE(recorder.Count(L"later") == 1);
    REQUIRE(recorder.Count(L"orphan") == 1);
    for (const NotifyMessage& message : recorder.messages) {
        if (message.type == L"later") {
            CHECK(message.sender == keep);
            CHECK(message.wParam == 3);
            CHECK(message.lParam == 4);
        } else if (message.type == L"orphan") {
            CHECK(message.sender == NULL);
        }
    }
    // The recorder's text log must also hold exactly the entry "orphan:" for the notification that
    // lost its sender.
    CHECK(std::find(recorder.entries.begin(), recorder.entries.end(), L"orphan:") != recorder.entries.end());
}

TEST_CASE("a control removed while hovered, focused, pressed and named leaves nothing behind")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CContainerUI* rowBox = Place(root, new CContainerUI, L"rowbox", 0, 0, 100, 40);
    TabStopUI* row = Place(rowBox, new TabStopUI, L"row", 0, 0, 100, 40);
    window.Attach(root);
    CPaintManagerUI& manager = window.Manager();

    // Moving and pressing at (10,10), inside row's 0,0,100,40, is expected to make row the hover,
    // focus and click control all at once.
    window.MouseMove(10, 10);
    window.LeftDown(10, 10);
    // Each call below gives the manager one more reference to row that the removal must clear: a
    // timer, a post-paint entry, an option-group membership and the caret owner.
    manager.StartControlTimer(row, 1, 600000);
    manager.AttachPostPaintControl(row);
    manager.JoinOptionGroup(L"rows", row);
    // A caret 1 wide and 10 high with no bitmap; MoveCaret then makes row its owner.
    manager.CreateTextCaret(NULL, 1, 10);
    manager.MoveCaret(row, 5, 5);
    REQUIRE(manager.GetHover() == row);
    REQUIRE(manager.GetFocus() == row);
    REQUIRE(manager.GetClick() == row);
    REQUIRE(manager.FindControlByName(L"row") == row);

    // The whole row container goes: every control below it is forgotten at once.
    root->RemoveChild(rowBox);
    CHECK(manager.GetHover() == NULL);
    CHECK(manager.GetFocus() == NULL);
    CHECK(manager.GetClick() == NULL);
    CHECK(manager.FindControlByName(L"row") == NULL);
    CHECK(manager.FindControlByName(L"rowbox") == NULL);
    CHECK_FALSE(manager.DetachPostPaintControl(row));
    CHECK(manager.GetCaretOwner() == NULL);
    // The group itself outlives the removal: the lookup still returns it, with no members left.
    REQUIRE(manager.GetOptionGroup(L"rows") != NULL);
    CHECK(manager.GetOptionGroup(L"rows")->GetSize() == 0);
    // The pump runs whatever was queued for the removed controls before the input below.
    window.PumpUntilIdle();

    // The user goes on: a key, a move, a release, a timer message, a paint.
    window.KeyDown(VK_F5);
    window.MouseMove(12, 12);
    window.LeftUp(12, 12);
    window.FireTimer(17);
    window.Repaint();
    CHECK(manager.GetHover() == root);
}

TEST_CASE("a new root empties the names of the old tree")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    Place(root, new CControlUI, L"old", 0, 0, 10, 10);
    window.Attach(root);
    REQUIRE(window.Manager().FindControlByName(L"old") != NULL);
    CContainerUI* next = new CContainerUI;
    Place(next, new CControlUI, L"new", 0, 0, 10, 10);
    // Attaching a second root replaces the first, and the old tree's names must be gone at once,
    // before any pumping.
    window.Attach(next);
    CHECK(window.Manager().FindControlByName(L"old") == NULL);
    CHECK(window.Manager().FindControlByName(L"new") != NULL);
    window.PumpUntilIdle();
    CHECK(window.Manager().GetRoot() == next);
}

TEST_CASE("the sender's own observers hear a notification before the listeners")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* button = Place(root, new CControlUI, L"button", 0, 0, 10, 10);
    window.Attach(root);
    std::vector<std::wstring> order;
    // Copy lets OnNotify keep its own instance of the observer, and Invoke returning false is the
    // veto the comment below refers to.
    struct Observer : CDelegateBase
    {
        explicit Observer(std::vector<std::wstring>* o) : CDelegateBase(o, "o", 1), order(o) {}
        CDelegateBase* Copy() const override { return new Observer(*this); }
        bool Invoke(void*) override
        {
            order->push_back(L"control");
            return false;
        }
        std::vector<std::wstring>* order;
    };
    button->OnNotify += Observer(&order);
    struct Listener : INotifyUI
    {
        std::vector<std::wstring>* order;
        void Notify(NotifyMessage&) override { order->push_back(L"listener"); }
    } listener;
    listener.order = &order;
    window.Manager().AttachNotifyListener(&listener);
    // "click" has button as sender, so its observer runs and then the listener; "nobody" has no
    // sender, so only the listener runs, which gives the three expected entries.
    window.Manager().RaiseNotify(button, L"click");
    window.Manager().RaiseNotify(NULL, L"nobody");
    // The listener lives on the stack, so it is detached before it goes out of scope.
    window.Manager().DetachNotifyListener(&listener);
    // A veto of the control's observers does not stop the listeners.
    CHECK(order == std::vector<std::wstring>{L"control", L"listener", L"listener"});
}

TEST_CASE("option groups")
{
    TestWindow window;
    // a and b are stack controls in no tree: groups are exercised here without any window content.
    CControlUI a, b;
    CPaintManagerUI& manager = window.Manager();
    CHECK(manager.JoinOptionGroup(L"g", &a));
    // Joining the same group twice with the same control fails, so a member is never counted
    // twice.
    CHECK_FALSE(manager.JoinOptionGroup(L"g", &a));
    CHECK(manager.JoinOptionGroup(L"g", &b));
    REQUIRE(manager.GetOptionGroup(L"g") != NULL);
    CHECK(manager.GetOptionGroup(L"g")->GetSize() == 2);
    manager.LeaveOptionGroup(L"g", &a);
    manager.LeaveOptionGroup(L"g", &b);
    // Once the last member has left, the group is gone and the lookup returns NULL.
    CHECK(manager.GetOptionGroup(L"g") == NULL);
}
