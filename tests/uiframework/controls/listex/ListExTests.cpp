/*
 * Tests the extended list control: header check boxes that follow the row checks, column separator
 * drags, the in-cell edit and combo that float over a cell and write their value back, column-text
 * storage, the link cap, separator scaling at 150 percent, and an open edit cell surviving row
 * removal. ListExFixture builds a window holding a four-column list. It fills the rows' texts only
 * after the rows are in the list, because a row outside a list ignores SetColumnText. Chooser is
 * the combo callback the list calls when a combo cell opens. Each test makes its own fixture, and
 * the fixture's destructor deletes the window.
 */
#include <doctest/doctest.h>

#include <string>

#include "../ScratchSkinFolder.h"
#include "ComboBoxUI.h"
#include "ControlFactory.h"
#include "EditUI.h"
#include "ListContainerHeaderItemUI.h"
#include "ListExUI.h"
#include "ListHeaderUI.h"
#include "ListLabelElementUI.h"
#include "ListTextExtElementUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// Every header column gets this fixed width, so the four columns take 400 of the window's 420
// pixels. The separator test compares widths against it.
const int kColumnWidth = 100;

// Fills the combo with three colours; with `preselectFrom` set it also selects the cell's
// current value, as owners naturally do.
struct Chooser : ListExComboCallback
{
    // Records which cell asked, then adds three 20-high label items. When preselectFrom is set, it
    // reads that cell's current text and selects the matching item. For example, a cell holding
    // "red" selects item 0, and "none" matches nothing and leaves no selection.
    void FillCombo(CComboBoxUI* combo, int row, int column) override
    {
        lastRow = row;
        lastColumn = column;
        const wchar_t* texts[] = {L"red", L"green", L"blue"};
        for (const wchar_t* text : texts) {
            CListLabelElementUI* item = new CListLabelElementUI;
            item->SetText(text);
            item->SetFixedHeight(20);
            combo->AddChild(item);
        }
        // With preselectFrom unset the combo opens with nothing selected, as the plain combo test
        // expects.
        CControlUI* cellRow = preselectFrom != nullptr ? preselectFrom->GetChildAt(row) : nullptr;
        // The cast assumes every child of the list is a text row. GetColumnText can return null
        // for an unset column, which the comparison below guards against.
        const wchar_t* current =
            cellRow != nullptr ? static_cast<CListTextExtElementUI*>(cellRow)->GetColumnText(column) : nullptr;
        for (int i = 0; i < 3; ++i) {
            if (current != nullptr && std::wstring(current) == texts[i])
                combo->SelectItem(i);
        }
    }
    // -1 means FillCombo has not been called yet.
    int lastRow = -1;
    int lastColumn = -1;
    CListExUI* preselectFrom = nullptr;
};

// Columns: 0 checkable, 1 editable, 2 comboable, 3 checkable; `rows` rows of texts.
struct ListExFixture
{
    // `held`: the list sits in a container ("holder") rather than being the root.
    explicit ListExFixture(int rows = 3, bool held = false)
    {
        // 420 by 200 leaves room for all four 100-wide columns and the header plus three 22-high
        // rows.
        TestWindow::Options options;
        options.width = 420;
        options.height = 200;
        window = new TestWindow(options);
        list = new CListExUI;
        const wchar_t* headers[] = {
            L"text=\"a\" checkable=\"true\" checkboxwidth=\"12\" checkboxheight=\"12\"",
            L"text=\"b\" editable=\"true\"",
            L"text=\"c\" comboable=\"true\"",
            L"text=\"d\" checkable=\"true\" checkboxwidth=\"12\" checkboxheight=\"12\"",
        };
        for (const wchar_t* attributes : headers) {
            // Each header item takes the shared height first and then its own column attributes,
            // which make column 0 and column 3 checkable, column 1 editable and column 2
            // comboable.
            CListContainerHeaderItemUI* item = Make(new CListContainerHeaderItemUI, L"height=\"24\"");
            item->ApplyAttributeList(attributes);
            // Set after the attributes, so every column ends up exactly kColumnWidth wide whatever
            // the attribute list held.
            item->SetFixedWidth(kColumnWidth);
            list->AddChild(item);
        }
        for (int i = 0; i < rows; ++i) {
            // The row's 12 by 12 check box matches the header's. RowBox relies on that size to
            // find the box.
            CListTextExtElementUI* row =
                Make(new CListTextExtElementUI, L"height=\"22\" checkboxwidth=\"12\" checkboxheight=\"12\"");
            list->AddChild(row);
        }
        // The chooser is a member of the fixture. The destructor body deletes the window before
        // any member is destroyed, so the callback stays valid for as long as the list can call
        // it.
        list->SetComboCallback(&chooser);
        // The holder lets the deletion test remove the list from a parent whose deferred deletion
        // it can switch off.
        if (held) {
            holder = new CVerticalLayoutUI;
            holder->AddChild(list);
            window->Attach(holder);
        } else {
            window->Attach(list);
        }
        // Column 1 gets "text0", "text1" and so on, and column 2 gets "none". Both are set only
        // after attaching, once the rows belong to the list.
        for (int i = 0; i < rows; ++i) {
            Row(i)->SetColumnText(1, (L"text" + std::to_wstring(i)).c_str());
            Row(i)->SetColumnText(2, L"none");
        }
        // Lays everything out so that cell, header and check-box rectangles are real before the
        // tests read them.
        window->Repaint();
    }
    // Only the window is deleted here. The fixture itself frees neither the list nor the holder.
    ~ListExFixture() { delete window; }

    // The header is not counted among the list's children, so child i is row i. The edit test
    // checks that three rows give a child count of 3.
    CListTextExtElementUI* Row(int i) { return static_cast<CListTextExtElementUI*>(list->GetChildAt(i)); }
    CListContainerHeaderItemUI* Header(int i)
    {
        // Header items live in the list's separate header container, not among the rows.
        return static_cast<CListContainerHeaderItemUI*>(list->GetHeader()->GetChildAt(i));
    }
    // Clicks the centre of the rectangle, then pumps so that posted notifications and focus
    // changes are handled before the checks.
    void ClickIn(const RECT& rect)
    {
        window->Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        window->PumpUntilIdle();
    }
    // Returns the row's 12 by 12 check box in a column: 6 pixels in from the cell's left and
    // centred vertically. For a cell spanning top 24 to bottom 46 (22 high), top = 24 + (22 - 12)
    // / 2 = 29, giving {left+6, 29, left+18, 41}. If the control places its box differently, this
    // must change with it.
    RECT RowBox(int row, int column)
    {
        const RECT cell = Row(row)->GetCellRect(column);
        const int top = cell.top + (cell.bottom - cell.top - 12) / 2;
        RECT box = {cell.left + 6, top, cell.left + 18, top + 12};
        return box;
    }

    TestWindow* window = nullptr;
    CVerticalLayoutUI* holder = nullptr;
    CListExUI* list = nullptr;
    Chooser chooser;
};

}  // namespace

TEST_CASE("the factory makes the three extended-list classes")
{
    // Creation goes by class name string through the factory singleton. Each control is deleted
    // right away, since nothing else owns it.
    for (const wchar_t* name : {L"CListExUI", L"CListContainerHeaderItemUI", L"CListTextExtElementUI"}) {
        CAPTURE(std::wstring(name));
        CControlUI* control = CControlFactory::Instance().CreateByName(name);
        CHECK(control != nullptr);
        delete control;
    }
}

TEST_CASE("the header check box checks every row; a row unchecked clears it and checked again sets it")
{
    ListExFixture fixture;
    // The column count comes from the four header items added by the fixture.
    CHECK(fixture.list->GetListInfo()->columnCount == 4);
    // Checking the header box checks the box of every row.
    fixture.ClickIn(fixture.Header(0)->GetCheckBoxRect());
    CHECK(fixture.Header(0)->IsChecked());
    for (int i = 0; i < 3; ++i)
        CHECK(fixture.Row(i)->GetCheck());
    // Unchecking one row makes the rows mixed, so the header box must clear.
    fixture.ClickIn(fixture.RowBox(1, 0));
    CHECK_FALSE(fixture.Row(1)->GetCheck());
    CHECK_FALSE(fixture.Header(0)->IsChecked());
    // Rechecking the same row makes every row checked again, so the header box is set once more.
    fixture.ClickIn(fixture.RowBox(1, 0));
    CHECK(fixture.Row(1)->GetCheck());
    CHECK(fixture.Header(0)->IsChecked());
}

TEST_CASE("a row's check box in another column reports that column, whose header follows")
{
    // With a single row, checking its column-3 box alone makes every row checked in that column.
    ListExFixture fixture(1);
    NotifyRecorder recorder(fixture.window->Manager());
    fixture.ClickIn(fixture.RowBox(0, 3));
    CHECK(fixture.Row(0)->GetCheck());
    bool seen = false;
    for (const NotifyMessage& message : recorder.messages) {
        // The notification packs the row into the low word and the column into the high word of
        // wParam, and carries 1 in lParam after this check.
        if (message.type == L"listitemchecked") {
            seen = true;
            CHECK(LOWORD(message.wParam) == 0);
            CHECK(HIWORD(message.wParam) == 3);
            CHECK(message.lParam == 1);
        }
    }
    CHECK(seen);
    CHECK(fixture.Header(3)->IsChecked());
}

// Every drag starts 2 pixels inside column 1's right edge, where the separator's drag strip lies.
TEST_CASE("dragging a separator to the minimum width or below leaves the width")
{
    ListExFixture fixture;
    const RECT item = fixture.Header(1)->GetPos();
    const int y = (item.top + item.bottom) / 2;
    fixture.window->LeftDown(item.right - 2, y);
    // Dragging to left+10 would leave a width of 10, which is at or under the minimum, so the
    // width must stay 100.
    fixture.window->MouseMove(item.left + 10, y, MK_LBUTTON);
    fixture.window->LeftUp(item.left + 10, y);
    fixture.window->PumpUntilIdle();
    // The first drag changed nothing, so the item rectangle read before it is still valid for the
    // second drag.
    CHECK(fixture.Header(1)->GetFixedWidth() == kColumnWidth);
    // A drag that stays above the minimum takes effect.
    fixture.window->Repaint();
    fixture.window->LeftDown(item.right - 2, y);
    // Moving 30 pixels left shrinks the column from 100 to 70.
    fixture.window->MouseMove(item.right - 32, y, MK_LBUTTON);
    fixture.window->LeftUp(item.right - 32, y);
    fixture.window->PumpUntilIdle();
    CHECK(fixture.Header(1)->GetFixedWidth() == kColumnWidth - 30);
}

TEST_CASE("the in-cell edit floats over the cell, outside the rows, and its text is written back")
{
    ListExFixture fixture;
    // Column 1 is editable, so a click in row 1's cell opens the in-cell edit on that cell.
    fixture.ClickIn(fixture.Row(1)->GetCellRect(1));
    CEditUI* edit = fixture.list->GetCellEdit();
    REQUIRE(edit != nullptr);
    CHECK(edit->GetName() == L"ListEx_Edit");
    CHECK(fixture.list->GetEditRow() == 1);
    CHECK(fixture.list->GetEditColumn() == 1);
    // The edit sits 2 pixels inside the cell on each side.
    RECT expected = fixture.Row(1)->GetCellRect(1);
    InflateRect(&expected, -2, -2);
    RECT placed = edit->GetPos();
    CHECK(EqualRect(&placed, &expected));
    // The edit opens holding the cell's current text, which the fixture set to "text1".
    CHECK(edit->GetText() == L"text1");
    // Not a row: no index, the row count is unchanged, Down does not land on it.
    CHECK(fixture.list->GetChildCount() == 3);
    CHECK(fixture.list->GetChildIndex(edit) < 0);
    // The cursor is put on the last row. If the edit were a child, Down would move onto it instead
    // of staying at 2.
    fixture.list->SelectItem(2);
    UIEvent down = MakeUIEvent(UIEventType::KeyDown, fixture.list);
    down.key = VK_DOWN;
    fixture.list->HandleEvent(down);
    CHECK(fixture.list->GetCurSel() == 2);
    // A relayout keeps it over its cell.
    fixture.list->RequestLayout();
    fixture.window->Repaint();
    placed = edit->GetPos();
    CHECK(EqualRect(&placed, &expected));

    // Taking the focus away from the edit commits its text to the cell, closes the cell (edit row
    // -1) and parks the edit at an empty rectangle.
    edit->SetText(L"changed");
    fixture.window->Manager().FocusControl(nullptr);
    fixture.window->PumpUntilIdle();
    CHECK(std::wstring(fixture.Row(1)->GetColumnText(1)) == L"changed");
    CHECK(fixture.list->GetEditRow() == -1);
    CHECK(IsRectEmpty(&edit->GetPos()));
}

TEST_CASE("the choice made in the in-cell combo is written into the cell")
{
    ListExFixture fixture;
    // Column 2 is comboable, so the click opens the combo, and the list first calls FillCombo with
    // row 2 and column 2.
    fixture.ClickIn(fixture.Row(2)->GetCellRect(2));
    CComboBoxUI* combo = fixture.list->GetCellCombo();
    REQUIRE(combo != nullptr);
    CHECK(combo->GetName() == L"ListEx_Combo");
    CHECK(fixture.chooser.lastRow == 2);
    CHECK(fixture.chooser.lastColumn == 2);
    CHECK(combo->GetChildCount() == 3);
    CHECK_FALSE(IsRectEmpty(&combo->GetPos()));
    // Selecting item 1 writes "green" into the cell and parks the combo. The combo, like the edit,
    // is never a row child.
    combo->SelectItem(1);
    fixture.window->PumpUntilIdle();
    CHECK(std::wstring(fixture.Row(2)->GetColumnText(2)) == L"green");
    CHECK(IsRectEmpty(&combo->GetPos()));
    CHECK(fixture.list->GetChildIndex(combo) < 0);
}

TEST_CASE("a press on a plain cell parks both in-cell controls")
{
    ListExFixture fixture;
    // Opens the edit on an editable cell, then commits it by clearing the focus.
    fixture.ClickIn(fixture.Row(0)->GetCellRect(1));
    CHECK_FALSE(IsRectEmpty(&fixture.list->GetCellEdit()->GetPos()));
    fixture.window->Manager().FocusControl(nullptr);
    fixture.window->PumpUntilIdle();
    // Column 3 is only checkable. Opening it with text "x" must leave the edit parked and not move
    // it there.
    fixture.list->OpenCell(0, 3, fixture.Row(0)->GetCellRect(3), L"x");
    CHECK(IsRectEmpty(&fixture.list->GetCellEdit()->GetPos()));
}

TEST_CASE("column texts: out of range does nothing, a later column pads with empty entries")
{
    ListExFixture fixture(1);
    CListTextExtElementUI* row = new CListTextExtElementUI;
    fixture.list->AddChild(row);
    // Column 5 lies beyond the list's four columns, so nothing is stored.
    row->SetColumnText(5, L"far");
    CHECK(row->GetColumnTextCount() == 0);
    // Setting column 2 fills the entries up to the list's column count of 4. The entries never set
    // read back as null.
    row->SetColumnText(2, L"c");
    CHECK(row->GetColumnTextCount() == 4);
    CHECK(row->GetColumnText(0) == nullptr);
    CHECK(row->GetColumnText(1) == nullptr);
    CHECK(std::wstring(row->GetColumnText(2)) == L"c");
    // This row belongs to no list, so it has no column count and ignores every text.
    CListTextExtElementUI orphan;
    orphan.SetColumnText(0, L"x");
    CHECK(orphan.GetColumnTextCount() == 0);
}

TEST_CASE("a row with nine links in its texts keeps eight")
{
    ListExFixture fixture(1);
    // With HTML on, the brace link markup in the texts turns into links.
    fixture.list->SetItemShowHtml(true);
    // Five links in column 1 and four in column 2 make nine. Only the first eight are kept, so the
    // ninth is dropped and link 7 is the one reading "8".
    fixture.Row(0)->SetColumnText(1, L"{a 1}1{/a}{a 2}2{/a}{a 3}3{/a}{a 4}4{/a}{a 5}5{/a}");
    fixture.Row(0)->SetColumnText(2, L"{a 6}6{/a}{a 7}7{/a}{a 8}8{/a}{a 9}9{/a}");
    fixture.window->Repaint();
    CHECK(fixture.Row(0)->GetLinkCount() == 8);
    CHECK(fixture.Row(0)->GetLinkText(7) == L"8");
    // Recording starts after setup, so only the link click below is counted.
    NotifyRecorder recorder(fixture.window->Manager());
    const RECT link = fixture.Row(0)->GetLinkRect(6);
    // Hovering first lets the link become hot before the press lands on it.
    fixture.window->MouseMove((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    fixture.ClickIn(link);
    REQUIRE(recorder.Count(L"link") == 1);
    for (const NotifyMessage& message : recorder.messages) {
        if (message.type == L"link")
            CHECK(message.wParam == 6);
    }
}

TEST_CASE("at 150 percent the separator image covers the drag strip, scaled once")
{
    SkinTest::ScratchSkinFolder skin(L"lumoro_listex_tests");
    // Only the @150 variant of the bitmap is written. It is 6 wide and 36 high, which is the
    // header's 24 scaled by 1.5.
    skin.WriteBitmap(L"sep@150.bmp", 6, 36, [](int, int) { return 0xFF0000FFu; });
    TestWindow::Options options;
    options.width = 400;
    TestWindow window(options);
    // 144 DPI is 150 percent of the 96 base, so the 100-wide item becomes 150.
    window.Manager().GetDPIScaler()->SetDPI(144);
    CListExUI* list = new CListExUI;
    CListContainerHeaderItemUI* item =
        Make(new CListContainerHeaderItemUI, L"width=\"100\" height=\"24\" sepimage=\"sep.bmp\"");
    list->AddChild(item);
    window.Attach(list);
    REQUIRE(item->GetWidth() == 150);
    const Pixels pixels = window.RenderControl(item, 0xFFFFFFFF);
    // The strip is the right edge of the item; drawn twice scaled it would leave the item.
    CHECK(pixels.CountRgb(RECT{140, 0, 150, 36}, 0x0000FF) >= 4 * 36);
    CHECK(pixels.CountRgb(RECT{0, 0, 140, 36}, 0x0000FF) == 0);
}

TEST_CASE("a combo cell filled with the current value preselected opens, and the user's pick is written")
{
    ListExFixture fixture;
    // Makes FillCombo select whatever the cell already holds.
    fixture.chooser.preselectFrom = fixture.list;
    // With "red" in the cell, opening must select item 0 and leave the text alone.
    fixture.Row(2)->SetColumnText(2, L"red");

    fixture.ClickIn(fixture.Row(2)->GetCellRect(2));
    CComboBoxUI* combo = fixture.list->GetCellCombo();
    REQUIRE(combo != nullptr);
    CHECK(fixture.list->GetEditRow() == 2);
    CHECK(fixture.list->GetEditColumn() == 2);
    CHECK(combo->GetCurSel() == 0);
    REQUIRE_FALSE(IsRectEmpty(&combo->GetPos()));
    CHECK(std::wstring(fixture.Row(2)->GetColumnText(2)) == L"red");

    // The user opens the drop-down and clicks "blue" in it.
    const RECT box = combo->GetPos();
    // The first click opens the drop-down, which lives in its own native window.
    fixture.window->Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const HWND drop = combo->GetDropWindowHandle();
    REQUIRE(drop != NULL);
    // Paints and lays out the drop window, so item 2's rectangle is known before the clicks are
    // aimed at it.
    UpdateWindow(drop);
    const RECT blue = combo->GetChildAt(2)->GetPos();
    const LPARAM at = MAKELPARAM((blue.left + blue.right) / 2, (blue.top + blue.bottom) / 2);
    // The messages are sent straight to the drop window at blue's centre: a hover, a press and a
    // release, as a real click would give.
    SendMessageW(drop, WM_MOUSEMOVE, 0, at);
    SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(drop, WM_LBUTTONUP, 0, at);
    fixture.window->PumpUntilIdle();
    // The pick writes "blue", parks the combo and closes the cell.
    CHECK(std::wstring(fixture.Row(2)->GetColumnText(2)) == L"blue");
    CHECK(IsRectEmpty(&combo->GetPos()));
    CHECK(fixture.list->GetEditRow() == -1);
}

TEST_CASE("a list deleted at once while its in-cell edit is open and focused takes the edit's window along")
{
    // The held variant puts the list inside the holder so that it can be removed from a parent.
    ListExFixture fixture(3, true);
    // The window must own the focus for the click to give the native edit window the keyboard
    // focus.
    SetForegroundWindow(fixture.window->Handle());
    ::SetFocus(fixture.window->Handle());
    fixture.ClickIn(fixture.Row(1)->GetCellRect(1));
    const HWND native = fixture.list->GetCellEdit()->GetNativeWindow();
    REQUIRE(native != NULL);
    REQUIRE(GetFocus() == native);
    // With deferral off, RemoveChild deletes the list at once, inside this call.
    fixture.holder->SetChildDeletionDeferred(false);
    fixture.holder->RemoveChild(fixture.list);
    // The list is gone, so its pointer is cleared. The destructor only deletes the window anyway.
    fixture.list = nullptr;
    CHECK_FALSE(IsWindow(native));
    // The focus the window gave back reached no control: nothing opened a new one.
    CHECK(GetWindow(fixture.window->Handle(), GW_CHILD) == NULL);
    // Drains whatever the removal posted before the fixture tears down.
    fixture.window->PumpUntilIdle();
}

TEST_CASE("an open edit cell stays bound to its row when rows before it go")
{
    struct Case
    {
        const char* name;
        int removed;                 // the row removed while the cell is open
        const wchar_t* expected[3];  // column 1 of the rows left afterwards
    };
    // Row 2 is edited in every case. Removing row 0 shifts it to index 1, and removing row 3
    // leaves it at 2. Removing row 2 itself closes the cell and drops the typed text.
    const Case cases[] = {
        {"a row above goes", 0, {L"text1", L"EDITED", L"text3"}},
        {"the edited row goes", 2, {L"text0", L"text1", L"text3"}},
        {"a row below goes", 3, {L"text0", L"text1", L"EDITED"}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Four rows, so that one can go and three remain.
        ListExFixture fixture(4);
        SetForegroundWindow(fixture.window->Handle());
        ::SetFocus(fixture.window->Handle());
        fixture.ClickIn(fixture.Row(2)->GetCellRect(1));
        CEditUI* edit = fixture.list->GetCellEdit();
        REQUIRE(fixture.list->GetEditRow() == 2);
        const HWND native = edit->GetNativeWindow();
        REQUIRE(native != NULL);
        REQUIRE(GetFocus() == native);
        // Selects the whole "text2", so the typed characters replace it.
        SendMessageW(native, EM_SETSEL, 0, -1);
        // Sent rather than posted: another test's window taking the activation meanwhile
        // would end the edit before the text is in.
        for (const wchar_t ch : std::wstring(L"EDITED"))
            SendMessageW(native, WM_CHAR, ch, 1);
        REQUIRE(std::wstring(edit->GetText()) == L"EDITED");

        // A refresh of the owner's data takes one row out.
        fixture.list->RemoveChildAt(c.removed);
        fixture.window->PumpUntilIdle();
        // For example, removed = 0 gives 1, removed = 2 gives -1 and removed = 3 gives 2.
        CHECK(fixture.list->GetEditRow() == (c.removed == 2 ? -1 : c.removed < 2 ? 1 : 2));

        // Taking the focus away commits the text to whichever row the cell is now bound to.
        fixture.window->Manager().FocusControl(nullptr);
        fixture.window->PumpUntilIdle();
        REQUIRE(fixture.list->GetChildCount() == 3);
        for (int i = 0; i < 3; ++i) {
            CAPTURE(i);
            CHECK(std::wstring(fixture.Row(i)->GetColumnText(1)) == c.expected[i]);
        }
        CHECK(fixture.list->GetEditRow() == -1);
    }
}
