#include <doctest/doctest.h>

#include <windows.h>

#include <new>
#include <string>

#include "LabelUI.h"
#include "ListUI.h"
#include "MainWindowFixture.h"
#include "ResultRowBudget.h"
#include "RichEditUI.h"
#include "ScrollBarUI.h"
#include "SearchResult.h"
#include "ThemeSettings.h"

// The result list under answers of many hits: the rows it holds at most, what a new answer
// shows first, and what one key changes.

using namespace SkinUI;

namespace {

const wchar_t kFilesTitle[] = L"\u6587\u4ef6\u5217\u8868";

MainWndServices ServicesWithBudget(int rows)
{
    MainWndServices services = MainWindowFixture::QuietServices();
    services.resultRowBudget = rows;
    return services;
}

// PageDown as the user presses it, until the list stops growing.
void PageDownToTheEnd(MainWindowFixture& f)
{
    for (int stable = 0, last = -1; stable < 8;) {
        f.Key(VK_NEXT);
        stable = f.RowCount() == last ? stable + 1 : 0;
        last = f.RowCount();
    }
}

std::wstring SummaryFor(long long count)
{
    return L"\u5171\u641c\u7d22\u5230" + std::to_wstring(count) + L"\u4e2a\u6587\u4ef6\uff0c\u8017\u65f60.01\u79d2";
}

}  // namespace

TEST_CASE("the list holds at most its row budget; its last row says how many hits are left out")
{
    const int budget = 123;
    MainWindowFixture f(true, ServicesWithBudget(budget));
    const size_t liveBefore = SearchResultList::LiveBytes();
    f.IndexReady();
    f.Type(L"s");
    f.PostFiles(NumberedPaths("s", 1000), 10);
    REQUIRE(f.RowCount() == 1 + 50);
    PageDownToTheEnd(f);

    CHECK(f.RowCount() == budget);
    REQUIRE(f.HeaderRow(0) != NULL);
    CHECK(f.HeaderRow(0)->GetSummary() == SummaryFor(1000));
    // Header, budget - 2 files, then the closing row.
    CFileHeaderListContainerElementUI* last = f.HeaderRow(budget - 1);
    REQUIRE(last != NULL);
    CHECK(last->GetTitle() == ResultRowBudget::MoreHitsTitle());
    CHECK(last->GetSummary() == ResultRowBudget::MoreHitsText(1000 - (budget - 2)));
    CHECK(f.ResultRow(budget - 2)->GetFileName() == L"s" + std::to_wstring(budget - 3) + L".txt");
    // The hits left out are let go of: nothing more will be shown of them.
    CHECK(f.Window()->QueuedResultCount() == 0);
    CHECK(SearchResultList::LiveBytes() == liveBefore);

    // Down stops at the last file; the closing row is no file to open.
    for (int i = 0; i < budget + 10; ++i)
        f.Key(VK_DOWN);
    CHECK(f.Selected() == budget - 2);

    // The next answer starts with a full budget again.
    f.Type(L"t");
    f.PostFiles(NumberedPaths("st", 60), 10);
    PageDownToTheEnd(f);
    CHECK(f.RowCount() == 61);
    CHECK_FALSE(IsHeaderRow(f.Row(60)));
}

TEST_CASE("Down onto the last file row brings the list's closing row into view with it")
{
    const int budget = 60;
    MainWindowFixture f(true, ServicesWithBudget(budget));
    f.IndexReady();
    f.Type(L"m");
    f.PostFiles(NumberedPaths("m", 500), 10);
    PageDownToTheEnd(f);
    REQUIRE(f.RowCount() == budget);
    REQUIRE(f.HeaderRow(budget - 1) != NULL);
    REQUIRE(f.Selected() == 1);

    const RECT band = f.Window()->GetResultList()->GetBody()->GetPos();
    auto inView = [&](int index) {
        const RECT row = f.Row(index)->GetPos();
        return row.top >= band.top && row.bottom <= band.bottom;
    };
    // Down through the list: the selection always shows; reaching the last file, the
    // closing row shows below it.
    for (int row = 2; row <= budget - 2; ++row) {
        f.Key(VK_DOWN);
        REQUIRE(f.Selected() == row);
        CHECK(inView(row));
    }
    CHECK(inView(budget - 1));
    // Down stays on the last file, and both stay in view.
    f.Key(VK_DOWN);
    CHECK(f.Selected() == budget - 2);
    CHECK(inView(budget - 2));
    CHECK(inView(budget - 1));
}

TEST_CASE("an answer that fits the budget exactly gets no closing row")
{
    MainWindowFixture f(true, ServicesWithBudget(40));
    f.IndexReady();
    f.Type(L"f");
    f.PostFiles(NumberedPaths("f", 39), 10);
    PageDownToTheEnd(f);
    CHECK(f.RowCount() == 40);
    CHECK(f.ResultRow(39) != NULL);
}

TEST_CASE("a row that cannot be allocated ends the appending, not the program")
{
    MainWindowFixture f;
    int rowsMade = 0;
    int failAt = 70;
    f.Observed()->beforeCreateControl = [&](const wchar_t* className) {
        if (wcscmp(className, L"FileListContainerElement") == 0 && ++rowsMade == failAt)
            throw std::bad_alloc();
    };
    const size_t liveBefore = SearchResultList::LiveBytes();
    f.IndexReady();
    f.Type(L"e");
    f.PostFiles(NumberedPaths("e", 500), 10);
    PageDownToTheEnd(f);

    // 69 rows were made; the closing row says the rest is not shown.
    REQUIRE(f.RowCount() == 1 + 69 + 1);
    CHECK(f.HeaderRow(0)->GetSummary() == SummaryFor(500));
    REQUIRE(f.HeaderRow(70) != NULL);
    CHECK(f.HeaderRow(70)->GetSummary() == ResultRowBudget::MoreHitsText(500 - 69));
    CHECK(f.Window()->QueuedResultCount() == 0);
    CHECK(SearchResultList::LiveBytes() == liveBefore);
    CHECK(IsWindow(f.Handle()));

    // The first row of an answer failing: no row, no crash, the window still answers keys.
    rowsMade = 0;
    failAt = 1;
    f.Type(L"x");
    f.PostFiles(NumberedPaths("ex", 5), 10);
    CHECK(f.RowCount() <= 2);
    f.Key(VK_DOWN);
    f.Key(VK_NEXT);
    CHECK(f.ListText() == L"ex");
}

TEST_CASE("a new answer is shown from its top with row 1 selected, as when typed into an empty box")
{
    std::vector<DWORD> scrolledFirst;
    int width = 0;
    {
        MainWindowFixture f;
        f.IndexReady();
        f.Type(L"e");
        f.PostFiles(NumberedPaths("e", 400), 10);
        for (int i = 0; i < 30; ++i)
            f.Key(VK_NEXT);
        REQUIRE(f.Window()->GetResultList()->GetScrollPos().cy > 0);
        f.Type(L"x");
        f.PostFiles(NumberedPaths("ex", 120), 10);
        CHECK(f.Selected() == 1);
        CHECK(f.Window()->GetResultList()->GetScrollPos().cy == 0);
        scrolledFirst = f.Picture(&width);
    }
    MainWindowFixture f;
    f.IndexReady();
    f.Type(L"ex");
    f.PostFiles(NumberedPaths("ex", 120), 10);
    REQUIRE(f.Selected() == 1);
    int freshWidth = 0;
    const std::vector<DWORD> fresh = f.Picture(&freshWidth);
    REQUIRE(freshWidth == width);
    REQUIRE(fresh.size() == scrolledFirst.size());
    int differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i)
        differing += (fresh[i] & 0xFFFFFF) != (scrolledFirst[i] & 0xFFFFFF) ? 1 : 0;
    CHECK(differing == 0);
}

TEST_CASE("a selection change sets the colours of the two rows it changed, and of no other")
{
    MainWindowFixture f;
    f.IndexReady();
    f.Type(L"c");
    f.PostFiles(NumberedPaths("c", 200), 10);
    PageDownToTheEnd(f);
    f.Key(VK_HOME);
    REQUIRE(f.Selected() == 1);
    const ThemeColors colors = ThemeSettings::Instance().Colors();
    // A distant row marked with a colour no theme has: a key that walks every row repaints it.
    const DWORD mark = 0xFF123456;
    CFileListContainerElementUI* distant = f.ResultRow(150);
    REQUIRE(distant != NULL);
    distant->GetNameLabel()->SetTextColor(mark);

    struct Step
    {
        UINT key;
        int selected;
    };
    const Step steps[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_UP, 1}, {VK_UP, -1}};
    int before = f.Selected();
    for (const Step& step : steps) {
        CAPTURE(step.selected);
        f.Key(step.key);
        REQUIRE(f.Selected() == step.selected);
        if (step.selected > 0)
            CHECK(f.ResultRow(step.selected)->GetNameLabel()->GetTextColor() == colors[kThemeSelectedName]);
        CHECK(f.ResultRow(before)->GetNameLabel()->GetTextColor() == colors[kThemeNormalName]);
        CHECK(distant->GetNameLabel()->GetTextColor() == mark);
        before = step.selected;
    }
}
