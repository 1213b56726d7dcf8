// What a watch held over a call out answers about the controls known before it: every way a
// control leaves its manager, and a new control that takes a freed control's address.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "CheckBoxUI.h"
#include "ControlWatch.h"
#include "DialogBuilder.h"
#include "HorizontalLayoutUI.h"
#include "LabelUI.h"
#include "PaintTestTree.h"
#include "ReusedAddress.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

struct LeaveCase
{
    const char* name;
    bool deferred;  // the root defers its children's deletion
    // Takes `victim` out of `window`'s manager; `other` is a second window.
    std::function<void(TestWindow& window, CContainerUI* root, CControlUI* victim, TestWindow& other)> leave;
};

const LeaveCase kLeaveCases[] = {
    {"removed, deleted at once", false,
     [](TestWindow&, CContainerUI* root, CControlUI* victim, TestWindow&) { root->RemoveChild(victim); }},
    {"removed, deleted later", true,
     [](TestWindow& window, CContainerUI* root, CControlUI* victim, TestWindow&) {
         root->RemoveChild(victim);
         window.PumpUntilIdle();
     }},
    {"its parent removed", false,
     [](TestWindow&, CContainerUI* root, CControlUI* victim, TestWindow&) {
         root->RemoveChild(victim->GetParent());
     }},
    {"the whole tree replaced", true,
     [](TestWindow& window, CContainerUI*, CControlUI*, TestWindow&) {
         window.Attach(new CContainerUI);
         window.PumpUntilIdle();
     }},
    {"moved to another window, then deleted there", false,
     [](TestWindow&, CContainerUI* root, CControlUI* victim, TestWindow& other) {
         root->SetOwnsChildren(false);
         root->RemoveChild(victim);
         root->SetOwnsChildren(true);
         CContainerUI* otherRoot = new CContainerUI;
         otherRoot->SetChildDeletionDeferred(false);
         other.Attach(otherRoot);
         otherRoot->AddChild(victim);
         otherRoot->RemoveChild(victim);
     }},
};

}  // namespace

TEST_CASE("a watch tells a control that left from a new control at its address")
{
    // What takes the freed address: a control of the same class, or of another.
    struct Newcomer
    {
        const char* name;
        std::function<CControlUI*()> make;
    };
    const Newcomer newcomers[] = {
        {"the same class", [] { return new AtReusedAddress<CLabelUI>; }},
        {"another class", [] { return new AtReusedAddress<CCheckBoxUI>; }},
    };
    for (const LeaveCase& c : kLeaveCases) {
        for (const Newcomer& n : newcomers) {
            CAPTURE(std::string(c.name));
            CAPTURE(std::string(n.name));
            TestWindow window;
            TestWindow other;
            CContainerUI* root = new CContainerUI;
            root->SetChildDeletionDeferred(c.deferred);
            CContainerUI* box = Place(root, new CContainerUI, L"box", 0, 0, 100, 100);
            CControlUI* bystander = Place(root, new CLabelUI, L"bystander", 100, 0, 200, 100);
            CControlUI* victim = new AtReusedAddress<CLabelUI>;
            // Directly in the root, or in a box when the box goes.
            if (std::string(c.name) == "its parent removed")
                box->AddChild(victim);
            else
                root->AddChild(victim);
            window.Attach(root);

            const CControlWatch watch(&window.Manager());
            CHECK(watch.IsAlive(victim));
            c.leave(window, root, victim, other);
            REQUIRE_FALSE(ReusedAddress::IsTaken());
            CHECK_FALSE(watch.IsAlive(victim));

            // The newcomer goes where the old control was.
            CControlUI* newcomer = n.make();
            REQUIRE(newcomer == victim);
            CContainerUI* home = static_cast<CContainerUI*>(window.Manager().GetRoot());
            home->AddChild(newcomer);
            CHECK_FALSE(watch.IsAlive(victim));
            // A watch begun now knows the newcomer; the bystanders stay known to both.
            const CControlWatch later(&window.Manager());
            CHECK(later.IsAlive(newcomer));
            if (std::string(c.name) != "the whole tree replaced")
                CHECK(watch.IsAlive(bystander));
        }
    }
}

TEST_CASE("a watch: what stays, and the manager deleted under it")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* kept = Place(root, new CLabelUI, L"kept", 0, 0, 50, 50);
    CControlUI* gone = Place(root, new CLabelUI, L"gone", 50, 0, 100, 50);
    root->SetChildDeletionDeferred(false);
    window.Attach(root);

    const CControlWatch watch(&window.Manager());
    // Controls moved within the window, taken out of a container that does not own them,
    // or shown and hidden stay.
    root->SetOwnsChildren(false);
    root->RemoveChild(kept);
    root->SetOwnsChildren(true);
    root->AddChild(kept);
    kept->SetVisible(false);
    root->RemoveChild(gone);
    CHECK(watch.IsAlive(kept));
    CHECK(watch.IsAlive(root));
    CHECK_FALSE(watch.IsAlive(gone));
    CHECK_FALSE(watch.IsAlive(NULL));
    // Without a manager nothing is called out: everything stays.
    const CControlWatch none(NULL);
    CHECK(none.IsAlive(kept));

    // The window and its manager go while watches are held: nothing they knew is left.
    TestWindow* closing = new TestWindow;
    CContainerUI* closingRoot = new CContainerUI;
    closing->Attach(closingRoot);
    const CControlWatch outer(&closing->Manager());
    {
        const CControlWatch inner(&closing->Manager());
        delete closing;
        CHECK_FALSE(inner.IsAlive(closingRoot));
    }
    CHECK_FALSE(outer.IsAlive(closingRoot));
    CHECK(outer.SawRemoval());
}

TEST_CASE("a control that joins during a watch stays, made with new or built from markup")
{
    // How the control comes: the builder lends its manager to what it builds and takes it back.
    struct Join
    {
        const char* name;
        std::function<CControlUI*(CPaintManagerUI& manager, CContainerUI* root)> join;
    };
    const Join joins[] = {
        {"made with new, then added",
         [](CPaintManagerUI&, CContainerUI* root) {
             CControlUI* made = new CHorizontalLayoutUI;
             static_cast<CContainerUI*>(made)->AddChild(new CLabelUI);
             root->AddChild(made);
             return made;
         }},
        {"built from markup, then added",
         [](CPaintManagerUI& manager, CContainerUI* root) {
             CDialogBuilder builder;
             CControlUI* built = builder.BuildFromXml(L"<Window><HorizontalLayout><Label/></HorizontalLayout></Window>",
                                                      NULL, NULL, &manager);
             root->AddChild(built);
             return built;
         }},
        {"built from markup into its parent",
         [](CPaintManagerUI& manager, CContainerUI* root) {
             CDialogBuilder builder;
             return builder.BuildFromXml(L"<Window><HorizontalLayout><Label/></HorizontalLayout></Window>", NULL,
                                         NULL, &manager, root);
         }},
    };
    for (const Join& j : joins) {
        CAPTURE(std::string(j.name));
        TestWindow window;
        CContainerUI* root = new CContainerUI;
        window.Attach(root);
        const CControlWatch watch(&window.Manager());
        CControlUI* joined = j.join(window.Manager(), root);
        REQUIRE(joined != NULL);
        REQUIRE(joined->GetManager() == &window.Manager());
        CHECK(watch.IsAlive(joined));
        CHECK(watch.IsAlive(static_cast<CContainerUI*>(joined)->GetChildAt(0)));
        CHECK_FALSE(watch.SawRemoval());
    }
}

TEST_CASE("a check box deleted by its own selectchanged listener, and a new one at its address, is left alone")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    root->SetChildDeletionDeferred(false);
    CCheckBoxUI* box = Place(root, new AtReusedAddress<CCheckBoxUI>, L"box", 10, 10, 60, 40);
    box->SetAutoCheck(true);
    window.Attach(root);
    NotifyRecorder recorder(window.Manager());
    CCheckBoxUI* successor = NULL;
    NotifyHandler handler(window.Manager(), box, L"selectchanged", [&](int) {
        if (successor != NULL)
            return;
        root->RemoveChild(box);
        successor = Place(root, new AtReusedAddress<CCheckBoxUI>, L"successor", 100, 10, 150, 40);
    });

    window.Click(20, 20);
    window.PumpUntilIdle();
    REQUIRE(successor != NULL);
    REQUIRE(static_cast<void*>(successor) == ReusedAddress::Address());
    CHECK(recorder.Count(L"selectchanged") == 1);
    // The new box was never clicked: it announces nothing and is not checked.
    CHECK(recorder.Count(L"checkclick") == 0);
    CHECK_FALSE(successor->IsSelected());
}

TEST_CASE("a control of no window, deleted by a killfocus listener as the program focuses it, is not read again")
{
    // The listener deletes it and puts one of the window's own controls at its address.
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* a = Place(root, new TabStopUI, L"a", 10, 10, 60, 60);
    window.Attach(root);
    a->SetFocus();
    REQUIRE(window.Manager().GetFocus() == a);
    CControlUI* loose = new AtReusedAddress<TabStopUI>;
    CControlUI* newcomer = NULL;
    NotifyHandler handler(window.Manager(), a, L"killfocus", [&](int) {
        delete loose;
        newcomer = Place(root, new AtReusedAddress<TabStopUI>, L"newcomer", 100, 10, 150, 60);
    });

    window.Manager().FocusControl(loose);
    REQUIRE(newcomer == loose);
    CHECK(window.Manager().GetFocus() == NULL);
    CHECK_FALSE(newcomer->IsFocused());
}
