/*
 * Drives list selection by simulated presses, keys and wheel turns in a test window and by direct
 * calls, and records the notifications the window manager sends. It checks which rows are
 * selected, current and notified as rows are pressed, stepped over, paged, wheeled,
 * multi-selected, removed, inserted, moved and hidden. It also checks scroll positions against row
 * geometry of 20-pixel rows in a 150-pixel body. Each case builds its own window and list.
 */
#include <doctest/doctest.h>

#include <string>

#include "ListTestTree.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

TEST_CASE("a press selects a row and the release clicks it; selecting the current row again is no news")
{
    TestWindow window;
    CListUI* list = MakeList(5);
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());

    const POINT row2 = RowPoint(list, 2);
    // The itemselect notice comes on the press, and itemclick only on the release.
    window.LeftDown(row2.x, row2.y);
    CHECK(list->GetCurSel() == 2);
    CHECK(recorder.Count(L"itemselect") == 1);
    CHECK(recorder.Count(L"itemclick") == 0);
    window.LeftUp(row2.x, row2.y);
    CHECK(recorder.Count(L"itemclick") == 1);
    CHECK(SelectedFlags(list, 5) == "00100");

    // Selecting the current row again returns true but sends no second itemselect.
    CHECK(list->SelectItem(2));
    CHECK(recorder.Count(L"itemselect") == 1);
    CHECK(list->GetCurSel() == 2);
    CHECK(SelectedFlags(list, 5) == "00100");

    CHECK(list->SelectItem(4));
    CHECK(recorder.Count(L"itemselect") == 2);
    // The itemselect notice carries the new index in wParam.
    CHECK(recorder.messages.back().wParam == 4);
    CHECK(SelectedFlags(list, 5) == "00001");
}

TEST_CASE("a double click and Return activate the row, Space reports itself")
{
    TestWindow window;
    CListUI* list = MakeList(3);
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());

    const POINT row1 = RowPoint(list, 1);
    window.DoubleClick(row1.x, row1.y);
    CHECK(recorder.Count(L"itemactivate") == 1);

    list->SelectItem(1);
    list->SetFocus();
    // Return goes to the focused list and activates the current row, which makes the second
    // itemactivate.
    window.Press(VK_RETURN);
    CHECK(recorder.Count(L"itemactivate") == 2);
    // Space has to reach the row itself, so the row takes the focus.
    list->GetChildAt(1)->SetFocus();
    window.Press(VK_SPACE);
    CHECK(recorder.Count(L"itemspacekey") == 1);
}

TEST_CASE("Up and Down step over disabled rows and stay at the edge when nothing is beyond")
{
    struct Case
    {
        const char* name;
        int disabled[3];  // -1 ends
        int start;
        UINT key;
        int expected;
    };
    // For example, starting at 3, Down skips disabled rows 4 and 5 to land on 6. Starting at 7
    // with only 8 and 9 below, both disabled, the selection stays at 7.
    const Case cases[] = {
        {"down over two disabled rows", {4, 5, -1}, 3, VK_DOWN, 6},
        {"up over two disabled rows", {4, 5, -1}, 6, VK_UP, 3},
        {"down with only disabled rows below", {8, 9, -1}, 7, VK_DOWN, 7},
        {"up with only a disabled row above", {0, -1, -1}, 1, VK_UP, 1},
        {"up on the first row", {-1, -1, -1}, 0, VK_UP, 0},
        {"down on the last row", {-1, -1, -1}, 9, VK_DOWN, 9},
        {"plain down", {-1, -1, -1}, 2, VK_DOWN, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TestWindow window;
        CListUI* list = MakeList(10);
        window.Attach(list);
        // The loop stops at the first -1 or after three entries.
        for (int i = 0; i < 3 && c.disabled[i] >= 0; ++i)
            list->GetChildAt(c.disabled[i])->SetEnabled(false);
        REQUIRE(list->SelectItem(c.start));
        list->SetFocus();
        window.Press(c.key);
        CHECK(list->GetCurSel() == c.expected);
        // The old row is deselected, so exactly one row remains selected.
        CHECK(list->GetSelectedCount() == 1);
        CHECK(Item(list, c.expected)->IsSelected());
    }
}

TEST_CASE("after a move over disabled rows the keys go on working")
{
    TestWindow window;
    CListUI* list = MakeList(10);
    window.Attach(list);
    list->GetChildAt(2)->SetEnabled(false);
    list->SelectItem(1);
    list->SetFocus();
    // Down from 1 skips disabled row 2 and lands on 3, then 4. The two Up presses go 4, then 3,
    // then 1, skipping row 2.
    window.Press(VK_DOWN);
    CHECK(list->GetCurSel() == 3);
    window.Press(VK_DOWN);
    CHECK(list->GetCurSel() == 4);
    window.Press(VK_UP);
    window.Press(VK_UP);
    CHECK(list->GetCurSel() == 1);
}

TEST_CASE("Home and End select the nearest enabled row from each end; Up and Down need a selection")
{
    TestWindow window;
    CListUI* list = MakeList(10);
    window.Attach(list);
    list->GetChildAt(0)->SetEnabled(false);
    list->GetChildAt(9)->SetEnabled(false);
    list->SetFocus();

    // With nothing selected, Down leaves the selection at -1.
    window.Press(VK_DOWN);
    CHECK(list->GetCurSel() == -1);
    // Starting at 0 and searching toward higher indexes gives 1. Starting at 9 and searching
    // toward lower indexes gives 8, because both end rows are disabled.
    CHECK(list->FindSelectableItem(0, true) == 1);
    CHECK(list->FindSelectableItem(9, false) == 8);
    window.Press(VK_END);
    CHECK(list->GetCurSel() == 8);
    window.Press(VK_HOME);
    CHECK(list->GetCurSel() == 1);
}

TEST_CASE("Page Down and Page Up scroll the body by its height; End brings the last row into view")
{
    TestWindow window;  // 150 pixels high: 7.5 rows of 20
    CListUI* list = MakeList(20);
    window.Attach(list);
    list->SetFocus();
    // The scroll range is 20 rows × 20 − 150 = 250.
    CHECK(list->GetScrollRange().cy == 20 * kRowHeight - 150);

    window.Press(VK_NEXT);
    // Page Down moves by the body height, so row 0's top goes to −150.
    CHECK(list->GetScrollPos().cy == 150);
    CHECK(list->GetChildAt(0)->GetPos().top == -150);
    window.Press(VK_PRIOR);
    CHECK(list->GetScrollPos().cy == 0);

    // End selects row 19 and scrolls to the end of the range, 250, which puts that row's bottom at
    // 400 − 250 = 150.
    window.Press(VK_END);
    CHECK(list->GetCurSel() == 19);
    CHECK(list->GetScrollPos().cy == list->GetScrollRange().cy);
    CHECK(list->GetChildAt(19)->GetPos().bottom == 150);
}

TEST_CASE("EnsureVisible scrolls only as far as needed, down and back up")
{
    TestWindow window;
    CListUI* list = MakeList(30);
    window.Attach(list);

    list->SelectItem(15);  // bottom 320 must come to 150
    // Row 15 spans 300 to 320, so the scroll is 320 − 150 = 170.
    CHECK(list->GetScrollPos().cy == 170);
    const RECT row15 = list->GetChildAt(15)->GetPos();
    CHECK(row15.top == 130);
    CHECK(row15.bottom == 150);

    list->SelectItem(12);  // already in view
    CHECK(list->GetScrollPos().cy == 170);
    list->SelectItem(3);  // top 60 must come to 0
    CHECK(list->GetScrollPos().cy == 60);
    CHECK(list->GetChildAt(3)->GetPos().top == 0);
}

TEST_CASE("the wheel scrolls by lines, or moves the selection with scrollselect")
{
    TestWindow window;
    CListUI* list = MakeList(20, L"scrollstepsize=\"20\"");
    window.Attach(list);
    const POINT point = RowPoint(list, 1);
    // One notch down, −WHEEL_DELTA, scrolls one step of 20 and leaves the selection alone.
    window.Wheel(point.x, point.y, -WHEEL_DELTA);
    CHECK(list->GetScrollPos().cy == 20);
    window.Wheel(point.x, point.y, WHEEL_DELTA);
    CHECK(list->GetScrollPos().cy == 0);
    CHECK(list->GetCurSel() == -1);

    list->SetAttribute(L"scrollselect", L"true");
    list->GetChildAt(0)->SetEnabled(false);
    // With scrollselect, the wheel moves the selection instead. The first notch down from no
    // selection skips disabled row 0 and selects 1. Rows 1 and 2 are in view, so the scroll stays
    // at 0.
    window.Wheel(point.x, point.y, -WHEEL_DELTA);
    CHECK(list->GetCurSel() == 1);
    window.Wheel(point.x, point.y, -WHEEL_DELTA);
    CHECK(list->GetCurSel() == 2);
    window.Wheel(point.x, point.y, WHEEL_DELTA);
    CHECK(list->GetCurSel() == 1);
    CHECK(list->GetScrollPos().cy == 0);
}

TEST_CASE("Ctrl adds and removes rows of a multiple selection; Shift and plain presses select one row")
{
    TestWindow window;
    CListUI* list = MakeList(6, L"multiselect=\"true\"");
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());

    // The press holds MK_LBUTTON plus the modifier; the release carries only the modifier.
    auto press = [&](int row, WPARAM keys) {
        const POINT p = RowPoint(list, row);
        window.LeftDown(p.x, p.y, MK_LBUTTON | keys);
        window.LeftUp(p.x, p.y, keys);
    };
    press(1, MK_CONTROL);
    press(3, MK_CONTROL);
    press(5, MK_CONTROL);
    // Ctrl presses add up, the current row follows the last press, and each press sends one
    // itemselect.
    CHECK(SelectedFlags(list, 6) == "010101");
    CHECK(list->GetSelectedCount() == 3);
    CHECK(list->GetCurSel() == 5);
    CHECK(recorder.Count(L"itemselect") == 3);
    // With no argument the first selected row is returned; with an index, the next selected row
    // after it; past the last one, -1.
    CHECK(list->GetNextSelected() == 1);
    CHECK(list->GetNextSelected(1) == 3);
    CHECK(list->GetNextSelected(5) == -1);

    // A Ctrl press on a selected row takes it out of the selection.
    press(3, MK_CONTROL);
    CHECK(SelectedFlags(list, 6) == "010001");
    CHECK(list->GetSelectedCount() == 2);

    // In this list a Shift press selects only the pressed row, just like a plain press.
    press(2, MK_SHIFT);
    CHECK(SelectedFlags(list, 6) == "001000");
    CHECK(list->GetSelectedCount() == 1);
    press(4, 0);
    CHECK(SelectedFlags(list, 6) == "000010");

    // Ctrl+A takes every visible, enabled row once and says nothing.
    list->GetChildAt(0)->SetEnabled(false);
    list->GetChildAt(5)->SetVisible(false);
    const int notices = recorder.Count(L"itemselect");
    list->SetFocus();
    window.WithKeyHeld(VK_CONTROL, [&] { window.Press('A'); });
    // Row 0 is disabled and row 5 hidden, so Ctrl+A selects rows 1 to 4.
    CHECK(SelectedFlags(list, 5) == "01111");
    CHECK(list->GetSelectedCount() == 4);
    CHECK(recorder.Count(L"itemselect") == notices);

    // Up from a multiple selection starts at its top row.
    window.Press(VK_UP);
    CHECK(list->GetCurSel() == 1);  // row 0 is disabled: stays
    // The multiple selection collapses to that single row.
    CHECK(list->GetSelectedCount() == 1);
}

TEST_CASE("in a single selection Ctrl+press selects like a press; on the selected row it only clears its flag")
{
    TestWindow window;
    CListUI* list = MakeList(4);
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());
    const POINT p = RowPoint(list, 2);
    // In a single-select list, Ctrl+press selects row 2 as a plain press would. A second
    // Ctrl+press on row 2 clears only that row's own flag and leaves the current index and the
    // count as they were.
    window.LeftDown(p.x, p.y, MK_LBUTTON | MK_CONTROL);
    CHECK(list->GetCurSel() == 2);
    CHECK(recorder.Count(L"itemselect") == 1);
    window.LeftDown(p.x, p.y, MK_LBUTTON | MK_CONTROL);
    CHECK_FALSE(Item(list, 2)->IsSelected());
    CHECK(list->GetCurSel() == 2);
    CHECK(list->GetSelectedCount() == 1);
    CHECK_FALSE(list->UnSelectItem(2, true));  // single selection: nothing to do
}

TEST_CASE("the right button selects only with itemrselected, spelled exactly")
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* value;
        bool selects;
    } cases[] = {
        {L"itemrselected", L"true", true},
        {L"itemRselected", L"true", false},
        {L"itemrselected", L"TRUE", false},
        {L"other", L"true", false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.name));
        TestWindow window;
        CListUI* list = MakeList(3);
        list->SetAttribute(c.name, c.value);
        window.Attach(list);
        const POINT p = RowPoint(list, 1);
        window.RightDown(p.x, p.y);
        window.RightUp(p.x, p.y);
        // Row 1 must be current exactly when the case says the right button selects.
        CHECK((list->GetCurSel() == 1) == c.selects);
    }
}

TEST_CASE("multiselect is read only in that exact spelling")
{
    CListUI list;
    list.SetAttribute(L"MultiSelect", L"true");
    CHECK_FALSE(list.IsMultiSelect());
    list.SetAttribute(L"multiselect", L"True");
    CHECK_FALSE(list.IsMultiSelect());
    list.SetAttribute(L"multiselect", L"true");
    CHECK(list.IsMultiSelect());
}

TEST_CASE("removing rows keeps the current row, or selects the nearest row in its place")
{
    TestWindow window;
    CListUI* list = MakeList(6);
    window.Attach(list);
    NotifyRecorder recorder(window.Manager());

    list->SelectItem(3);
    CControlUI* current = list->GetChildAt(3);
    // Removing a row above the current one shifts the current index from 3 to 2 while keeping the
    // same control. The indexes are renumbered.
    CHECK(list->RemoveChildAt(1));
    CHECK(list->GetCurSel() == 2);
    CHECK(list->GetChildAt(2) == current);
    CHECK(Item(list, 2)->GetIndex() == 2);
    CHECK(list->GetNextSelected() == 2);

    // The current row goes: the row that moves into its place is selected.
    recorder.Clear();
    // The row after the current one slides into index 2, becomes selected and sends one
    // itemselect.
    CControlUI* next = list->GetChildAt(3);
    CHECK(list->RemoveChild(current));
    CHECK(list->GetCurSel() == 2);
    CHECK(list->GetChildAt(2) == next);
    CHECK(Item(list, 2)->IsSelected());
    CHECK(recorder.Count(L"itemselect") == 1);
    for (int i = 0; i < list->GetChildCount(); ++i)
        CHECK(Item(list, i)->GetIndex() == i);

    // The last row goes while current, its place empty and the row above disabled.
    list->SelectItem(list->GetChildCount() - 1);
    list->GetChildAt(list->GetChildCount() - 2)->SetEnabled(false);
    CHECK(list->RemoveChildAt(list->GetChildCount() - 1));
    CHECK(list->GetChildCount() == 3);
    CHECK(list->GetCurSel() == 1);
}

TEST_CASE("inserting rows renumbers those after and moves the current index")
{
    TestWindow window;
    CListUI* list = MakeList(4);
    window.Attach(list);
    list->SelectItem(2);
    // Inserting at 1 pushes the selected row from 2 to 3.
    CHECK(list->InsertChild(MakeRow(), 1));
    CHECK(list->GetCurSel() == 3);
    CHECK(list->GetNextSelected() == 3);
    for (int i = 0; i < list->GetChildCount(); ++i)
        CHECK(Item(list, i)->GetIndex() == i);

    CControlUI* moved = list->GetChildAt(0);
    // Moving row 0 to index 4, the end of five rows, brings the selected row back from 3 to 2.
    CHECK(list->SetChildIndex(moved, 4));
    CHECK(list->GetCurSel() == 2);
    CHECK(Item(list, 2)->IsSelected());
    for (int i = 0; i < list->GetChildCount(); ++i)
        CHECK(Item(list, i)->GetIndex() == i);
}

TEST_CASE("a null row is refused without harm; a row the list did not take stays the caller's")
{
    TestWindow window;
    CListUI* list = MakeList(2);
    window.Attach(list);
    CHECK_FALSE(list->AddChild(NULL));
    CHECK_FALSE(list->InsertChild(NULL, 0));
    CHECK_FALSE(list->RemoveChild(NULL));
    CHECK(list->GetChildCount() == 2);

    CListContainerElementUI* row = MakeRow();
    // Index 7 is past the two rows, so the insert is refused and the row is not adopted, which is
    // why the test deletes it.
    CHECK_FALSE(list->InsertChild(row, 7));
    CHECK(list->GetChildIndex(row) == -1);
    CHECK(list->GetChildCount() == 2);
    delete row;
}

TEST_CASE("hiding the selected row leaves nothing selected")
{
    TestWindow window;
    CListUI* list = MakeList(3);
    window.Attach(list);
    list->SelectItem(1);
    // Hiding the selected row clears both the current index and the row's own flag.
    list->GetChildAt(1)->SetVisible(false);
    CHECK(list->GetCurSel() == -1);
    CHECK(list->GetSelectedCount() == 0);
    CHECK_FALSE(Item(list, 1)->IsSelected());
}
