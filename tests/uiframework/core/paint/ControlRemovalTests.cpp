// Handlers that remove controls while the manager is routing input to them. These tests
// run with Wine's heap checks on (freed blocks are filled), so an event sent to a control
// after its deferred deletion faults instead of reading stale memory that still looks
// right.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "PaintTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace PaintTest;

namespace {

// Removes one control from its container when another control sees an event of one type.
struct RemoveOnEvent : CDelegateBase
{
    RemoveOnEvent(CContainerUI* parent, CControlUI* victim, UIEventType type)
        : CDelegateBase(this, "remove", 6), parent(parent), victim(victim), type(type)
    {
    }
    CDelegateBase* Copy() const override { return new RemoveOnEvent(*this); }
    bool Invoke(void* param) override
    {
        if (static_cast<const UIEvent*>(param)->type == type && victim != NULL) {
            parent->RemoveChild(victim);
            victim = NULL;
        }
        return true;
    }
    CContainerUI* parent;
    CControlUI* victim;
    UIEventType type;
};

// Removes a control when a notification of one type arrives, as an application's listener
// might ("setfocus": something took the focus; "killfocus": something lost it).
struct RemoveOnNotify : INotifyUI
{
    RemoveOnNotify(CPaintManagerUI& manager, CContainerUI* parent, CControlUI* victim, const wchar_t* type)
        : manager(manager), parent(parent), victim(victim), type(type)
    {
        manager.AttachNotifyListener(this);
    }
    ~RemoveOnNotify() override { manager.DetachNotifyListener(this); }
    void Notify(NotifyMessage& message) override
    {
        if (message.type == type && victim != NULL) {
            parent->RemoveChild(victim);
            victim = NULL;
        }
    }
    CPaintManagerUI& manager;
    CContainerUI* parent;
    CControlUI* victim;
    const wchar_t* type;
};

}  // namespace

TEST_CASE("a control removed by the leave handler of the one the pointer left is never hovered")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    CControlUI* a = Place(root, new CControlUI, L"a", 10, 10, 60, 60);
    CControlUI* b = Place(root, new CControlUI, L"b", 100, 10, 150, 60);
    a->OnEvent += RemoveOnEvent(root, b, UIEventType::MouseLeave);
    window.Attach(root);

    window.MouseMove(20, 20);
    REQUIRE(window.Manager().GetHover() == a);
    window.MouseMove(120, 20);
    // What is under the pointer once b has gone is the root.
    CHECK(window.Manager().GetHover() == root);
    // The deferred deletion frees b; the next moves must not reach it.
    window.PumpUntilIdle();
    window.MouseMove(20, 20);
    CHECK(window.Manager().GetHover() == a);
    window.MouseMove(120, 20);
    CHECK(window.Manager().GetHover() == root);
}

TEST_CASE("a control removed by a focus listener while a button goes down is not left pressed")
{
    struct Case
    {
        const wchar_t* notification;
        UINT down;
        WPARAM held;
    };
    const Case cases[] = {
        {L"setfocus", WM_RBUTTONDOWN, MK_RBUTTON},
        {L"setfocus", WM_MBUTTONDOWN, MK_MBUTTON},
        {L"setfocus", WM_LBUTTONDOWN, MK_LBUTTON},
        {L"killfocus", WM_RBUTTONDOWN, MK_RBUTTON},
        {L"killfocus", WM_MBUTTONDOWN, MK_MBUTTON},
    };
    for (const Case& c : cases) {
        CAPTURE(c.notification);
        CAPTURE(c.down);
        TestWindow window;
        CContainerUI* root = new CContainerUI;
        CControlUI* a = Place(root, new TabStopUI, L"a", 10, 10, 60, 60);
        CControlUI* b = Place(root, new TabStopUI, L"b", 100, 10, 150, 60);
        window.Attach(root);
        // For "killfocus" the other control holds the focus when the press comes.
        CControlUI* pressed = b;
        if (wcscmp(c.notification, L"killfocus") == 0)
            a->SetFocus();
        RemoveOnNotify remover(window.Manager(), root, pressed, c.notification);
        const LPARAM point = MAKELPARAM(110, 20);
        window.Send(c.down, c.held, point);
        CHECK(window.Manager().GetClick() != pressed);
        CHECK(root->GetChildIndex(pressed) < 0);
        window.PumpUntilIdle();
        // Moves with the button held go to the pressed control, if any is left.
        window.Send(WM_MOUSEMOVE, c.held, MAKELPARAM(112, 22));
        window.Send(WM_MOUSEMOVE, c.held, MAKELPARAM(5, 100));
        window.Send(c.down + 1, 0, MAKELPARAM(5, 100));
        CHECK(window.Manager().GetClick() == NULL);
    }
}

TEST_CASE("a control removed, deleted at once, as it was to take the focus is never focused nor announced")
{
    // Removed by an application's "killfocus" listener (the focus leaving the other
    // control), or by its own set-focus event handler.
    struct Case
    {
        const char* name;
        bool byOwnEvent;
        std::function<void(TestWindow&, CControlUI*)> act;
    };
    const Case cases[] = {
        {"Tab", false, [](TestWindow& window, CControlUI*) { window.Press(VK_TAB); }},
        {"a left click", false, [](TestWindow& window, CControlUI*) { window.Click(110, 20); }},
        {"a right click", false,
         [](TestWindow& window, CControlUI*) {
             window.RightDown(110, 20);
             window.RightUp(110, 20);
         }},
        {"the program's FocusControl", false,
         [](TestWindow& window, CControlUI* b) { window.Manager().FocusControl(b); }},
        {"the program's SetFocus", false, [](TestWindow&, CControlUI* b) { b->SetFocus(); }},
        {"Alt and its letter", false, [](TestWindow& window, CControlUI*) { window.SysChar(L'b'); }},
        {"Tab, removed by its own set-focus event", true,
         [](TestWindow& window, CControlUI*) { window.Press(VK_TAB); }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestWindow window;
        CContainerUI* root = new CContainerUI;
        root->SetChildDeletionDeferred(false);
        CControlUI* a = Place(root, new TabStopUI, L"a", 10, 10, 60, 60);
        CControlUI* b = Place(root, new TabStopUI, L"b", 100, 10, 150, 60);
        b->SetShortcut(L'B');
        window.Attach(root);
        a->SetFocus();
        REQUIRE(window.Manager().GetFocus() == a);
        NotifyRecorder recorder(window.Manager());
        RemoveOnNotify remover(window.Manager(), root, c.byOwnEvent ? NULL : b, L"killfocus");
        if (c.byOwnEvent)
            b->OnEvent += RemoveOnEvent(root, b, UIEventType::SetFocus);

        c.act(window, b);
        window.PumpUntilIdle();
        CHECK(root->GetChildIndex(b) < 0);
        CHECK(window.Manager().GetFocus() == NULL);
        CHECK(window.Manager().GetClick() == NULL);
        CHECK(recorder.Count(L"killfocus") == 1);
        CHECK(recorder.Count(L"setfocus") == 0);
        CHECK_FALSE(a->IsFocused());
        window.Repaint();
        // The window goes on: Tab finds the one tab stop left.
        window.Press(VK_TAB);
        CHECK(window.Manager().GetFocus() == a);
    }
}

TEST_CASE("a focused control hidden and removed, deleted at once, by the killfocus listener is not touched again")
{
    TestWindow window;
    CContainerUI* root = new CContainerUI;
    root->SetChildDeletionDeferred(false);
    CControlUI* a = Place(root, new TabStopUI, L"a", 10, 10, 60, 60);
    Place(root, new TabStopUI, L"b", 100, 10, 150, 60);
    window.Attach(root);
    a->SetFocus();
    REQUIRE(window.Manager().GetFocus() == a);
    RemoveOnNotify remover(window.Manager(), root, a, L"killfocus");
    a->SetVisible(false);
    window.PumpUntilIdle();
    CHECK(root->GetChildCount() == 1);
    CHECK(window.Manager().GetFocus() == NULL);
    window.Repaint();
    window.Press(VK_TAB);
    CHECK(window.Manager().GetFocus() == root->GetChildAt(0));
}
