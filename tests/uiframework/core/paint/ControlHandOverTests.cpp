// A control handed from one window to another, alone or inside a box handed over with it: the
// first window forgets it as it would a removed control, so once the second window deletes it
// nothing of the first reads it (under the heap checks such a read faults).
#include <doctest/doctest.h>

#include "OptionUI.h"
#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

TEST_CASE("a control handed to another window is forgotten by the first as if it were removed")
{
    // Handed over itself, or inside a box (which owns it) handed over with it.
    bool inBox = false;
    SUBCASE("the control") {}
    SUBCASE("a box holding the control") { inBox = true; }
    TestWindow first;
    CContainerUI* root = new CContainerUI;
    // The box shows the control without owning it, so taking it out leaves it alive.
    CContainerUI* box = Place(root, new CContainerUI, L"box", 0, 0, 200, 150);
    box->SetOwnsChildren(false);
    CContainerUI* carrier = inBox ? Place(box, new CContainerUI, L"carrier", 0, 0, 200, 150) : nullptr;
    COptionUI* control = Place(inBox ? carrier : box, new COptionUI, L"handed", 10, 10, 110, 60);
    CControlUI* handed = inBox ? static_cast<CControlUI*>(carrier) : control;
    control->SetGroup(L"group");
    first.Attach(root);
    NotifyRecorder recorder(first.Manager());

    TestWindow second;
    CContainerUI* otherRoot = new CContainerUI;
    otherRoot->SetChildDeletionDeferred(false);
    second.Attach(otherRoot);

    // Every record the first window keeps of a control points at it: a key held down on it,
    // hovered, pressed (with the capture and the focus), a timer, the caret, its name, its
    // option group and a queued notification. Nothing is pumped after the press, so no other
    // program's window takes the capture in between.
    CPaintManagerUI& manager = first.Manager();
    control->SetFocus();
    first.KeyDown('A');
    first.MouseMove(20, 20);
    first.LeftDown(20, 20);
    REQUIRE(manager.StartControlTimer(control, 1, 100000));
    REQUIRE(manager.CreateTextCaret(NULL, 1, 10));
    REQUIRE(manager.MoveCaret(control, 12, 12));
    REQUIRE(manager.GetHover() == control);
    REQUIRE(manager.GetClick() == control);
    REQUIRE(manager.GetFocus() == control);
    REQUIRE(manager.GetCaretOwner() == control);
    REQUIRE(manager.FindControlByName(L"handed") == control);
    REQUIRE(manager.GetOptionGroup(L"group") != nullptr);
    REQUIRE(manager.GetOptionGroup(L"group")->Find(control) >= 0);
    manager.RaiseNotify(control, L"queued", 0, 0, true);

    // Taken out of its box, into the second window, and deleted there; nothing pumped.
    CHECK(box->RemoveChild(handed));
    CHECK(otherRoot->AddChild(handed));
    CHECK(control->GetManager() == &second.Manager());
    CHECK(second.Manager().FindControlByName(L"handed") == control);
    CHECK(otherRoot->RemoveChild(handed));

    CHECK(manager.GetHover() == nullptr);
    CHECK(manager.GetClick() == nullptr);
    CHECK(manager.GetFocus() == nullptr);
    CHECK(manager.GetCaretOwner() == nullptr);
    CHECK(manager.FindControlByName(L"handed") == nullptr);
    CUIPtrArray* group = manager.GetOptionGroup(L"group");
    CHECK((group == nullptr || group->Find(control) < 0));
    CHECK_FALSE(manager.StopControlTimer(control, 1));

    // The first window goes on: the key comes up, another is typed, the button is released,
    // the pointer moves, a paint draws the caret, and the queued notification arrives with
    // no sender.
    first.KeyUp('A');
    first.Press('B');
    first.LeftUp(20, 20);
    first.MouseMove(30, 30);
    first.Repaint();
    first.PumpUntilIdle();
    REQUIRE(recorder.Count(L"queued") == 1);
    for (const NotifyMessage& message : recorder.messages) {
        if (message.type == L"queued")
            CHECK(message.sender == nullptr);
    }
    CHECK(second.Manager().FindControlByName(L"handed") == nullptr);
}
