// Selecting a tab page hides the focused page, or takes the focus from it, which wakes its
// "killfocus" listeners: they may delete the tab layout, or remove pages from it, at once or
// deferred. The program runs with Wine's heap checks (a freed block is filled), so a layout
// that goes on with its freed self, or with a page that went, faults. Afterwards the
// current page is the only one shown.
#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationTabLayoutUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"
#include "WideStringMaker.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

class PageUI : public CControlUI
{
public:
    UINT GetControlFlags() const override { return kControlFlagTabStop; }
};

// The first control timer a fresh window starts runs on this window timer id.
const UINT_PTR kFirstTimer = 17;

enum class Removal { Layout, PageToShow, FocusedPage, FirstPage, AllPages };

// A window whose root holds a tab layout of four pages, `shown` the current one.
struct TabWindow
{
    TabWindow(bool animated, bool deferred, int shown)
    {
        root->SetChildDeletionDeferred(deferred);
        tabs = animated ? new CAnimationTabLayoutUI : new CTabLayoutUI;
        tabs->SetChildDeletionDeferred(deferred);
        for (int i = 0; i < 4; ++i) {
            pages[i] = new PageUI;
            // The one page shown when added is the current one.
            pages[i]->SetVisible(i == shown);
            tabs->AddChild(pages[i]);
        }
        root->AddChild(tabs);
        window.Attach(root);
    }

    TestWindow window;
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    CTabLayoutUI* tabs = NULL;
    CControlUI* pages[4] = {};
};

int VisiblePages(CTabLayoutUI* tabs)
{
    int visible = 0;
    for (int i = 0; i < tabs->GetChildCount(); ++i)
        visible += tabs->GetChildAt(i)->IsVisible() ? 1 : 0;
    return visible;
}

}  // namespace

TEST_CASE("a page selected while the focused page's killfocus listener deletes the tab layout or removes pages")
{
    struct Case
    {
        const char* name;
        Removal removal;
        int from, to;
    };
    // From page 1 to 3 the focused page is hidden before the new one is shown; from 3 to 1
    // it loses the focus to the new page, and is hidden after it.
    const Case cases[] = {
        {"the layout", Removal::Layout, 1, 3},
        {"the layout", Removal::Layout, 3, 1},
        {"the page to show", Removal::PageToShow, 1, 3},
        {"the page to show", Removal::PageToShow, 3, 1},
        {"the focused page", Removal::FocusedPage, 1, 3},
        {"the focused page", Removal::FocusedPage, 3, 1},
        {"the first page", Removal::FirstPage, 1, 3},
        {"the first page", Removal::FirstPage, 3, 1},
        {"every page", Removal::AllPages, 1, 3},
        {"every page", Removal::AllPages, 3, 1},
    };
    for (const Case& c : cases) {
        for (bool animated : {false, true}) {
            for (bool deferred : {false, true}) {
                CAPTURE(std::string(c.name));
                CAPTURE(c.from);
                CAPTURE(animated);
                CAPTURE(deferred);
                TabWindow w(animated, deferred, c.from);
                TestWindow& window = w.window;
                CVerticalLayoutUI* root = w.root;
                CTabLayoutUI* tabs = w.tabs;
                CControlUI* const* pages = w.pages;
                SetForegroundWindow(window.Handle());
                pages[c.from]->SetFocus();
                REQUIRE(window.Manager().GetFocus() == pages[c.from]);
                REQUIRE(tabs->GetCurrentIndex() == c.from);

                int calls = 0;
                NotifyHandler handler(window.Manager(), pages[c.from], L"killfocus", [&](int) {
                    if (calls++ > 0)
                        return;
                    switch (c.removal) {
                    case Removal::Layout: root->RemoveChild(tabs); break;
                    case Removal::PageToShow: tabs->RemoveChild(pages[c.to]); break;
                    case Removal::FocusedPage: tabs->RemoveChild(pages[c.from]); break;
                    case Removal::FirstPage: tabs->RemoveChild(pages[0]); break;
                    case Removal::AllPages: tabs->RemoveAllChildren(); break;
                    }
                });
                tabs->SelectIndex(c.to);
                CHECK(calls == 1);
                // The slide shows its page at its first step.
                for (int tick = 0; animated && tick <= CAnimationTabLayoutUI::kSlideFrames; ++tick)
                    window.FireTimer(kFirstTimer);
                window.PumpUntilIdle();
                if (c.removal == Removal::AllPages) {
                    CHECK(tabs->GetChildCount() == 0);
                    CHECK(tabs->GetCurrentIndex() == -1);
                } else if (c.removal != Removal::Layout) {
                    REQUIRE(tabs->GetChildCount() == 3);
                    const int current = tabs->GetCurrentIndex();
                    REQUIRE(current >= 0);
                    REQUIRE(current < 3);
                    CHECK(tabs->GetChildAt(current)->IsVisible());
                    CHECK(VisiblePages(tabs) == 1);
                }
                window.Repaint();
            }
        }
    }
}

TEST_CASE("a page removed before the slide's first step is not shown by it")
{
    for (bool deferred : {false, true}) {
        CAPTURE(deferred);
        TabWindow w(true, deferred, 0);
        REQUIRE(w.tabs->SelectIndex(2));
        REQUIRE_FALSE(w.pages[2]->IsVisible());
        w.tabs->RemoveChild(w.pages[2]);
        for (int tick = 0; tick <= CAnimationTabLayoutUI::kSlideFrames; ++tick)
            w.window.FireTimer(kFirstTimer);
        w.window.PumpUntilIdle();
        CHECK(w.tabs->GetCurrentIndex() == 0);
        CHECK(w.pages[0]->IsVisible());
        CHECK(VisiblePages(w.tabs) == 1);
    }
}

namespace {

// Replaces any page of a tab layout that one focus notification names with a new page (shown,
// as a new control is) at the same index, as an application that rebuilds a page as it is
// entered or left would. A tab layout that does not own its pages leaves the old ones to it.
// It stops replacing after kCap calls, so a selection that would go on for ever fails
// instead of hanging the program.
class PageReplacer : public INotifyUI
{
public:
    static const int kCap = 1000;

    PageReplacer(CPaintManagerUI& manager, CTabLayoutUI* tabs, const wchar_t* type)
        : m_manager(manager), m_tabs(tabs), m_type(type)
    {
        m_manager.AttachNotifyListener(this);
    }
    ~PageReplacer() override { m_manager.DetachNotifyListener(this); }

    void Notify(NotifyMessage& message) override
    {
        if (message.type != m_type.c_str() || calls >= kCap)
            return;
        const int index = m_tabs->GetChildIndex(message.sender);
        if (index < 0)
            return;
        ++calls;
        m_tabs->RemoveChild(message.sender);
        if (!m_tabs->OwnsChildren())
            taken.emplace_back(message.sender);
        m_tabs->InsertChild(new PageUI, index);
    }

    int calls = 0;
    std::vector<std::unique_ptr<CControlUI>> taken;

private:
    CPaintManagerUI& m_manager;
    CTabLayoutUI* m_tabs;
    std::wstring m_type;
};

}  // namespace

TEST_CASE("a page selection whose focus listeners replace pages ends, the current page alone shown")
{
    struct Selection
    {
        int from, to;
    };
    const Selection selections[] = {{1, 3}, {3, 1}, {2, 0}};
    for (const wchar_t* type : {L"setfocus", L"killfocus"}) {
        for (const Selection& s : selections) {
            for (bool owns : {true, false}) {
                for (bool animated : {false, true}) {
                    for (bool deferred : {false, true}) {
                        CAPTURE(std::wstring(type));
                        CAPTURE(s.from);
                        CAPTURE(s.to);
                        CAPTURE(owns);
                        CAPTURE(animated);
                        CAPTURE(deferred);
                        TabWindow w(animated, deferred, s.from);
                        w.tabs->SetOwnsChildren(owns);
                        SetForegroundWindow(w.window.Handle());
                        w.pages[s.from]->SetFocus();
                        REQUIRE(w.window.Manager().GetFocus() == w.pages[s.from]);

                        PageReplacer replacer(w.window.Manager(), w.tabs, type);
                        CHECK(w.tabs->SelectIndex(s.to));
                        // Each focus the selection gives or takes is heard once: the page's, and
                        // the tab step's.
                        CHECK(replacer.calls >= 1);
                        CHECK(replacer.calls <= 2);
                        REQUIRE(w.tabs->GetChildCount() == 4);
                        const int current = w.tabs->GetCurrentIndex();
                        REQUIRE(current >= 0);
                        // No page but the current one is shown; the slide shows its page at its
                        // first step.
                        const bool currentShown = w.tabs->GetChildAt(current)->IsVisible();
                        CHECK(VisiblePages(w.tabs) == (currentShown ? 1 : 0));
                        CHECK((animated || currentShown));
                        for (int tick = 0; animated && tick <= CAnimationTabLayoutUI::kSlideFrames; ++tick)
                            w.window.FireTimer(kFirstTimer);
                        CHECK(w.tabs->GetChildAt(current)->IsVisible());
                        CHECK(VisiblePages(w.tabs) == 1);
                        w.window.PumpUntilIdle();
                        w.window.Repaint();
                        CHECK(replacer.calls <= 2);
                        // What a layout that does not own its pages holds is deleted here.
                        for (int i = 0; !owns && i < w.tabs->GetChildCount(); ++i)
                            replacer.taken.emplace_back(w.tabs->GetChildAt(i));
                        if (!owns)
                            w.tabs->RemoveAllChildren();
                    }
                }
            }
        }
    }
}

namespace {

// Answers every loss of the focus with a new page, shown and focused, before the current one:
// no walk can both hide it and keep it from coming back. Stops after kCap calls, so a walk that
// would go on for ever fails instead of hanging the program.
class FocusedPageMaker : public INotifyUI
{
public:
    static const int kCap = 1000;

    FocusedPageMaker(CPaintManagerUI& manager, CTabLayoutUI* tabs) : m_manager(manager), m_tabs(tabs)
    {
        m_manager.AttachNotifyListener(this);
    }
    ~FocusedPageMaker() override { m_manager.DetachNotifyListener(this); }

    void Notify(NotifyMessage& message) override
    {
        if (message.type != L"killfocus" || calls >= kCap || m_tabs->GetChildIndex(message.sender) < 0)
            return;
        ++calls;
        PageUI* page = new PageUI;
        m_tabs->InsertChild(page, m_tabs->GetCurrentIndex());
        page->SetFocus();
    }

    int calls = 0;

private:
    CPaintManagerUI& m_manager;
    CTabLayoutUI* m_tabs;
};

}  // namespace

TEST_CASE("a page selection ends even when every lost focus brings a new focused page")
{
    for (bool animated : {false, true}) {
        CAPTURE(animated);
        TabWindow w(animated, false, 1);
        SetForegroundWindow(w.window.Handle());
        w.pages[1]->SetFocus();
        REQUIRE(w.window.Manager().GetFocus() == w.pages[1]);
        FocusedPageMaker maker(w.window.Manager(), w.tabs);
        CHECK(w.tabs->SelectIndex(3));
        // Heard a few times for each page there was, not until the maker gives up.
        CHECK(maker.calls > 0);
        CHECK(maker.calls < 100);
        const int current = w.tabs->GetCurrentIndex();
        REQUIRE(current >= 0);
        for (int tick = 0; animated && tick <= CAnimationTabLayoutUI::kSlideFrames; ++tick)
            w.window.FireTimer(kFirstTimer);
        CHECK(w.tabs->GetChildAt(current)->IsVisible());
    }
}
