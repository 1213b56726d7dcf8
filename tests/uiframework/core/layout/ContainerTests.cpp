// The plain container: its child list and ownership, hit tests against the inner
// rectangle, its own scroll bars, "scroll" notifications and key and wheel routing.
#include <doctest/doctest.h>

#include <memory>

#include "HorizontalLayoutUI.h"
#include "LayoutTestTree.h"
#include "NotifyRecorder.h"
#include "ScrollBarUI.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace LayoutTest;

namespace {

// Counts its own destruction, to tell deleted children from unlinked ones.
class CountedControl : public CControlUI
{
public:
    explicit CountedControl(int* destroyed) : m_destroyed(destroyed) {}
    // Bumps the shared counter, so a test can tell deletion from mere removal; the counter belongs
    // to the test.
    ~CountedControl() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// Answers "ListItem" like the rows of a list.
class ListItemControl : public CControlUI
{
public:
    void* GetInterface(const wchar_t* name) override
    {
        // The name compare ignores case; any other name goes to the base class.
        if (_wcsicmp(name, L"ListItem") == 0)
            return this;
        return CControlUI::GetInterface(name);
    }
};

// Accepts the first control it is given, so the FindControl flags alone decide the hit.
CControlUI* MatchAny(CControlUI* control, void*)
{
    return control;
}

CControlUI* HitTest(CControlUI* root, int x, int y)
{
    POINT point = {x, y};
    // Searches visible controls at the point, later children first, so a control added later wins
    // over one beneath it.
    return root->FindControl(MatchAny, &point, kFindVisible | kFindHitTest | kFindLastChildFirst);
}

void SendKey(CControlUI* control, WORD key)
{
    UIEvent event = MakeUIEvent(UIEventType::KeyDown, control);
    event.key = key;
    control->HandleEvent(event);
}

void SendWheel(CControlUI* control, bool down)
{
    // A wParam of 1 means a downward wheel step here.
    UIEvent event = MakeUIEvent(UIEventType::ScrollWheel, control);
    event.wParam = down ? 1 : 0;
    control->HandleEvent(event);
}

}  // namespace

TEST_CASE("child list")
{
    int destroyed = 0;
    CContainerUI container;
    CControlUI* a = new CountedControl(&destroyed);
    CControlUI* b = new CountedControl(&destroyed);
    CControlUI* c = new CountedControl(&destroyed);
    // AddChild refuses null; InsertChild refuses index 5 with only 2 children, then index 0 gives
    // the order c, a, b, which puts b at 2.
    CHECK_FALSE(container.AddChild(NULL));
    CHECK(container.AddChild(a));
    CHECK(container.AddChild(b));
    CHECK_FALSE(container.InsertChild(c, 5));
    CHECK(container.InsertChild(c, 0));
    CHECK(container.GetChildAt(0) == c);
    // Indexes 3 and -1 both lie outside the three children and give null.
    CHECK(container.GetChildAt(3) == NULL);
    CHECK(container.GetChildAt(-1) == NULL);
    CHECK(container.GetChildIndex(b) == 2);

    // Doctest reruns the whole test case for each subcase, so every subcase starts from c, a, b.
    SUBCASE("moving a child")
    {
        // Moving c from 0 to 2 gives a, b, c.
        CHECK(container.SetChildIndex(c, 2));
        CHECK(container.GetChildAt(2) == c);
        CHECK(container.GetChildAt(0) == a);
    }
    SUBCASE("a move to an index the child cannot take keeps it where it was")
    {
        CControlUI stranger;
        CHECK_FALSE(container.SetChildIndex(&stranger, 0));
        // Index 3 is past the last slot of three children, so the move is refused.
        CHECK_FALSE(container.SetChildIndex(a, 3));
        CHECK_FALSE(container.SetChildIndex(a, -1));
        CHECK(container.GetChildCount() == 3);
        CHECK(container.GetChildAt(1) == a);
        CHECK(destroyed == 0);
    }
    // The container reports deferred deletion, yet with no manager a removed owned child is
    // deleted at once.
    SUBCASE("owned children go at once without a manager, even when deletion is deferred")
    {
        CControlUI stranger;
        CHECK_FALSE(container.RemoveChild(&stranger));
        CHECK_FALSE(container.RemoveChild(NULL));
        CHECK_FALSE(container.RemoveChildAt(7));
        CHECK(container.IsChildDeletionDeferred());
        CHECK(container.RemoveChild(a));
        CHECK(destroyed == 1);
        // After a is gone the order is c, b, so removing index 0 deletes c and leaves b first.
        CHECK(container.RemoveChildAt(0));
        CHECK(destroyed == 2);
        CHECK(container.GetChildAt(0) == b);
    }
    SUBCASE("children that are not owned are only unlinked")
    {
        // A container that does not own its children only unlinks them, so the test deletes them
        // itself.
        container.SetOwnsChildren(false);
        container.RemoveAllChildren();
        CHECK(container.GetChildCount() == 0);
        CHECK(destroyed == 0);
        delete a;
        delete b;
        delete c;
    }
    SUBCASE("the container destroys what it owns")
    {
        std::unique_ptr<CContainerUI> owner(new CContainerUI);
        owner->AddChild(new CountedControl(&destroyed));
        // Destroying the container deletes the child it owns.
        owner.reset();
        CHECK(destroyed == 1);
    }
}

TEST_CASE("the child-list interface is found by name")
{
    CVerticalLayoutUI layout;
    // Interface names match without regard to case.
    IContainerUI* list = static_cast<IContainerUI*>(layout.GetInterface(L"icontainer"));
    REQUIRE(list != NULL);
    CHECK(list->AddChild(new CControlUI));
    CHECK(list->GetChildCount() == 1);
    // The static_cast gives the base subobject's address, which is what GetInterface returns for
    // "Container".
    CHECK(layout.GetInterface(L"Container") == static_cast<CContainerUI*>(&layout));
    CHECK(layout.GetInterface(L"verticallayout") == &layout);
    CHECK(layout.GetInterface(L"HorizontalLayout") == NULL);
    CHECK(wcscmp(layout.GetClass(), L"VerticalLayoutUI") == 0);
}

// Walk of the expected answers: from 0 forward, 0-5 are disabled and 6 hidden, giving 7; from 8
// forward only the non-list item is left, giving -1.
TEST_CASE("selectable items")
{
    CContainerUI list;
    // Items 0-5 disabled, 6 hidden, 7 enabled, 8 not a list item.
    for (int i = 0; i < 9; ++i) {
        CControlUI* item = i == 8 ? new CControlUI : new ListItemControl;
        if (i <= 5)
            item->SetEnabled(false);
        if (i == 6)
            item->SetVisible(false);
        list.AddChild(item);
    }
    CHECK(list.FindSelectableItem(0, true) == 7);
    CHECK(list.FindSelectableItem(8, true) == -1);
    // Nothing selectable from 5 back to 0: the forward search from 0 answers.
    CHECK(list.FindSelectableItem(5, false) == 7);
    // An index past the end still answers 7.
    CHECK(list.FindSelectableItem(100, false) == 7);
    CContainerUI empty;
    CHECK(empty.FindSelectableItem(0, true) == -1);
}

TEST_CASE("enabling reaches the children only on a change")
{
    CContainerUI container;
    CControlUI* child = new CControlUI;
    container.AddChild(child);
    child->SetEnabled(false);
    // The container is already enabled, so this changes nothing and the child stays disabled; only
    // the false-then-true pair reaches the child.
    container.SetEnabled(true);
    CHECK_FALSE(child->IsEnabled());
    container.SetEnabled(false);
    container.SetEnabled(true);
    CHECK(child->IsEnabled());
}

TEST_CASE("hit tests take non-float children only inside the inner rectangle")
{
    ScaledManager scaled(144);
    CContainerUI container;
    container.ApplyAttributeList(L"inset=\"10,10,10,10\" vscrollbar=\"true\"");
    CControlUI* child = MakeControl(L"minheight=\"1000\"");
    CControlUI* floating = MakeControl(L"float=\"true\" pos=\"0,0,8,8\"");
    container.AddChild(child);
    container.AddChild(floating);
    container.SetManager(&scaled.manager, NULL, false);
    container.SetPos(CUIRect(0, 0, 300, 300), false);

    // At 150 % the inset is 15 and the bar 24 wide: children start at 15, inside 15..261.
    CheckRect(child->GetPos(), {15, 15, 261, 1500 + 15});
    // The child's bottom is 15 + 1500, its minheight of 1000 scaled by 1.5.
    CHECK(HitTest(&container, 20, 20) == child);
    CHECK(HitTest(&container, 12, 100) == &container);   // in the scaled inset
    // The point is below 285, in the bottom inset, so the container answers even though the child
    // extends under it.
    CHECK(HitTest(&container, 100, 290) == &container);  // in the bottom inset, child below it
    CHECK(HitTest(&container, 280, 100) == container.GetVScrollBar());
    // The float child lies in the inset and is still found there.
    CHECK(HitTest(&container, 5, 5) == floating);

    // A page is the visible height inside the scaled inset.
    container.ScrollPageDown();
    // One page is 300 minus two scaled insets of 15, so 270.
    CHECK(container.GetScrollPos().cy == 270);
}

TEST_CASE("a plain container keeps its scroll bars in step with its children")
{
    CContainerUI container;
    container.ApplyAttributeList(L"vscrollbar=\"true\"");
    CControlUI* child = MakeControl(L"minheight=\"500\"");
    container.AddChild(child);
    // Without a manager nothing is scaled: the bar is 16 wide and sits at 184..200.
    container.SetPos(CUIRect(0, 0, 200, 200), false);

    CScrollBarUI* bar = container.GetVScrollBar();
    CHECK(bar->IsVisible());
    // The range is content minus view: 500 - 200 = 300.
    CHECK(bar->GetScrollRange() == 300);
    CheckRect(bar->GetPos(), {184, 0, 200, 200});
    CheckRect(child->GetPos(), {0, 0, 184, 500});
    container.ScrollToBottom();
    // Scrolling to the bottom shifts the child up by the whole range of 300.
    CheckRect(child->GetPos(), {0, -300, 184, 200});

    // Content that fits hides the bar again.
    child->SetMinHeight(0);
    child->SetMaxHeight(150);
    container.SetPos(CUIRect(0, 0, 200, 200), false);
    // A height of 150 fits in 200, so the bar hides and the child takes the full width of 200.
    CHECK_FALSE(bar->IsVisible());
    CheckRect(child->GetPos(), {0, 0, 200, 150});
}

TEST_CASE("scroll bar styles and placement without a manager")
{
    SUBCASE("a style reaching a container without a manager is kept and applied on attach")
    {
        ScaledManager scaled(96);
        scaled.manager.AddStyle(L"thin", L"width=\"6\" linesize=\"30\"");
        CVerticalLayoutUI layout;
        // A style name can't be resolved without a manager, so the bar keeps its default width of
        // 16 until SetManager applies "thin".
        layout.SetAttribute(L"vscrollbarstyle", L"thin");
        REQUIRE(layout.GetVScrollBar() != NULL);
        CHECK(layout.GetVScrollBar()->GetFixedWidth() == 16);
        layout.SetManager(&scaled.manager, NULL, false);
        CHECK(layout.GetVScrollBar()->GetFixedWidth() == 6);
        CHECK(layout.GetVScrollBar()->GetLineSize() == 30);
    }
    SUBCASE("an attribute list as the style value applies without a manager")
    {
        CHorizontalLayoutUI layout;
        // A value that is itself an attribute list is applied straight to the bar, with no manager
        // needed.
        layout.SetAttribute(L"hscrollbarstyle", L"height=\"9\" showbutton1=\"false\"");
        REQUIRE(layout.GetHScrollBar() != NULL);
        CHECK(layout.GetHScrollBar()->GetFixedHeight() == 9);
        CHECK_FALSE(layout.GetHScrollBar()->GetShowButton1());
        CHECK(layout.GetHScrollBar()->IsHorizontal());
    }
    SUBCASE("bars go away when switched off")
    {
        CContainerUI container;
        container.SetAttribute(L"vscrollbar", L"true");
        container.SetAttribute(L"hscrollbar", L"true");
        CHECK(container.GetHScrollBar() != NULL);
        // Switching off the vertical bar removes only that bar; the horizontal one stays.
        container.SetAttribute(L"vscrollbar", L"false");
        CHECK(container.GetVScrollBar() == NULL);
        CHECK(container.GetHScrollBar() != NULL);
    }
}

TEST_CASE("scroll notifications")
{
    ScaledManager scaled(96);
    NotifyRecorder recorder(scaled.manager);

    SUBCASE("page numbers use the vertical bar's line size, which never becomes 0")
    {
        CVerticalLayoutUI layout;
        layout.ApplyAttributeList(L"vscrollbar=\"true\"");
        layout.AddChild(MakeControl(L"height=\"1000\""));
        layout.SetManager(&scaled.manager, NULL, false);
        layout.SetPos(CUIRect(0, 0, 100, 100), false);
        CScrollBarUI* bar = layout.GetVScrollBar();
        bar->SetLineSize(0);
        bar->SetLineSize(-3);
        bar->SetAttribute(L"linesize", L"0");
        // Neither the setter nor the attribute accepts 0 or -3, so the line size stays 8.
        CHECK(bar->GetLineSize() == 8);
        bar->SetLineSize(20);
        layout.SetScrollPos(CUISize(0, 45));
        // The page number uses integer division: (45 + 20) / 20 = 3.
        CHECK(recorder.LastWParam(L"scroll", &layout) == 3);  // (45 + 20) / 20
        // The bar speaks for itself too.
        CHECK(recorder.Count(L"scroll", bar) == 1);

        // Unchanged clamped positions send nothing.
        const size_t before = recorder.notifications.size();
        // 45 is already the position, so neither call sends anything.
        layout.SetScrollPos(CUISize(0, 45));
        layout.SetScrollPos(CUISize(0, 45));
        CHECK(recorder.notifications.size() == before);
        layout.SetScrollPos(CUISize(0, 5000));
        CHECK(layout.GetScrollPos().cy == 900);
        layout.SetScrollPos(CUISize(0, 99999));
        // The range is 1000 - 100 = 900; 5000 clamps to 900 and notifies, 99999 clamps to 900
        // again and does not, so the layout sent two in all.
        CHECK(recorder.Count(L"scroll", &layout) == 2);
    }
    SUBCASE("a hidden vertical bar still numbers pages; a lone horizontal bar never does")
    {
        CHorizontalLayoutUI both;
        both.ApplyAttributeList(L"vscrollbar=\"true\" hscrollbar=\"true\"");
        both.AddChild(MakeControl(L"width=\"400\""));
        both.SetManager(&scaled.manager, NULL, false);
        both.SetPos(CUIRect(0, 0, 100, 100), false);
        // The 400-wide child needs no vertical scrolling, so that bar is hidden, yet the
        // notification below still carries a page number.
        CHECK_FALSE(both.GetVScrollBar()->IsVisible());
        both.SetScrollPos(CUISize(30, 0));
        CHECK(recorder.LastWParam(L"scroll", &both) == 1);

        CHorizontalLayoutUI lone;
        lone.ApplyAttributeList(L"hscrollbar=\"true\"");
        lone.AddChild(MakeControl(L"width=\"400\""));
        lone.SetManager(&scaled.manager, NULL, false);
        lone.SetPos(CUIRect(0, 0, 100, 100), false);
        lone.SetScrollPos(CUISize(30, 0));
        CHECK(lone.GetScrollPos().cx == 30);
        // With no vertical bar the layout still scrolls to 30 but sends no "scroll" notification
        // for itself.
        CHECK(recorder.Count(L"scroll", &lone) == 0);
    }
}

TEST_CASE("keys and the wheel scroll the vertical bar first, else the horizontal one")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
        const wchar_t* child;
        CUISize afterWheelDown;
    };
    const Case cases[] = {
        {"both bars shown: vertical", L"vscrollbar=\"true\" hscrollbar=\"true\"", L"width=\"400\" height=\"400\"",
         CUISize(0, 8)},
        {"only the horizontal bar shown", L"vscrollbar=\"true\" hscrollbar=\"true\"", L"width=\"400\" height=\"50\"",
         CUISize(8, 0)},
        {"only a horizontal bar", L"hscrollbar=\"true\"", L"width=\"400\"", CUISize(8, 0)},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHorizontalLayoutUI layout;
        layout.ApplyAttributeList(c.attributes);
        layout.AddChild(MakeControl(c.child));
        layout.SetPos(CUIRect(0, 0, 100, 100), false);
        // One wheel step moves one line of 8, on the vertical axis when that bar is shown, else on
        // the horizontal one.
        SendWheel(&layout, true);
        CHECK(layout.GetScrollPos().cx == c.afterWheelDown.cx);
        CHECK(layout.GetScrollPos().cy == c.afterWheelDown.cy);
        SendWheel(&layout, false);
        CHECK(layout.GetScrollPos().cx == 0);
        CHECK(layout.GetScrollPos().cy == 0);
        // End scrolls to the full range on the same axis as the wheel; the check below picks
        // range.cy or range.cx from the expected wheel axis.
        SendKey(&layout, VK_END);
        const CUISize range = layout.GetScrollRange();
        CHECK(layout.GetScrollPos().cx + layout.GetScrollPos().cy == (c.afterWheelDown.cy ? range.cy : range.cx));
        SendKey(&layout, VK_HOME);
        CHECK(layout.GetScrollPos().cx + layout.GetScrollPos().cy == 0);
    }
}

TEST_CASE("hiding a container hides its children inside it")
{
    CContainerUI container;
    CControlUI* before = new CControlUI;
    container.AddChild(before);
    // Hiding the container makes its children report not visible, and a child added while it is
    // hidden reports the same; showing it again restores both.
    container.SetVisible(false);
    CHECK_FALSE(before->IsVisible());
    CControlUI* added = new CControlUI;
    container.AddChild(added);
    CHECK_FALSE(added->IsVisible());
    container.SetVisible(true);
    CHECK(before->IsVisible());
    CHECK(added->IsVisible());
}
