// A box that does not own its children shows controls that belong elsewhere, as the combo's
// drop-down shows the combo's items. Whoever owns such a control may delete it while the box
// still lists it; the box then lets go of it without reading it. A control the box let go of
// lives on, and no longer points at the box, which may be deleted first. Under the heap
// checks a read of either freed control faults.
#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimationTabLayoutUI.h"
#include "LabelUI.h"
#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// The first control timer a fresh window starts runs on this window timer id.
const UINT_PTR kFirstTimer = 17;

}  // namespace

TEST_CASE("a view box lets go of controls their owner deleted without reading them")
{
    // How the view lets go, once the owner deleted what it shows.
    struct Way
    {
        const char* name;
        std::function<void(TestWindow*& window, CContainerUI* owner, CContainerUI* view)> letGo;
    };
    const Way ways[] = {
        {"the view deleted with its window, after the owner that comes first in the tree",
         [](TestWindow*& window, CContainerUI*, CContainerUI*) {
             delete window;
             window = nullptr;
         }},
        {"the view emptied",
         [](TestWindow*&, CContainerUI* owner, CContainerUI* view) {
             owner->RemoveAllChildren();
             view->RemoveAllChildren();
             CHECK(view->GetChildCount() == 0);
         }},
        {"the view dropping them by index",
         [](TestWindow*&, CContainerUI* owner, CContainerUI* view) {
             owner->RemoveAllChildren();
             while (view->GetChildCount() > 0)
                 REQUIRE(view->RemoveChildAt(view->GetChildCount() - 1));
         }},
        {"the view dropping them one by one, the first first",
         [](TestWindow*&, CContainerUI* owner, CContainerUI* view) {
             // Their addresses only: what they point at goes with the owner.
             std::vector<CControlUI*> shown;
             for (int i = 0; i < view->GetChildCount(); ++i)
                 shown.push_back(view->GetChildAt(i));
             owner->RemoveAllChildren();
             for (CControlUI* control : shown)
                 REQUIRE(view->RemoveChild(control));
         }},
        {"the view removed from its box, which deletes it later",
         [](TestWindow*&, CContainerUI* owner, CContainerUI* view) {
             CContainerUI* box = static_cast<CContainerUI*>(view->GetParent());
             box->SetChildDeletionDeferred(true);
             owner->RemoveAllChildren();
             REQUIRE(box->RemoveChild(view));
         }},
    };
    // A plain box, and a tab layout, which shows its first page when the shown one leaves.
    for (const Way& way : ways) {
        for (const bool tabs : {false, true}) {
            // One control, and a large box of them.
            for (const int count : {1, 2000}) {
                CAPTURE(std::string(way.name));
                CAPTURE(tabs);
                CAPTURE(count);
                TestWindow* window = new TestWindow;
                CContainerUI* root = new CContainerUI;
                root->SetChildDeletionDeferred(false);
                CContainerUI* owner = Place(root, new CContainerUI, L"owner", 0, 0, 100, 100);
                owner->SetChildDeletionDeferred(false);
                CContainerUI* view =
                    Place(root, tabs ? new CTabLayoutUI : new CContainerUI, L"view", 100, 0, 200, 100);
                view->SetOwnsChildren(false);
                for (int i = 0; i < count; ++i)
                    view->AddChild(Place(owner, new CLabelUI, L"shown", 0, 0, 30, 30));
                window->Attach(root);

                way.letGo(window, owner, view);
                if (window != nullptr) {
                    CHECK(owner->GetChildCount() == 0);
                    window->Repaint();
                    window->PumpUntilIdle();
                    delete window;
                }
            }
        }
    }
}

TEST_CASE("a control a view box showed no longer points at the box once the box is deleted")
{
    // A label repaints itself and asks its parent for a new layout; a sliding tab layout steps
    // its slide on its timer. The view lets go of the control before it is removed and
    // deleted, or still lists it then.
    for (const bool sliding : {false, true}) {
        for (const bool takenOut : {true, false}) {
            CAPTURE(sliding);
            CAPTURE(takenOut);
            TestWindow window;
            CContainerUI* root = new CContainerUI;
            CContainerUI* view = Place(root, new CContainerUI, L"view", 0, 0, 200, 100);
            view->SetOwnsChildren(false);
            CAnimationTabLayoutUI* tabs = nullptr;
            CControlUI* control = nullptr;
            if (sliding) {
                tabs = Place(view, new CAnimationTabLayoutUI, L"tabs", 0, 0, 200, 100);
                tabs->AddChild(new CControlUI);
                tabs->AddChild(new CControlUI);
                control = tabs;
            } else {
                control = Place(view, new CLabelUI, L"label", 0, 0, 100, 30);
            }
            window.Attach(root);
            if (tabs != nullptr)
                REQUIRE(tabs->SelectIndex(1));

            if (takenOut)
                CHECK(view->RemoveChild(control));
            CHECK(root->RemoveChild(view));
            // The deferred deletion of the view.
            window.PumpUntilIdle();

            CHECK(control->GetParent() == nullptr);
            control->SetText(L"after its box");
            control->SetFixedWidth(90);
            for (int tick = 0; tabs != nullptr && tick <= CAnimationTabLayoutUI::kSlideFrames; ++tick)
                window.FireTimer(kFirstTimer);
            // Still the window's, the layout steps its slide to the end.
            if (tabs != nullptr && takenOut) {
                CHECK_FALSE(tabs->IsAnimationRunning(CAnimationTabLayoutUI::kSlideAnimationId));
                CHECK(tabs->GetCurrentIndex() == 1);
            }
            window.Repaint();
            window.PumpUntilIdle();
            // Let go of, it is still the window's; removed with its view, it is no window's.
            CHECK(control->GetManager() == (takenOut ? &window.Manager() : nullptr));
            // Either way it goes into the tree again, and is deleted with it.
            CHECK(root->AddChild(control));
            CHECK(control->GetParent() == root);
            CHECK(control->GetManager() == &window.Manager());
            window.Repaint();
        }
    }
}

TEST_CASE("a control that listeners move from one view box to another, in either order, stays the box's it went to")
{
    // One listener adds the control to the second view, another takes it out of the first;
    // which of them hears the notification first varies.
    for (const bool addFirst : {true, false}) {
        CAPTURE(addFirst);
        TestWindow* window = new TestWindow;
        CContainerUI* root = new CContainerUI;
        CContainerUI* first = Place(root, new CContainerUI, L"first", 0, 0, 100, 100);
        CContainerUI* second = Place(root, new CContainerUI, L"second", 100, 0, 200, 100);
        first->SetOwnsChildren(false);
        second->SetOwnsChildren(false);
        CControlUI* control = Place(first, new CLabelUI, L"moved", 0, 0, 30, 30);
        window->Attach(root);
        {
            const std::function<void(int)> add = [&](int) { CHECK(second->AddChild(control)); };
            const std::function<void(int)> remove = [&](int) { CHECK(first->RemoveChild(control)); };
            NotifyHandler one(window->Manager(), control, L"move", addFirst ? add : remove);
            NotifyHandler other(window->Manager(), control, L"move", addFirst ? remove : add);
            window->Manager().RaiseNotify(control, L"move");
        }
        CHECK(first->GetChildCount() == 0);
        CHECK(second->GetChildIndex(control) == 0);
        CHECK(control->GetParent() == second);
        window->Repaint();
        window->PumpUntilIdle();

        // The second view lets go of it with the window; it outlives both.
        delete window;
        CHECK(control->GetManager() == nullptr);
        CHECK(control->GetParent() == nullptr);
        control->SetText(L"after its window");
        delete control;
    }
}

TEST_CASE("a view box that outlives its window lets go of controls their owner deleted without reading them")
{
    // The view is taken out of a box that does not own it either, and the window ends: the
    // owner deletes what the view shows, then the window hands the loose view to no manager.
    TestWindow* window = new TestWindow;
    CContainerUI* root = new CContainerUI;
    root->SetChildDeletionDeferred(false);
    CContainerUI* owner = Place(root, new CContainerUI, L"owner", 0, 0, 100, 100);
    owner->SetChildDeletionDeferred(false);
    CContainerUI* holder = Place(root, new CContainerUI, L"holder", 100, 0, 200, 100);
    holder->SetOwnsChildren(false);
    CContainerUI* view = Place(holder, new CContainerUI, L"view", 0, 0, 100, 100);
    view->SetOwnsChildren(false);
    view->AddChild(Place(owner, new CLabelUI, L"shown", 0, 0, 30, 30));
    window->Attach(root);
    CHECK(holder->RemoveChild(view));

    delete window;
    CHECK(view->GetManager() == nullptr);
    CHECK(view->GetParent() == nullptr);
    delete view;
}

TEST_CASE("a control shown by two view boxes stays its window's when one of them is removed")
{
    // Owned by a box of the window, shown by two views; the view it joined last holds it.
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CContainerUI* owner = Place(root, new CContainerUI, L"owner", 0, 0, 100, 100);
    CContainerUI* one = Place(root, new CContainerUI, L"one", 100, 0, 200, 100);
    CContainerUI* other = Place(root, new CContainerUI, L"other", 100, 0, 200, 100);
    one->SetOwnsChildren(false);
    other->SetOwnsChildren(false);
    CLabelUI* shown = Place(owner, new CLabelUI, L"shown", 0, 0, 30, 30);
    CHECK(one->AddChild(shown));
    CHECK(other->AddChild(shown));
    window.Attach(root);
    REQUIRE(window.Manager().StartControlTimer(shown, 1, 100000));

    CHECK(root->RemoveChild(one));
    window.PumpUntilIdle();
    CHECK(shown->GetManager() == &window.Manager());
    CHECK(shown->GetParent() == other);
    CHECK(window.Manager().FindControlByName(L"shown") == shown);
    CHECK(window.Manager().StopControlTimer(shown, 1));
    // The other view lets go of it, and its owner deletes it with the window.
    CHECK(other->RemoveChild(shown));
    CHECK(shown->GetParent() == nullptr);
    window.Repaint();
}
