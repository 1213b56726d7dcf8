/*
 * Builds lists with three 120-wide columns and puts text rows in them to check markup cells. It
 * checks which links a row keeps from all its columns, up to eight, and where they lie. It checks
 * that clicking a link reports that link's index. It also checks that a text provider set on the
 * list supplies cell text in place of each row's own.
 */
#include <doctest/doctest.h>

#include <string>

#include "ListTestTree.h"
#include "ListTextElementUI.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

namespace {

CListUI* MakeThreeColumnList(const wchar_t* attributes)
{
    CListUI* list = Make(new CListUI, attributes);
    list->GetHeader()->SetFixedHeight(20);
    for (int i = 0; i < 3; ++i)
        list->AddChild(Make(new CListHeaderItemUI, L"width=\"120\""));
    return list;
}

class UpperCaseProvider : public ListTextProvider
{
public:
    // Each call is counted, and the returned text "R<index>C<column>" holds no link, so rows drawn
    // from it have none.
    CUIString GetCellText(CControlUI*, int itemIndex, int column) override
    {
        ++calls;
        CUIString text;
        text.SmallFormat(L"R%dC%d", itemIndex, column);
        return text;
    }
    int calls = 0;
};

}  // namespace

TEST_CASE("a markup text row keeps the links of all its columns, eight at most, and reports a click on one")
{
    TestWindow::Options options;
    options.width = 400;
    TestWindow window(options);
    CListUI* list = MakeThreeColumnList(L"itemshowhtml=\"true\"");
    CListTextElementUI* row = Make(new CListTextElementUI, L"height=\"24\"");
    for (int column = 0; column < 3; ++column)
        row->SetColumnText(column, L"<a one>a</a> <a two>b</a> <a three>c</a>");
    list->AddChild(row);
    window.Attach(list);
    window.Repaint();

    CHECK(row->GetLinkCount() == 8);
    CHECK(row->GetLinkText(0) == L"one");
    CHECK(row->GetLinkText(3) == L"one");
    CHECK(row->GetLinkText(7) == L"two");
    // Column 2 begins after two columns of 120, at x = 240.
    CHECK(row->GetLinkRect(6).left >= 240);  // the third column's first link
    CHECK(row->GetControlFlags() == (kListItemWantsReturn | kControlFlagWantsCursor));

    NotifyRecorder recorder(window.Manager());
    const RECT link = row->GetLinkRect(4);
    // Clicking the middle of link 4, the second link of column 1, must send a single link notice
    // with wParam 4.
    window.Click((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    REQUIRE(recorder.Count(L"link") == 1);
    for (const NotifyMessage& message : recorder.messages) {
        if (message.type == L"link")
            CHECK(message.wParam == 4);
    }
}

TEST_CASE("a text provider gives the cells of text rows in place of their own texts")
{
    TestWindow::Options options;
    options.width = 400;
    TestWindow window(options);
    CListUI* list = MakeThreeColumnList(L"itemshowhtml=\"true\"");
    UpperCaseProvider provider;
    list->SetTextCallback(&provider);
    for (int i = 0; i < 2; ++i) {
        CListTextElementUI* row = Make(new CListTextElementUI, L"height=\"24\"");
        row->SetColumnText(0, L"<a own>own</a>");
        list->AddChild(row);
    }
    window.Attach(list);
    window.Repaint();
    // Two rows of three cells need at least six calls.
    CHECK(provider.calls >= 6);
    CListTextElementUI* row = static_cast<CListTextElementUI*>(list->GetChildAt(1));
    CHECK(row->GetLinkCount() == 0);  // the row's own link text was not drawn
    // The provider lives only in this test's scope, so the callback is cleared before the test
    // ends.
    list->SetTextCallback(NULL);
}
