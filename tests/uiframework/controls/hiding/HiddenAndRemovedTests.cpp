// Hiding a focused control wakes the "killfocus" listeners, which may remove and delete the
// control, or the box it is in. Every class with its own SetVisible or SetInternalVisible
// then stops. The program runs with Wine's heap checks (a freed block is filled), so a class
// that goes on with its freed self faults. A container's item list read after it was freed
// would go unseen: the freed container is made in a block that a new container takes at
// once, whose children count what reaches them.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "ActiveXUI.h"
#include "ComboUI.h"
#include "ContainerUI.h"
#include "EditUI.h"
#include "HotKeyUI.h"
#include "ListContainerElementUI.h"
#include "ListLabelElementUI.h"
#include "ReusedAddress.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// Counts the visibility changes its container hands down.
class CountingUI : public CControlUI
{
public:
    void SetInternalVisible(bool visible) override
    {
        ++calls;
        CControlUI::SetInternalVisible(visible);
    }
    static int calls;
};
int CountingUI::calls = 0;

class TabStopUI : public CControlUI
{
public:
    UINT GetControlFlags() const override { return kControlFlagTabStop; }
};

struct Kind
{
    const char* name;
    std::function<CControlUI*()> make;         // on the heap
    std::function<CControlUI*()> makeReused;   // in the reused block
};

template <class Control>
Kind KindOf(const char* name)
{
    return {name, [] { return static_cast<CControlUI*>(new Control); },
            [] { return static_cast<CControlUI*>(new AtReusedAddress<Control>); }};
}

bool IsContainer(CControlUI* control)
{
    return control->GetInterface(L"Container") != NULL;
}

}  // namespace

TEST_CASE("a focused control hidden, whose killfocus listener deletes it or its box, is not touched again")
{
    const Kind kinds[] = {
        KindOf<CEditUI>("edit"),
        KindOf<CHotKeyUI>("hot key"),
        KindOf<CContainerUI>("container"),
        KindOf<CComboUI>("combo"),
        KindOf<CActiveXUI>("ActiveX host"),
        KindOf<CListLabelElementUI>("list label element"),
        KindOf<CListContainerElementUI>("list container element"),
    };
    // The control itself hidden (its SetVisible), or its box (the control's SetInternalVisible);
    // the listener removes what was hidden.
    const bool boxHidden[] = {false, true};
    for (const Kind& kind : kinds) {
        for (bool hideBox : boxHidden) {
            CAPTURE(std::string(kind.name));
            CAPTURE(hideBox);
            TestWindow window;
            CVerticalLayoutUI* root = new CVerticalLayoutUI;
            root->SetChildDeletionDeferred(false);
            CContainerUI* box = static_cast<CContainerUI*>(hideBox ? new AtReusedAddress<CVerticalLayoutUI>
                                                                   : new CVerticalLayoutUI);
            box->SetChildDeletionDeferred(false);
            box->SetFixedHeight(60);
            CControlUI* control = hideBox ? kind.make() : kind.makeReused();
            control->SetFixedHeight(30);
            box->AddChild(control);
            root->AddChild(box);
            TabStopUI* other = new TabStopUI;
            other->SetFixedHeight(20);
            root->AddChild(other);
            window.Attach(root);
            SetForegroundWindow(window.Handle());
            control->SetFocus();
            REQUIRE(window.Manager().GetFocus() == control);

            CControlUI* hidden = hideBox ? static_cast<CControlUI*>(box) : control;
            int removals = 0;
            NotifyHandler handler(window.Manager(), control, L"killfocus", [&](int) {
                if (removals++ > 0)
                    return;
                const bool container = IsContainer(hidden);
                if (hideBox)
                    root->RemoveChild(box);
                else
                    box->RemoveChild(control);
                REQUIRE_FALSE(ReusedAddress::IsTaken());
                if (!container)
                    return;
                // A new container takes the freed block at once, with children of its own.
                CContainerUI* newcomer = new AtReusedAddress<CContainerUI>;
                for (int i = 0; i < 3; ++i)
                    newcomer->AddChild(new CountingUI);
                root->AddChild(newcomer);
                CountingUI::calls = 0;
            });

            hidden->SetVisible(false);
            CHECK(removals == 1);
            CHECK(CountingUI::calls == 0);
            window.PumpUntilIdle();
            CHECK(window.Manager().GetFocus() == NULL);
            // The window goes on: painted, and Tab finds the tab stop that is left.
            window.Repaint();
            window.Press(VK_TAB);
            CHECK(window.Manager().GetFocus() == other);
        }
    }
}
