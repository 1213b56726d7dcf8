/*
 * Tests the list header: header items added to the list go into its header and become the column
 * edges in ListInfo. The body's row children and the horizontal scroll position follow those
 * edges. MakeColumnList builds a list with a header of given skin widths over three rows, and
 * Column reads a header item back. The cases cover dragging separators at two DPI scales, the
 * minimum width, fixed separators and "headerclick". They also cover scaleheader shares, the
 * 32-column cap, a hidden header and header item attributes.
 */
#include <doctest/doctest.h>

#include "ListTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

namespace {

// Header height in skin units. Rows begin below it: at 96 DPI the first row's top is 24.
const int kHeaderHeight = 24;

// A list with a shown header of columns of the given skin widths (0 ends) over 3 rows.
CListUI* MakeColumnList(const int* widths, const wchar_t* itemAttributes = L"")
{
    CListUI* list = Make(new CListUI, L"vscrollbar=\"true\"");
    list->GetHeader()->SetFixedHeight(kHeaderHeight);
    // The widths array must end with 0, which stops this loop. Each row gets one extra plain
    // child; the tests compare a row's child 1 with column 1.
    for (; *widths != 0; ++widths) {
        CListHeaderItemUI* item = Make(new CListHeaderItemUI, itemAttributes);
        item->SetFixedWidth(*widths);
        list->AddChild(item);
    }
    for (int i = 0; i < 3; ++i) {
        CListContainerElementUI* row = MakeRow();
        row->AddChild(new CControlUI);
        list->AddChild(row);
    }
    return list;
}

CListHeaderItemUI* Column(CListUI* list, int index)
{
    // Unchecked cast: index must name a child of the header.
    return static_cast<CListHeaderItemUI*>(list->GetHeader()->GetChildAt(index));
}

}  // namespace

TEST_CASE("header items go to the header, rows to the body, and the columns reach the list info")
{
    TestWindow window;
    const int widths[] = {80, 60, 0};
    CListUI* list = MakeColumnList(widths);
    window.Attach(list);

    CHECK(list->GetHeader()->GetChildCount() == 2);
    // GetChildCount counts only the three rows. GetChildIndex still answers 0 for the header and a
    // header item's position within the header.
    CHECK(list->GetChildCount() == 3);
    CHECK(list->GetChildIndex(Column(list, 1)) == 1);
    CHECK(list->GetChildIndex(list->GetHeader()) == 0);
    const ListInfo* info = list->GetListInfo();
    CHECK(info->columnCount == 2);
    // Columns run on from 0: 0..80, then 80..140.
    CHECK(info->columns[0].left == 0);
    CHECK(info->columns[0].right == 80);
    CHECK(info->columns[1].right == 140);
    // Row children follow the columns.
    CControlUI* row = list->GetChildAt(0);
    CHECK(static_cast<CContainerUI*>(row->GetInterface(L"Container"))->GetChildAt(1)->GetPos().left == 80);
    CHECK(static_cast<CContainerUI*>(row->GetInterface(L"Container"))->GetChildAt(1)->GetPos().right == 140);
    CHECK(row->GetPos().top == kHeaderHeight);
}

TEST_CASE("a dragged separator resizes its column in skin units, at 100 % and at 150 %")
{
    struct Case
    {
        int dpi;
        int sepWidth;
        int move;      // pointer movement in pixels
        int expected;  // column width in pixels afterwards
        int stored;    // the skin width kept
    };
    // At 144 DPI the scale is 150, so 80 skin units are 120 pixels. Moving by +30 gives 150
    // pixels, stored as 100. Moving by -60 gives 60 pixels, stored as 40. A negative sepWidth puts
    // the strip on the left edge, so a move to the left widens the column (80 to 100).
    const Case cases[] = {
        {96, 4, 20, 100, 100},   {96, 4, -30, 50, 50},
        {96, -4, -20, 100, 100},  // a strip at the left edge widens when moved left
        {144, 4, 30, 150, 100},  {144, 4, -60, 60, 40},
    };
    for (const Case& c : cases) {
        CAPTURE(c.dpi);
        CAPTURE(c.move);
        CAPTURE(c.sepWidth);
        TestWindow::Options options;
        options.width = 400;
        TestWindow window(options);
        window.Manager().GetDPIScaler()->SetDPI(c.dpi);
        const int widths[] = {40, 80, 40, 0};
        CListUI* list = MakeColumnList(widths);
        Column(list, 1)->SetSepWidth(c.sepWidth);
        window.Attach(list);
        const int scale = c.dpi * 100 / 96;
        const RECT before = Column(list, 1)->GetPos();
        REQUIRE(before.right - before.left == 80 * scale / 100);

        // The press lands 2 pixels inside the separator: at the right edge for a positive width,
        // at the left edge for a negative one.
        const int x = c.sepWidth > 0 ? before.right - 2 : before.left + 2;
        window.LeftDown(x, 10);
        // The drag goes halfway and then the rest; only the total movement may decide the width.
        window.MouseMove(x + c.move / 2, 10, MK_LBUTTON);
        window.MouseMove(x + c.move, 10, MK_LBUTTON);
        window.LeftUp(x + c.move, 10);
        window.Paint();

        const RECT after = Column(list, 1)->GetPos();
        CHECK(after.right - after.left == c.expected);
        CHECK(Column(list, 1)->GetFixedWidth() == c.expected);
        // The stored skin width is read at 96 DPI, then the DPI is set back.
        window.Manager().GetDPIScaler()->SetDPI(96);
        CHECK(Column(list, 1)->GetFixedWidth() == c.stored);
        window.Manager().GetDPIScaler()->SetDPI(c.dpi);
        // The list's columns and the rows' children follow.
        CHECK(list->GetListInfo()->columns[1].right == after.right);
        CHECK(list->GetListInfo()->columns[2].left == after.right);
    }
}

TEST_CASE("a column is not dragged below its minimum width; a fixed separator only swallows the press")
{
    TestWindow window;
    const int widths[] = {40, 0};
    CListUI* list = MakeColumnList(widths);
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());

    // Column 0 spans 0..40. A press at 38 grabs its separator, so each move sets the width to the
    // pointer position plus 2. Moving to 20 gives 22; moving to 10 would give 12, below the
    // minimum of 16, so the width stays 22.
    window.LeftDown(38, 10);
    window.MouseMove(20, 10, MK_LBUTTON);  // 22 wide: allowed
    window.MouseMove(10, 10, MK_LBUTTON);  // 12 wide: below 16, refused
    window.LeftUp(10, 10);
    window.Paint();
    CHECK(Column(list, 0)->GetPos().right == 22);
    CHECK(recorder.Count(L"headerclick") == 0);

    // With dragging off, a press on the separator (20, 2 pixels left of the edge at 22) neither
    // resizes the column nor raises "headerclick".
    Column(list, 0)->SetAttribute(L"dragable", L"false");
    window.LeftDown(20, 10);
    window.MouseMove(40, 10, MK_LBUTTON);
    window.LeftUp(40, 10);
    window.Paint();
    CHECK(Column(list, 0)->GetPos().right == 22);
    CHECK(recorder.Count(L"headerclick") == 0);

    // A press away from the separator raises "headerclick" at once and sets the pushed state. The
    // state is kept until the button goes up.
    window.LeftDown(5, 10);
    CHECK(recorder.Count(L"headerclick") == 1);
    CHECK((Column(list, 0)->GetButtonState() & CListHeaderItemUI::kStatePushed) != 0);
    window.LeftUp(5, 10);
    CHECK((Column(list, 0)->GetButtonState() & CListHeaderItemUI::kStatePushed) == 0);
}

TEST_CASE("scaleheader gives columns their share of the header width")
{
    TestWindow::Options options;
    options.width = 500;
    TestWindow window(options);
    CListUI* list = Make(new CListUI);
    list->GetHeader()->SetFixedHeight(kHeaderHeight);
    list->GetHeader()->SetAttribute(L"scaleheader", L"true");
    list->AddChild(Make(new CListHeaderItemUI, L"scale=\"30\""));
    list->AddChild(Make(new CListHeaderItemUI, L"scale=\"70\""));
    window.Attach(list);
    // Shares are 30 and 70 of the 500-pixel header: 150 pixels, then 150..500.
    CHECK(Column(list, 0)->GetPos().right - Column(list, 0)->GetPos().left == 150);
    CHECK(Column(list, 1)->GetPos().left == 150);
    CHECK(Column(list, 1)->GetPos().right == 500);
}

TEST_CASE("a header of 40 items gives 32 columns")
{
    TestWindow window;
    CListUI* list = Make(new CListUI);
    for (int i = 0; i < 40; ++i)
        list->AddChild(Make(new CListHeaderItemUI, L"width=\"20\""));
    window.Attach(list);
    CHECK(list->GetHeader()->GetChildCount() == 40);
    // All 40 items stay in the header, but ListInfo holds at most 32 columns.
    CHECK(list->GetListInfo()->columnCount == 32);
}

TEST_CASE("scrolling the body sideways moves the header items and the columns with it")
{
    TestWindow window;  // 200 wide
    const int widths[] = {150, 150, 0};
    CListUI* list = MakeColumnList(widths);
    list->SetAttribute(L"hscrollbar", L"true");
    window.Attach(list);
    // Two 150-wide columns exceed the 200-wide window. The range must exceed 40 so the scroll
    // below is not clamped.
    REQUIRE(list->GetScrollRange().cx > 40);
    const RECT column = Column(list, 1)->GetPos();
    const RECT child =
        static_cast<CContainerUI*>(list->GetChildAt(0)->GetInterface(L"Container"))->GetChildAt(1)->GetPos();
    // Scrolling 40 to the right must move the header item, the ListInfo column and the row's child
    // each 40 pixels left.
    list->SetScrollPos(CUISize(40, 0));
    CHECK(Column(list, 1)->GetPos().left == column.left - 40);
    CHECK(list->GetListInfo()->columns[1].left == column.left - 40);
    CHECK(static_cast<CContainerUI*>(list->GetChildAt(0)->GetInterface(L"Container"))->GetChildAt(1)->GetPos().left ==
          child.left - 40);
}

TEST_CASE("with a hidden header rows keep the horizontal layout's placement")
{
    TestWindow window;
    CListUI* list = MakeList(2);
    list->AddChild(Make(new CListHeaderItemUI, L"width=\"30\""));
    window.Attach(list);
    CContainerUI* row = static_cast<CContainerUI*>(list->GetChildAt(0)->GetInterface(L"Container"));
    // The row's only child keeps the row's full width, while ListInfo still records a 30-wide
    // column.
    CHECK(row->GetChildAt(0)->GetPos().left == row->GetPos().left);
    CHECK(row->GetChildAt(0)->GetPos().right == row->GetPos().right);
    CHECK(list->GetListInfo()->columns[0].right - list->GetListInfo()->columns[0].left == 30);
}

TEST_CASE("header item attributes: short padding lists stop at their end, align and flags")
{
    CListHeaderItemUI item;
    // Default padding is 2,0,2,0. "5,6" replaces only left and top. The attribute name is matched
    // without regard to case.
    CHECK(SameRect(item.GetTextPadding(), CUIRect(2, 0, 2, 0)));
    item.SetAttribute(L"textpadding", L"5,6");
    CHECK(SameRect(item.GetTextPadding(), CUIRect(5, 6, 2, 0)));
    item.SetAttribute(L"TEXTPADDING", L"1,2,3,4");
    CHECK(SameRect(item.GetTextPadding(), CUIRect(1, 2, 3, 4)));
    CHECK(item.GetTextStyle() == (DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    item.SetAttribute(L"align", L"right");
    CHECK(item.GetTextStyle() == (DT_RIGHT | DT_VCENTER | DT_SINGLELINE));
    item.SetAttribute(L"endellipsis", L"True");
    CHECK((item.GetTextStyle() & DT_END_ELLIPSIS) != 0);
    item.SetAttribute(L"sepwidth", L"-6");
    // A negative separator width is kept as given, and the minimum width is 16.
    CHECK(item.GetSepWidth() == -6);
    CHECK(item.GetMinWidth() == 16);
    item.SetAttribute(L"textcolor", L"#FF102030");
    CHECK(item.GetTextColor() == 0xFF102030);
}
