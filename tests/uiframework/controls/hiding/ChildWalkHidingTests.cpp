// Walks that hide one child after another: the focused one, hidden, wakes its "killfocus"
// listener, which removes it (or its row, or the whole view) and may focus the next one.
// Every child left must still be hidden, and the focus must not stay on a hidden one.
#include <doctest/doctest.h>

#include <string>

#include "CheckBoxUI.h"
#include "TestWindow.h"
#include "TreeNodeUI.h"
#include "TreeViewUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

class TabStopUI : public CControlUI
{
public:
    UINT GetControlFlags() const override { return kControlFlagTabStop; }
};

}  // namespace

TEST_CASE("a box hidden while the killfocus listener removes its focused child hides every child left")
{
    for (bool deferred : {false, true}) {
        for (bool focusNext : {false, true}) {
            CAPTURE(deferred);
            CAPTURE(focusNext);
            TestWindow window;
            CVerticalLayoutUI* root = new CVerticalLayoutUI;
            CVerticalLayoutUI* box = new CVerticalLayoutUI;
            box->SetChildDeletionDeferred(deferred);
            CControlUI* children[3];
            for (CControlUI*& child : children) {
                child = new TabStopUI;
                child->SetFixedHeight(20);
                box->AddChild(child);
            }
            root->AddChild(box);
            window.Attach(root);
            SetForegroundWindow(window.Handle());
            children[0]->SetFocus();
            REQUIRE(window.Manager().GetFocus() == children[0]);

            int calls = 0;
            NotifyHandler handler(window.Manager(), children[0], L"killfocus", [&](int) {
                ++calls;
                box->RemoveChild(children[0]);
                if (focusNext)
                    children[1]->SetFocus();
            });
            box->SetVisible(false);
            CHECK(calls == 1);
            CHECK_FALSE(children[1]->IsVisible());
            CHECK_FALSE(children[2]->IsVisible());
            CControlUI* focus = window.Manager().GetFocus();
            CHECK(focus != children[1]);
            CHECK(focus != children[2]);
            window.PumpUntilIdle();
            window.Repaint();
        }
    }
}

TEST_CASE("a tree's buttons hidden while the killfocus listener of a focused one removes its row or the view")
{
    struct Button
    {
        const char* name;
        CCheckBoxUI* (CTreeNodeUI::*get)() const;
        void (CTreeViewUI::*setVisible)(bool);
    };
    const Button buttons[] = {
        {"folder button", &CTreeNodeUI::GetFolderButton, &CTreeViewUI::SetFolderButtonVisible},
        {"check box", &CTreeNodeUI::GetCheckBox, &CTreeViewUI::SetCheckBoxVisible},
    };
    for (const Button& button : buttons) {
        for (bool removeView : {false, true}) {
            for (bool deferred : {false, true}) {
                CAPTURE(std::string(button.name));
                CAPTURE(removeView);
                CAPTURE(deferred);
                TestWindow window(TestWindow::Options{300, 200});
                CVerticalLayoutUI* root = new CVerticalLayoutUI;
                root->SetChildDeletionDeferred(deferred);
                CTreeViewUI* view = Make(new CTreeViewUI, L"visiblecheckbtn=\"true\"");
                view->SetChildDeletionDeferred(deferred);
                root->AddChild(view);
                CTreeNodeUI* nodes[3];
                for (CTreeNodeUI*& node : nodes) {
                    node = new CTreeNodeUI;
                    node->AddChild(new CTreeNodeUI);
                    view->AddNode(node);
                }
                window.Attach(root);
                SetForegroundWindow(window.Handle());
                CCheckBoxUI* focused = (nodes[0]->*button.get)();
                focused->SetFocus();
                REQUIRE(window.Manager().GetFocus() == focused);

                int calls = 0;
                NotifyHandler handler(window.Manager(), focused, L"killfocus", [&](int) {
                    ++calls;
                    if (removeView)
                        root->RemoveChild(view);
                    else
                        view->RemoveNode(nodes[0]);
                });
                (view->*button.setVisible)(false);
                CHECK(calls == 1);
                window.PumpUntilIdle();
                if (!removeView) {
                    for (int i = 0; i < view->GetChildCount(); ++i) {
                        CAPTURE(i);
                        CTreeNodeUI* row = static_cast<CTreeNodeUI*>(view->GetChildAt(i));
                        CHECK_FALSE((row->*button.get)()->IsVisible());
                    }
                }
                window.Repaint();
            }
        }
    }
}
