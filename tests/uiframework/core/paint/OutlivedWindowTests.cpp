// A control that a container which does not own it lets go of outlives the container's
// window: afterwards it goes into another window, or is deleted, without a read of the
// deleted window's manager (under the heap checks such a read faults).
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "LabelUI.h"
#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

TEST_CASE("a control that outlived its window goes into another window, or is deleted, without the old manager")
{
    // How the control leaves its tree: `holder` does not own it, `root` owns `holder`.
    struct Way
    {
        const char* name;
        std::function<void(CContainerUI* root, CContainerUI* holder, CControlUI* kept)> leave;
    };
    const Way ways[] = {
        {"removed", [](CContainerUI*, CContainerUI* holder, CControlUI* kept) { CHECK(holder->RemoveChild(kept)); }},
        {"removed by index", [](CContainerUI*, CContainerUI* holder, CControlUI*) { CHECK(holder->RemoveChildAt(0)); }},
        {"all removed", [](CContainerUI*, CContainerUI* holder, CControlUI*) { holder->RemoveAllChildren(); }},
        {"its holder removed and deleted",
         [](CContainerUI* root, CContainerUI* holder, CControlUI*) { CHECK(root->RemoveChild(holder)); }},
        {"its holder deleted with the window", [](CContainerUI*, CContainerUI*, CControlUI*) {}},
    };
    for (const Way& way : ways) {
        for (const bool moved : {true, false}) {
            CAPTURE(std::string(way.name));
            CAPTURE(moved);
            TestWindow* window = new TestWindow;
            CContainerUI* root = new CContainerUI;
            root->SetChildDeletionDeferred(false);
            CContainerUI* holder = Place(root, new CContainerUI, L"holder", 0, 0, 100, 100);
            holder->SetOwnsChildren(false);
            // A box with a label in it: the whole subtree outlives the window.
            CContainerUI* kept = Place(holder, new CContainerUI, L"kept", 0, 0, 60, 60);
            CControlUI* inner = Place(kept, new CLabelUI, L"inner", 0, 0, 30, 30);
            window->Attach(root);
            way.leave(root, holder, kept);
            window->PumpUntilIdle();
            delete window;

            CHECK(kept->GetManager() == nullptr);
            CHECK(inner->GetManager() == nullptr);
            if (moved) {
                TestWindow other;
                CContainerUI* otherRoot = new CContainerUI;
                other.Attach(otherRoot);
                CHECK(otherRoot->AddChild(kept));
                CHECK(kept->GetManager() == &other.Manager());
                CHECK(inner->GetManager() == &other.Manager());
                CHECK(kept->GetParent() == otherRoot);
                other.Repaint();
                other.PumpUntilIdle();
            } else {
                delete kept;
            }
        }
    }
}
