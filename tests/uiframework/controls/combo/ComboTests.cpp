/*
 * Tests the list-style combo and the arrow-drawing combo through their public calls and through
 * real Win32 messages sent to the drop-down window. ComboFixture builds a combo of fixed-height
 * label items inside a vertical layout attached to a TestWindow, and most cases open the drop-down
 * with Open and then drive it. The drop-down cases check how items move into the pop-up's layout
 * and back to the combo, and how the pop-up is sized and placed. They also check that it closes on
 * keys, clicks, owner destruction or the combo's removal. The arrow cases check the modifier
 * string built for one cell of a five-cell image strip and its scaled painting.
 */
#include <doctest/doctest.h>

#include <string>

#include "../ScratchSkinFolder.h"
#include "ComboBoxUI.h"
#include "ComboUI.h"
#include "ComboWnd.h"
#include "ControlFactory.h"
#include "ListLabelElementUI.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"
#include "WindowEndsWhileMade.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// Every item gets this fixed height, so drop-down heights below are whole multiples of it, e.g.
// three items give 60 pixels of items.
const int kItemHeight = 20;

// Builds one label item for the combo; the caller hands it to AddChild, so the test never deletes
// it directly.
CListLabelElementUI* MakeItem(const wchar_t* text, bool enabled = true)
{
    CListLabelElementUI* item = new CListLabelElementUI;
    item->SetText(text);
    item->SetFixedHeight(kItemHeight);
    item->SetEnabled(enabled);
    return item;
}

// A combo of the given item texts ("-" before a text makes that item disabled) at the top
// of a window.
struct ComboFixture
{
    // The height attribute is applied before the caller's attributes, so a caller string could
    // override it. A text such as L"-b" adds an item "b" that is disabled, because the leading '-'
    // is skipped by pointer arithmetic and only sets enabled to false.
    explicit ComboFixture(std::initializer_list<const wchar_t*> texts, const wchar_t* attributes = L"")
    {
        combo = Make(new CComboUI, L"height=\"24\"");
        combo->ApplyAttributeList(attributes);
        for (const wchar_t* text : texts) {
            const bool disabled = text[0] == L'-';
            combo->AddChild(MakeItem(disabled ? text + 1 : text, !disabled));
        }
        root = new CVerticalLayoutUI;
        root->AddChild(combo);
        // The combo must be in the tree before the window attaches the root, so it has a manager
        // when a case opens it.
        window.Attach(root);
    }

    // Not pumped: a window of another test process taking the activation would end the
    // list (as it should) before the test looks at it.
    HWND Open()
    {
        combo->Activate();
        return combo->GetDropWindowHandle();
    }

    TestWindow window;
    CVerticalLayoutUI* root = nullptr;
    CComboUI* combo = nullptr;
};

// Zero-initialised so a failed GetWindowRect yields an empty rectangle rather than garbage, and
// the size checks then fail plainly.
RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

TEST_CASE("the factory makes both combos by class name")
{
    CControlUI* combo = CControlFactory::Instance().CreateByName(L"CComboUI");
    CControlUI* arrow = CControlFactory::Instance().CreateByName(L"CComboBoxUI");
    REQUIRE(combo != nullptr);
    REQUIRE(arrow != nullptr);
    CHECK(std::wstring(combo->GetClass()) == L"ComboUI");
    CHECK(std::wstring(arrow->GetClass()) == L"ComboBoxUI");
    // GetInterface with "Combo" must return the control itself, and the IListOwner interface must
    // report the combo list type. This is how list items find out what kind of owner they sit in.
    CHECK(combo->GetInterface(L"Combo") == combo);
    CHECK(combo->GetInterface(L"IListOwner") != nullptr);
    CHECK(static_cast<IListOwnerUI*>(combo->GetInterface(L"IListOwner"))->GetListType() == kListTypeCombo);
    delete combo;
    delete arrow;
}

// Each row starts from a fresh fixture, optionally selects start, then checks what
// SelectItem(select) returns and which index is current afterwards.
TEST_CASE("selection rules")
{
    struct Case
    {
        const char* what;
        std::initializer_list<const wchar_t*> items;
        int start;
        int select;
        bool result;
        int after;
    };
    // Traced rows: three items with index 7 clamps to 2 and succeeds. Reselecting 1 returns true,
    // while -1 returns false and keeps 1. Selecting the disabled "b" returns false and leaves
    // nothing selected, so the result stays -1.
    const Case cases[] = {
        {"an empty combo selects nothing", {}, -1, 0, false, -1},
        {"an index past the end takes the last item", {L"a", L"b", L"c"}, -1, 7, true, 2},
        {"the current index again is a success", {L"a", L"b"}, 1, 1, true, 1},
        {"-1 keeps the current item", {L"a", L"b"}, 1, -1, false, 1},
        {"a disabled item is refused", {L"a", L"-b"}, -1, 1, false, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ComboFixture fixture(c.items);
        // REQUIRE rather than CHECK, since a failed starting selection would make the row's
        // expectations meaningless.
        if (c.start >= 0)
            REQUIRE(fixture.combo->SelectItem(c.start));
        CHECK(fixture.combo->SelectItem(c.select) == c.result);
        CHECK(fixture.combo->GetCurSel() == c.after);
    }
}

// Before any SelectItem the combo text is empty even though items exist; selecting index 1 copies
// "two" into the combo's text.
TEST_CASE("an empty combo shows no text and a selection shows the item's")
{
    ComboFixture fixture({L"one", L"two"});
    CHECK(fixture.combo->GetText().IsEmpty());
    fixture.combo->SelectItem(1);
    CHECK(fixture.combo->GetText() == L"two");
}

TEST_CASE("keys that find nothing selectable leave the selection alone")
{
    struct Case
    {
        const char* what;
        UINT key;
        int after;
    };
    // Items are a, b, -c, -d with b selected. Down, End and Page Down find only the disabled c and
    // d below, so the selection stays 1. Up and Home reach the enabled a at 0.
    const Case cases[] = {
        {"Down with only disabled items below", VK_DOWN, 1},
        {"End with only disabled items below", VK_END, 1},
        {"Page Down the same", VK_NEXT, 1},
        {"Up goes to the item above", VK_UP, 0},
        {"Home goes to the first", VK_HOME, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        ComboFixture fixture({L"a", L"b", L"-c", L"-d"});
        fixture.combo->SelectItem(1);
        UIEvent event = MakeUIEvent(UIEventType::KeyDown, fixture.combo);
        event.key = static_cast<WORD>(c.key);
        fixture.combo->HandleEvent(event);
        CHECK(fixture.combo->GetCurSel() == c.after);
        // The item's own selected flag must agree with GetCurSel: b is still flagged only when the
        // selection stayed on it.
        CHECK(static_cast<IListItemUI*>(fixture.combo->GetChildAt(1)->GetInterface(L"ListItem"))->IsSelected() ==
              (c.after == 1));
    }
}

// Removing the selected last item moves the selection to index 1. Exactly one itemselect
// notification must be sent, carrying the new index 1 in wParam and -1 in lParam.
TEST_CASE("removing the current item selects the nearest one above, reporting -1 as the old index")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    fixture.combo->SelectItem(2);
    NotifyRecorder recorder(fixture.window.Manager());
    fixture.combo->RemoveChildAt(2);
    // Pumped because notifications may be delivered through the window's queue before the recorder
    // sees them.
    fixture.window.PumpUntilIdle();
    CHECK(fixture.combo->GetCurSel() == 1);
    REQUIRE(recorder.Count(L"itemselect") == 1);
    for (const NotifyMessage& message : recorder.messages) {
        if (message.type == L"itemselect") {
            CHECK(message.wParam == 1);
            CHECK(static_cast<int>(message.lParam) == -1);
        }
    }
    // Items keep their position as index.
    CHECK(static_cast<IListItemUI*>(fixture.combo->GetChildAt(1)->GetInterface(L"ListItem"))->GetIndex() == 1);
}

// Three items of 20 pixels give a pop-up height of 3 * 20 + 4 = 64. The pop-up's left and top must
// equal the combo's bottom-left corner converted to screen coordinates.
TEST_CASE("the drop-down is as wide as the combo and as high as its items, below the combo")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    NotifyRecorder recorder(fixture.window.Manager());
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    CHECK(recorder.Count(L"predropdown") == 1);
    CHECK(recorder.Count(L"dropdown") == 1);
    const RECT comboRect = fixture.combo->GetPos();
    // The combo's position is in client coordinates of the owner window, while GetWindowRect of
    // the pop-up is in screen coordinates, hence ToScreen.
    const POINT comboBottomLeft = fixture.window.ToScreen(comboRect.left, comboRect.bottom);
    const RECT dropRect = WindowRect(drop);
    CHECK(dropRect.bottom - dropRect.top == 3 * kItemHeight + 4);
    CHECK(dropRect.right - dropRect.left == comboRect.right - comboRect.left);
    CHECK(dropRect.left == comboBottomLeft.x);
    CHECK(dropRect.top == comboBottomLeft.y);
    CHECK((GetWindowLongPtrW(drop, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0);
    // The items are shown in the pop-up.
    CHECK(fixture.combo->GetDropWindow()->GetLayout()->GetChildCount() == 3);
    // While open, the items belong to the pop-up's layout and paint manager, not to the owner
    // window's manager.
    CHECK(fixture.combo->GetChildAt(0)->GetManager() == &fixture.combo->GetDropWindow()->GetPaintManager());
}

TEST_CASE("near the bottom of the screen the drop-down opens above the combo, and never higher than its limit")
{
    // Ten items of 20 pixels need 200 pixels, but dropboxsize caps the pop-up at 120 wide and 100
    // high. The window is moved 40 pixels above the work-area bottom, leaving no room below, so
    // the pop-up must end exactly at the combo's top edge.
    ComboFixture fixture({L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"j"}, L"dropboxsize=\"120,100\"");
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(fixture.window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    SetWindowPos(fixture.window.Handle(), NULL, 40, monitor.rcWork.bottom - 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    const RECT comboRect = fixture.combo->GetPos();
    const POINT comboTopLeft = fixture.window.ToScreen(comboRect.left, comboRect.top);
    const RECT dropRect = WindowRect(drop);
    CHECK(dropRect.bottom == comboTopLeft.y);
    CHECK(dropRect.bottom - dropRect.top == 100);
    CHECK(dropRect.right - dropRect.left == 120);
}

// Calls the static placement rule directly with a 1000 by 700 work area, so no window or monitor
// is involved.
TEST_CASE("the placement rule itself")
{
    const RECT work = {0, 0, 1000, 700};
    struct Case
    {
        RECT combo;
        int height;
        RECT expected;
    };
    // Row 1: 124 + 64 = 188 fits, so the pop-up goes below. Row 2: 674 + 64 = 738 passes 700, so
    // it goes above, 650 - 64 = 586. Row 3: 636 + 64 = 700 touches the bottom exactly and still
    // counts as fitting below.
    const Case cases[] = {
        {{10, 100, 110, 124}, 64, {10, 124, 110, 188}},
        {{10, 650, 110, 674}, 64, {10, 586, 110, 650}},
        {{10, 612, 110, 636}, 64, {10, 636, 110, 700}},  // exactly fits
    };
    for (const Case& c : cases) {
        // The width argument 100 equals the combo's width, so every expected rectangle keeps left
        // 10 and right 110.
        const RECT placed = CComboWnd::PlaceDropBox(c.combo, 100, c.height, work);
        CHECK(EqualRect(&placed, &c.expected));
    }
}

// Two Down keys sent to the open pop-up move the selection from 0 to 2 at once. Escape must then
// restore the 0 the drop-down opened with, while Return keeps 2.
TEST_CASE("Escape restores the selection the drop-down opened with; Return keeps the new one")
{
    struct Case
    {
        UINT closingKey;
        int after;
    };
    const Case cases[] = {{VK_ESCAPE, 0}, {VK_RETURN, 2}};
    for (const Case& c : cases) {
        CAPTURE(c.closingKey);
        ComboFixture fixture({L"a", L"b", L"c"});
        fixture.combo->SelectItem(0);
        HWND drop = fixture.Open();
        REQUIRE(drop != NULL);
        SendMessageW(drop, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageW(drop, WM_KEYDOWN, VK_DOWN, 0);
        CHECK(fixture.combo->GetCurSel() == 2);
        SendMessageW(drop, WM_KEYDOWN, c.closingKey, 0);
        // Closing ends the pop-up through its message queue, so the window is pumped before
        // checking that the HWND and the combo's drop-window pointer are gone.
        fixture.window.PumpUntilIdle();
        CHECK_FALSE(IsWindow(drop));
        CHECK(fixture.combo->GetDropWindow() == nullptr);
        CHECK(fixture.combo->GetCurSel() == c.after);
        // The items are the combo's own again.
        for (int i = 0; i < 3; ++i) {
            CHECK(fixture.combo->GetChildAt(i)->GetManager() == &fixture.window.Manager());
            CHECK(fixture.combo->GetChildAt(i)->GetParent() == fixture.combo);
        }
    }
}

// The selection at opening, index 2, is removed while open, which moves the selection to 1. Escape
// must then keep 1 rather than trying to restore or scroll to the vanished index 2.
TEST_CASE("Escape after the opening item was removed closes without selecting or scrolling to it")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    fixture.combo->SelectItem(2);
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    fixture.combo->RemoveChildAt(2);
    CHECK(fixture.combo->GetCurSel() == 1);
    SendMessageW(drop, WM_KEYDOWN, VK_ESCAPE, 0);
    fixture.window.PumpUntilIdle();
    CHECK_FALSE(IsWindow(drop));
    CHECK(fixture.combo->GetCurSel() == 1);
}

// The removed item's rectangle is taken before removal, so its centre is a point where a stale
// item would still be found if the pop-up kept it.
TEST_CASE("an item removed while the drop-down is open is neither painted nor hit by it")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    CComboWnd* window = fixture.combo->GetDropWindow();
    CControlUI* last = fixture.combo->GetChildAt(2);
    const RECT lastRect = last->GetPos();
    fixture.combo->RemoveChildAt(2);
    CHECK(window->GetLayout()->GetChildCount() == 2);
    CHECK(window->GetLayout()->GetChildIndex(last) < 0);
    POINT inRemoved = {(lastRect.left + lastRect.right) / 2, (lastRect.top + lastRect.bottom) / 2};
    CControlUI* hit = window->GetPaintManager().FindControlAtPoint(inRemoved);
    CHECK(hit != last);
    // Painting the pop-up now walks only live items.
    InvalidateRect(drop, NULL, FALSE);
    UpdateWindow(drop);
    // A press there selects nothing new.
    SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inRemoved.x, inRemoved.y));
    SendMessageW(drop, WM_LBUTTONUP, 0, MAKELPARAM(inRemoved.x, inRemoved.y));
    fixture.window.PumpUntilIdle();
    // Nothing was selected before, and the press landed where the removed item was, so the
    // selection must still be -1.
    CHECK(fixture.combo->GetCurSel() == -1);
    // An item added while open shows up in it.
    if (IsWindow(drop)) {
        fixture.combo->AddChild(MakeItem(L"d"));
        CHECK(window->GetLayout()->GetChildCount() == 3);
    }
}

TEST_CASE("a click on an item in the drop-down selects it and closes the drop-down")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    // Painting first lays the items out in the pop-up, so GetPos returns the item's real rectangle
    // in pop-up client coordinates used for the mouse messages.
    UpdateWindow(drop);
    const RECT itemRect = fixture.combo->GetChildAt(1)->GetPos();
    const LPARAM at = MAKELPARAM((itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2);
    // A move, then a press, then a release at the centre of item 1 mimics a real click; the
    // selection and the closing happen on that sequence.
    SendMessageW(drop, WM_MOUSEMOVE, 0, at);
    SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(drop, WM_LBUTTONUP, 0, at);
    fixture.window.PumpUntilIdle();
    CHECK(fixture.combo->GetCurSel() == 1);
    CHECK_FALSE(IsWindow(drop));
}

// Destroying the owner HWND directly must also destroy the pop-up synchronously, with no pumping,
// and return all three items to the combo.
TEST_CASE("the owner window destroyed while the drop-down is open gives the items back to the combo")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    DestroyWindow(fixture.window.Handle());
    CHECK_FALSE(IsWindow(drop));
    CHECK(fixture.combo->GetDropWindow() == nullptr);
    for (int i = 0; i < 3; ++i) {
        CHECK(fixture.combo->GetChildAt(i)->GetManager() == &fixture.window.Manager());
        CHECK(fixture.combo->GetChildAt(i)->GetParent() == fixture.combo);
    }
    // The button state must have the 0x10 bit cleared once the pop-up is gone this way.
    CHECK((fixture.combo->GetButtonState() & 0x10) == 0);
}

TEST_CASE("a combo deleted while its drop-down is open closes it")
{
    ComboFixture fixture({L"a", L"b"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    // Removing the combo from the root while open must end its pop-up window once pending messages
    // are pumped.
    fixture.root->RemoveChild(fixture.combo);
    fixture.window.PumpUntilIdle();
    CHECK_FALSE(IsWindow(drop));
}

TEST_CASE("a drop-down whose window ends while it is made leaves the items the combo's, and opens again")
{
    // A hook destroys the list's window inside CreateWindowEx; the list's object goes at the
    // window's end, once, and nothing writes into it after.
    ComboFixture fixture({L"a", L"b"});
    {
        // The hook is scoped to this block so the second Open below builds the pop-up normally.
        EndWindowsWhileMade ends(L"ComboWnd", WM_CREATE);
        REQUIRE(ends.Hooked());
        CHECK(fixture.Open() == NULL);
        CHECK(ends.Ended() == 1);
    }
    // HeapsValid guards against the pop-up object being written after it was freed during the
    // failed creation.
    CHECK(HeapsValid());
    CHECK(fixture.combo->GetDropWindow() == nullptr);
    for (int i = 0; i < 2; ++i) {
        CHECK(fixture.combo->GetChildAt(i)->GetManager() == &fixture.window.Manager());
        CHECK(fixture.combo->GetChildAt(i)->GetParent() == fixture.combo);
    }
    HWND drop = fixture.Open();
    CHECK(drop != NULL);
    ::SendMessageW(drop, WM_CLOSE, 0, 0);
    CHECK(HeapsValid());
}

// With showshadow the pop-up's paint manager draws its own shadow and its class style lacks
// CS_DROPSHADOW. Turning the attribute off while open makes the window's class style ask for the
// system shadow.
TEST_CASE("with showshadow the pop-up's own shadow is asked for, without it the system's")
{
    ComboFixture fixture({L"a"}, L"showshadow=\"true\"");
    CHECK(fixture.combo->IsShowShadow());
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    CHECK(fixture.combo->GetDropWindow()->GetPaintManager().GetShadow()->IsShowShadow());
    CHECK((fixture.combo->GetDropWindow()->GetClassStyle() & CS_DROPSHADOW) == 0);
    CHECK((GetClassLongPtrW(drop, GCL_STYLE) & CS_DROPSHADOW) == 0);
    fixture.combo->SetShowShadow(false);
    CHECK((fixture.combo->GetDropWindow()->GetClassStyle() & CS_DROPSHADOW) != 0);
}

TEST_CASE("the wheel over a closed combo moves the selection when scroll select is on")
{
    struct Case
    {
        const wchar_t* attributes;
        int after;
    };
    // An empty attribute string leaves scroll select on, so one wheel step moves 0 to 1. With
    // scrollselect="false" the selection stays 0.
    const Case cases[] = {{L"", 1}, {L"scrollselect=\"false\"", 0}};
    for (const Case& c : cases) {
        ComboFixture fixture({L"a", L"b"}, c.attributes);
        fixture.combo->SelectItem(0);
        UIEvent event = MakeUIEvent(UIEventType::ScrollWheel, fixture.combo);
        event.wParam = 1;
        fixture.combo->HandleEvent(event);
        CHECK(fixture.combo->GetCurSel() == c.after);
    }
}

// Builds a combo with no window, so only attribute parsing is exercised. "dropboxsize=\"50\"" sets
// only the width and keeps the default height 150. "itemtextpadding=\"5,6\"" leaves right at 0.
TEST_CASE("combo attributes")
{
    CComboUI combo;
    combo.ApplyAttributeList(
        L"textpadding=\"1,2,3,4\" dropboxsize=\"50\" itemtextpadding=\"5,6\" "
        L"itemselectedbkcolor=\"#FF112233\" itemfont=\"2\" align=\"center\" dropbox=\"bkcolor=&quot;#FF000000&quot;\"");
    const RECT padding = combo.GetTextPadding();
    const RECT expectedPadding = {1, 2, 3, 4};
    CHECK(EqualRect(&padding, &expectedPadding));
    // A list of fewer numbers keeps the rest.
    CHECK(combo.GetDropBoxSize().cx == 50);
    CHECK(combo.GetDropBoxSize().cy == 150);
    CHECK(combo.GetListInfo()->textPadding.left == 5);
    CHECK(combo.GetListInfo()->textPadding.top == 6);
    CHECK(combo.GetListInfo()->textPadding.right == 0);
    CHECK(combo.GetListInfo()->selectedBkColor == 0xFF112233);
    CHECK(combo.GetListInfo()->font == 2);
    CHECK((combo.GetTextStyle() & DT_CENTER) != 0);
}

TEST_CASE("the arrow strip cell and its destination")
{
    struct Case
    {
        const char* what;
        const wchar_t* image;
        int cell;
        int width;
        int height;
        int border;
        bool drawn;
        const wchar_t* modifier;
        int cellWidth;
    };
    // The 100-pixel-wide source strip gives cells 20 pixels wide. Cell 1 is 20..40, cell 4 is
    // 80..100, and the destination is the rightmost 20 pixels of the 120-wide control, moved in by
    // a 2-pixel border. Malformed sources return false, leave the modifier empty and leave
    // cellWidth at its incoming 7.
    const Case cases[] = {
        {"hot cell at the right edge", L"file='arrow.png' source='0,0,100,20'", 1, 120, 24, 0, true,
         L"file='arrow.png' source='20,0,40,20' dest='100,0,120,24'", 20},
        {"inside the border", L"file='arrow.png' source='0,0,100,20' corner='1,1,1,1'", 4, 120, 24, 2, true,
         L"file='arrow.png' source='80,0,100,20' dest='98,2,118,22' corner='1,1,1,1'", 20},
        {"no closing quote", L"file='arrow.png' source='0,0,100,20", 0, 120, 24, 0, false, L"", 7},
        {"fewer numbers stop at the end", L"file='arrow.png' source='0,0,100'", 0, 120, 24, 0, false, L"", 7},
        {"no source", L"arrow.png", 0, 120, 24, 0, false, L"", 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        CUIString modifier;
        // Seeded with 7 so the failing rows can prove MakeArrowModifier leaves the width untouched
        // when it draws nothing.
        int cellWidth = 7;
        CHECK(CComboBoxUI::MakeArrowModifier(c.image, c.cell, c.width, c.height, c.border, modifier, cellWidth) ==
              c.drawn);
        CHECK(std::wstring(static_cast<const wchar_t*>(modifier)) == c.modifier);
        CHECK(cellWidth == c.cellWidth);
    }
}

// The image file does not exist, yet after one repaint the arrow width becomes the 20-pixel cell
// width taken from the source rectangle. Before painting it is 0.
TEST_CASE("the arrow combo keeps its text clear of the arrow only after painting with an arrow image")
{
    ComboFixture fixture({L"a"});
    CComboBoxUI* arrow = Make(new CComboBoxUI, L"height=\"24\" arrowimage=\"file='missing.png' source='0,0,100,20'\"");
    CHECK(arrow->GetArrowWidth() == 0);
    fixture.root->AddChild(arrow);
    fixture.window.Repaint();
    CHECK(arrow->GetArrowWidth() == 20);
}

// At DPI 144 the scale is 150 percent: the 120-pixel control becomes 180 wide and 24 high becomes
// 36. The scaled file holds five 30-pixel cells, one colour each.
TEST_CASE("at 150 percent the arrow is drawn once scaled, at the right edge")
{
    const DWORD cellColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
    SkinTest::ScratchSkinFolder skin(L"lumoro_combo_tests");
    // The x / 30 index maps columns 0..149 onto the five colours, so the drawn colour reveals
    // which cell was picked.
    skin.WriteBitmap(L"arrow@150.bmp", 150, 30, [&](int x, int) { return cellColors[x / 30]; });
    TestWindow window;
    window.Manager().GetDPIScaler()->SetDPI(144);
    auto* root = new CVerticalLayoutUI;
    CComboBoxUI* arrow =
        Make(new CComboBoxUI, L"width=\"120\" height=\"24\" arrowimage=\"file='arrow.bmp' source='0,0,100,20'\"");
    root->AddChild(arrow);
    root->AddChild(new CControlUI);
    window.Attach(root);
    REQUIRE(arrow->GetWidth() == 180);
    const Pixels pixels = window.RenderControl(arrow, 0xFFFFFFFF);
    CHECK(arrow->GetArrowWidth() == 20);
    // The window gives its first tab stop the focus: the focused cell.
    const DWORD expected = (arrow->IsFocused() ? cellColors[3] : cellColors[0]) & 0x00FFFFFF;
    // The rightmost 30 by 36 pixels must be entirely the chosen cell's colour. This shows the @150
    // bitmap was drawn once at full cell size rather than scaled again.
    CHECK(pixels.CountRgb(RECT{150, 0, 180, 36}, expected) == 30 * 36);
    // Everything left of the arrow must be the white background passed to RenderControl.
    CHECK(pixels.CountRgb(RECT{0, 0, 150, 36}, 0xFFFFFF) == 150 * 36);
}

TEST_CASE("without showshadow the list's window class asks for the system's drop shadow")
{
    ComboFixture fixture({L"a"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    CHECK((GetClassLongPtrW(drop, GCL_STYLE) & CS_DROPSHADOW) != 0);
    CHECK_FALSE(fixture.combo->GetDropWindow()->GetPaintManager().GetShadow()->IsShowShadow());
}

// Item coordinates are in the pop-up's client space. Hitting that point in the owner window's
// manager must not return the item, because the item now lives in the pop-up.
TEST_CASE("the owner window's hit tests stop at the combo while its items are in the list")
{
    ComboFixture fixture({L"a", L"b", L"c"});
    HWND drop = fixture.Open();
    REQUIRE(drop != NULL);
    UpdateWindow(drop);
    const RECT itemRect = fixture.combo->GetChildAt(0)->GetPos();
    REQUIRE_FALSE(IsRectEmpty(&itemRect));
    POINT inItem = {(itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2};
    CControlUI* hit = fixture.window.Manager().FindControlAtPoint(inItem);
    CHECK(hit != fixture.combo->GetChildAt(0));
}

// The combo has the focus in the owner window, so WM_KEYDOWN sent to the owner is routed to the
// open list. Down moves 0 to 1, Escape restores 0, Return keeps 1, and the combo stays focused
// afterwards.
TEST_CASE("keys typed into the owner window reach the open list through the focused combo")
{
    struct Case
    {
        UINT closingKey;
        int after;
    };
    const Case cases[] = {{VK_ESCAPE, 0}, {VK_RETURN, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.closingKey);
        ComboFixture fixture({L"a", L"b", L"c"});
        fixture.combo->SelectItem(0);
        fixture.combo->SetFocus();
        HWND drop = fixture.Open();
        REQUIRE(drop != NULL);
        fixture.window.Send(WM_KEYDOWN, VK_DOWN, 0);
        CHECK(fixture.combo->GetCurSel() == 1);
        CHECK(IsWindow(drop));
        fixture.window.Send(WM_KEYDOWN, c.closingKey, 0);
        fixture.window.PumpUntilIdle();
        CHECK_FALSE(IsWindow(drop));
        CHECK(fixture.combo->GetCurSel() == c.after);
        CHECK(fixture.combo->IsFocused());
    }
}
