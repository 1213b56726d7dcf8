// Tab layouts on real windows: which page shows, the index across insertions and
// removals, and the "tabselect" notifications.
#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerUI.h"
#include "TabLayoutUI.h"
#include "TestWindow.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// A tab layout named "tabs" filling a test window, with pages "p0", "p1", ... made from
// their attribute lists.
CTabLayoutUI* MakeTabs(const std::vector<const wchar_t*>& pages)
{
    // The layout is named "tabs". Pages are appended in list order, so page i is child i, and the
    // cases and Shown rely on that.
    CTabLayoutUI* tabs = Make(new CTabLayoutUI, L"name=\"tabs\"");
    int index = 0;
    for (const wchar_t* attributes : pages) {
        CControlUI* page = Make(new CControlUI, attributes);
        // The running index gives the names, so the third page gets "p2". The post-increment means
        // the first page is "p0".
        page->SetName((L"p" + std::to_wstring(index++)).c_str());
        // AddChild appends. Whether a page ends up visible depends on the layout's own rules,
        // which the tests below check, not on its attribute list alone.
        tabs->AddChild(page);
    }
    return tabs;
}

// The visibility of every page, as "10" for page 0 shown and page 1 hidden.
std::string Shown(CTabLayoutUI* tabs)
{
    // One character per child, in child order. A layout with no pages gives an empty string.
    std::string shown;
    for (int i = 0; i < tabs->GetChildCount(); ++i)
        shown += tabs->GetChildAt(i)->IsVisible() ? '1' : '0';
    return shown;
}

}  // namespace

TEST_CASE("the first visible page added is the current one; later pages are hidden")
{
    // Each case gives the attribute lists of the pages, the current index expected after
    // attaching, and the visibility string expected.
    struct Case
    {
        const char* name;
        std::vector<const wchar_t*> pages;
        int index;
        const char* shown;
    };
    // Traced cases: first page hidden gives index 1 and "010", so the third page is hidden even
    // though its markup is visible. Every page hidden gives -1 with nothing shown.
    const Case cases[] = {
        {"all visible", {L"", L"", L""}, 0, "100"},
        {"the first hidden", {L"visible=\"false\"", L"", L""}, 1, "010"},
        {"all hidden: no page until one is selected", {L"visible=\"false\"", L"visible=\"false\""}, -1, "00"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        // A new window and layout for each case, so nothing from one case's attach carries into
        // the next.
        TestWindow window;
        CTabLayoutUI* tabs = MakeTabs(c.pages);
        window.Attach(tabs);
        CHECK(tabs->GetCurrentIndex() == c.index);
        CHECK(Shown(tabs) == c.shown);
    }
}

TEST_CASE("SelectIndex shows one page and notifies tabselect with the new and the old index")
{
    TestWindow window;
    // All three pages start hidden, so there is no current page (-1) before the first step. That
    // is why previous starts at -1.
    CTabLayoutUI* tabs = MakeTabs({L"visible=\"false\"", L"visible=\"false\"", L"visible=\"false\""});
    // The recorder exists before Attach so it can see anything the attach sends. Clear then drops
    // that, so the steps count only their own notifications.
    NotifyRecorder recorder(window.Manager());
    window.Attach(tabs);
    recorder.Clear();

    struct Step
    {
        int select;
        bool result;
        int tabselects;  // how many the step sends
        const char* shown;
        int index;
    };
    // Traced: 2 from -1 returns true and sends one tabselect. 2 again returns true and sends none.
    // 3 and -1 return false and keep index 2. 0 sends one and shows "100".
    const Step steps[] = {
        {2, true, 1, "001", 2},   {2, true, 0, "001", 2},  // the current page: nothing happens
        {3, false, 0, "001", 2},                           // out of range
        {-1, false, 0, "001", 2}, {0, true, 1, "100", 0},
    };
    // Holds the index of the last notified selection, which each tabselect must carry as its old
    // index. The first notification expects wParam 2 and lParam -1, the second wParam 0 and lParam
    // 2.
    int previous = -1;
    for (const Step& step : steps) {
        CAPTURE(step.select);
        // A difference rather than the running total, so each step checks only what it sent
        // itself.
        const int before = recorder.Count(L"tabselect");
        CHECK(tabs->SelectIndex(step.select) == step.result);
        CHECK(recorder.Count(L"tabselect") - before == step.tabselects);
        CHECK(Shown(tabs) == step.shown);
        CHECK(tabs->GetCurrentIndex() == step.index);
        // Only steps that notify check the message and move previous on. Repeated and refused
        // selections leave it as it was.
        if (step.tabselects == 1) {
            const NotifyMessage& last = recorder.messages.back();
            CHECK(last.sender == tabs);
            CHECK(static_cast<int>(last.wParam) == step.select);
            CHECK(static_cast<int>(last.lParam) == previous);
            previous = step.select;
        }
    }
    // The shown page fills the layout.
    window.Paint();
    // After painting, page 0, now current, reaches the layout's right edge.
    CHECK(tabs->GetChildAt(0)->GetPos().right == tabs->GetPos().right);
    // SelectChild takes the page itself; page 1 maps to index 1.
    CHECK(tabs->SelectChild(tabs->GetChildAt(1)));
    CHECK(tabs->GetCurrentIndex() == 1);
    // This control was never added to the layout, so SelectChild refuses it.
    CControlUI stranger;
    CHECK_FALSE(tabs->SelectChild(&stranger));
}

TEST_CASE("removing pages keeps the current index as the tab layout defines it, without tabselect")
{
    struct Case
    {
        const char* name;
        int select;  // before the removal
        int remove;
        int index;  // after it
        const char* shown;
    };
    // Three visible pages. Removing the current page 2 shows page 0. Removing page 0 while page 2
    // is current moves the index down to 1, where that page now sits. Removing page 2 while page 1
    // is current leaves index 1.
    const Case cases[] = {
        {"the current page: page 0 is shown", 2, 2, 0, "10"},
        {"a page before the current one: the index follows the page", 2, 0, 1, "01"},
        {"a page after the current one: nothing changes", 1, 2, 1, "01"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        TestWindow window;
        CTabLayoutUI* tabs = MakeTabs({L"", L"", L""});
        NotifyRecorder recorder(window.Manager());
        window.Attach(tabs);
        tabs->SelectIndex(c.select);
        // The tabselect from the selection itself is cleared, so the check below sees only what
        // the removal sends.
        recorder.Clear();
        CHECK(tabs->RemoveChild(tabs->GetChildAt(c.remove)));
        CHECK(tabs->GetCurrentIndex() == c.index);
        CHECK(Shown(tabs) == c.shown);
        CHECK(recorder.Count(L"tabselect") == 0);
    }

    // Edge cases on a single-page layout. A NULL removal is refused, and removing the last page
    // leaves -1. Two visible pages added to the empty layout make the first current.
    // RemoveAllChildren resets to -1.
    TestWindow window;
    CTabLayoutUI* tabs = MakeTabs({L""});
    window.Attach(tabs);
    CHECK_FALSE(tabs->RemoveChild(NULL));
    CHECK(tabs->RemoveChild(tabs->GetChildAt(0)));
    CHECK(tabs->GetCurrentIndex() == -1);
    tabs->AddChild(new CControlUI);
    tabs->AddChild(new CControlUI);
    CHECK(tabs->GetCurrentIndex() == 0);
    tabs->RemoveAllChildren();
    CHECK(tabs->GetCurrentIndex() == -1);
    CHECK(tabs->GetChildCount() == 0);
}

TEST_CASE("inserting pages: before the current page the index moves on, after it the page is hidden")
{
    TestWindow window;
    CTabLayoutUI* tabs = MakeTabs({L"", L""});
    window.Attach(tabs);
    tabs->SelectIndex(1);

    // Two visible pages with page 1 current. A page inserted at 2, after the current one, keeps
    // index 1 and is hidden, giving "010".
    CHECK(tabs->InsertChild(new CControlUI, 2));
    CHECK(tabs->GetCurrentIndex() == 1);
    CHECK(Shown(tabs) == "010");
    // At the current page's place: the current page moves on and the new one keeps its
    // own visibility.
    CHECK(tabs->InsertChild(new CControlUI, 1));
    // Inserting at the current page's place pushes it from 1 to 2.
    CHECK(tabs->GetCurrentIndex() == 2);
    CControlUI loose;
    // The layout holds four pages at this point, so position 9 is out of range and the insertion
    // is refused.
    CHECK_FALSE(tabs->InsertChild(&loose, 9));

    // Never attached to a window; unique_ptr deletes it at the end. A hidden first page leaves no
    // current page, then a visible page inserted at 0 becomes current at index 0.
    std::unique_ptr<CTabLayoutUI> empty(new CTabLayoutUI);
    CHECK(empty->InsertChild(Make(new CControlUI, L"visible=\"false\""), 0));
    CHECK(empty->GetCurrentIndex() == -1);
    CHECK(empty->InsertChild(new CControlUI, 0));
    CHECK(empty->GetCurrentIndex() == 0);
}

TEST_CASE("\"selectedid\" selects only pages that exist already")
{
    TestWindow window;
    // "selectedid" arrives before any page exists. So index 1 is not selected, and the first
    // visible page added becomes current at 0.
    CTabLayoutUI* tabs = Make(new CTabLayoutUI, L"selectedid=\"1\"");
    tabs->AddChild(new CControlUI);
    tabs->AddChild(new CControlUI);
    CHECK(tabs->GetCurrentIndex() == 0);
    // Set again once two pages exist, the attribute selects page 1. The mixed-case name
    // "SelectedId" is accepted.
    tabs->SetAttribute(L"SelectedId", L"1");
    CHECK(tabs->GetCurrentIndex() == 1);
    // The attribute goes on to the container too.
    tabs->SetAttribute(L"inset", L"4,4,4,4");
    // The inset of 4 is applied when the window lays the tree out, so page 1 starts at x = 4.
    window.Attach(tabs);
    CHECK(tabs->GetChildAt(1)->GetPos().left == 4);
    // The interface name is matched in upper case and returns the layout itself.
    CHECK(tabs->GetInterface(L"TABLAYOUT") == tabs);
    CHECK(std::wstring(tabs->GetClass()) == L"TabLayoutUI");
}
