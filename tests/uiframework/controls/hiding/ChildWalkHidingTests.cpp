// Walks that hide one child after another: the focused one, hidden, wakes its "killfocus"
// listener, which removes it (or its row, or the whole view) and may focus the next one.
// Every child left must still be hidden, and the focus must not stay on a hidden one.
#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// Every child the hidden box has left is hidden, and none of them holds the focus.
void CheckAllHiddenAndUnfocused(CContainerUI* box, CPaintManagerUI& manager)
{
    int visible = 0;
    for (int i = 0; i < box->GetChildCount(); ++i)
        visible += box->GetChildAt(i)->IsVisible() ? 1 : 0;
    CHECK(visible == 0);
    CControlUI* focus = manager.GetFocus();
    CHECK((focus == NULL || box->GetChildIndex(focus) < 0));
}

}  // namespace

TEST_CASE("a box hidden while the killfocus listener removes its focused child hides every child left")
{
    // A box that does not own its children only lets the child go, which stays one of the
    // window's controls; a large box is walked as a small one.
    for (int count : {3, 3000}) {
        for (bool owns : {true, false}) {
            for (bool deferred : {false, true}) {
                for (bool focusNext : {false, true}) {
                    CAPTURE(count);
                    CAPTURE(owns);
                    CAPTURE(deferred);
                    CAPTURE(focusNext);
                    TestWindow window;
                    CVerticalLayoutUI* root = new CVerticalLayoutUI;
                    CVerticalLayoutUI* box = new CVerticalLayoutUI;
                    box->SetOwnsChildren(owns);
                    box->SetChildDeletionDeferred(deferred);
                    std::vector<CControlUI*> children(count);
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

                    // What a box that does not own its children held is let go of and deleted here.
                    std::vector<std::unique_ptr<CControlUI>> kept;
                    for (CControlUI* child : children)
                        kept.emplace_back(owns ? NULL : child);
                    int calls = 0;
                    NotifyHandler handler(window.Manager(), children[0], L"killfocus", [&](int) {
                        ++calls;
                        box->RemoveChild(children[0]);
                        if (focusNext)
                            children[1]->SetFocus();
                    });
                    box->SetVisible(false);
                    CHECK(calls == 1);
                    REQUIRE(box->GetChildCount() == count - 1);
                    CheckAllHiddenAndUnfocused(box, window.Manager());
                    window.PumpUntilIdle();
                    window.Repaint();
                    box->RemoveAllChildren();
                }
            }
        }
    }
}

TEST_CASE("a box hidden while the killfocus listener adds children ends, every child hidden")
{
    // The listener answers every child's loss of the focus with a new child it tries to
    // focus; it gives up after kCap calls, so a walk that would go on for ever fails instead.
    const int kCap = 1000;
    for (bool owns : {true, false}) {
        for (bool focusNext : {false, true}) {
            CAPTURE(owns);
            CAPTURE(focusNext);
            TestWindow window;
            CVerticalLayoutUI* root = new CVerticalLayoutUI;
            CVerticalLayoutUI* box = new CVerticalLayoutUI;
            box->SetOwnsChildren(owns);
            std::vector<std::unique_ptr<CControlUI>> kept;
            const auto add = [&] {
                CControlUI* child = new TabStopUI;
                child->SetFixedHeight(20);
                if (!owns)
                    kept.emplace_back(child);
                box->AddChild(child);
                return child;
            };
            for (int i = 0; i < 3; ++i)
                add();
            root->AddChild(box);
            window.Attach(root);
            SetForegroundWindow(window.Handle());
            box->GetChildAt(0)->SetFocus();
            REQUIRE(window.Manager().GetFocus() == box->GetChildAt(0));

            int calls = 0;
            struct Adder : INotifyUI
            {
                std::function<void(NotifyMessage&)> action;
                void Notify(NotifyMessage& message) override { action(message); }
            } adder;
            adder.action = [&](NotifyMessage& message) {
                if (message.type != L"killfocus" || box->GetChildIndex(message.sender) < 0 || calls >= kCap)
                    return;
                ++calls;
                CControlUI* added = add();
                added->SetFocus();
                if (focusNext)
                    box->GetChildAt(box->GetChildIndex(message.sender) + 1)->SetFocus();
            };
            window.Manager().AttachNotifyListener(&adder);
            box->SetVisible(false);
            window.Manager().DetachNotifyListener(&adder);
            // The focused child loses the focus once, and with focusNext each child there was
            // before, in turn; the children added are hidden as they come and never take it.
            CHECK(calls == (focusNext ? 3 : 1));
            CheckAllHiddenAndUnfocused(box, window.Manager());
            window.PumpUntilIdle();
            window.Repaint();
            box->RemoveAllChildren();
        }
    }
}

TEST_CASE("a tree's buttons hidden while the killfocus listener of a focused one removes or adds rows")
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
    // The listener removes the focused button's row, or the whole view, or adds a row and
    // gives the focus to the next row's button, which the walk then hides too.
    enum class Action { RemoveRow, RemoveView, AddRow };
    for (const Button& button : buttons) {
        for (Action action : {Action::RemoveRow, Action::RemoveView, Action::AddRow}) {
            for (bool deferred : {false, true}) {
                CAPTURE(std::string(button.name));
                CAPTURE(static_cast<int>(action));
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
                const int kCap = 1000;
                struct Listener : INotifyUI
                {
                    std::function<void(NotifyMessage&)> action;
                    void Notify(NotifyMessage& message) override { action(message); }
                } listener;
                listener.action = [&](NotifyMessage& message) {
                    if (message.type != L"killfocus" || calls >= kCap)
                        return;
                    CControlUI* sender = message.sender;
                    if (sender != focused && sender != (nodes[1]->*button.get)())
                        return;
                    ++calls;
                    switch (action) {
                    case Action::RemoveRow: view->RemoveNode(nodes[0]); break;
                    case Action::RemoveView: root->RemoveChild(view); break;
                    case Action::AddRow:
                        view->AddNode(new CTreeNodeUI);
                        if (sender == focused)
                            (nodes[1]->*button.get)()->SetFocus();
                        break;
                    }
                };
                window.Manager().AttachNotifyListener(&listener);
                (view->*button.setVisible)(false);
                window.Manager().DetachNotifyListener(&listener);
                CHECK(calls == (action == Action::AddRow ? 2 : 1));
                window.PumpUntilIdle();
                if (action != Action::RemoveView) {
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
