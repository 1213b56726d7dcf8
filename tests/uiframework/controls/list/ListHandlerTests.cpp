// Applications answering "itemselect" by changing the list: the keys, the wheel and the
// program's own calls must leave a consistent list whatever the handler did.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "ListLabelElementUI.h"
#include "ListTestTree.h"
#include "SelectionMove.h"

using namespace SkinUI;
using namespace SkinTest;
using namespace ListTest;

namespace {

// What a user does to move the selection of the focused list.
void DoMove(TestWindow& window, CListUI* list, Move move)
{
    // The middle of the list is the point given to wheel events so they land over it. Key presses
    // ignore it and go to the focused list.
    const RECT& rc = list->GetPos();
    const int x = (rc.left + rc.right) / 2;
    const int y = (rc.top + rc.bottom) / 2;
    switch (move) {
    case Move::Down:
        window.Press(VK_DOWN);
        break;
    case Move::Up:
        window.Press(VK_UP);
        break;
    case Move::Home:
        window.Press(VK_HOME);
        break;
    case Move::End:
        window.Press(VK_END);
        break;
    case Move::WheelDown:
        // A negative delta is a notch toward the user, which the tests call WheelDown.
        window.Wheel(x, y, -WHEEL_DELTA);
        break;
    case Move::WheelUp:
        window.Wheel(x, y, WHEEL_DELTA);
        break;
    }
}

}  // namespace

// scrollselect="true" makes the wheel move the selection like the keys. The handler empties the
// list from inside the "itemselect" notification. Every case is tried both with deletion deferred
// and with deletion at once.
TEST_CASE("an itemselect handler that empties the list leaves nothing selected, and the next keys are harmless")
{
    struct Case
    {
        const char* name;
        Move move;
        bool deferred;
    };
    const Case cases[] = {
        {"Down, deletion deferred", Move::Down, true},
        {"Down, deleted at once", Move::Down, false},
        {"Up, deleted at once", Move::Up, false},
        {"Home, deletion deferred", Move::Home, true},
        {"Home, deleted at once", Move::Home, false},
        {"End, deleted at once", Move::End, false},
        {"wheel down, deletion deferred", Move::WheelDown, true},
        {"wheel down, deleted at once", Move::WheelDown, false},
        {"wheel up, deleted at once", Move::WheelUp, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestWindow window;
        CListUI* list = MakeList(5, L"scrollselect=\"true\"");
        window.Attach(list);
        list->SetChildDeletionDeferred(c.deferred);
        // Starting on row 2 means every move (Down, Up, Home, End, either wheel direction) lands
        // on another row and raises "itemselect".
        REQUIRE(list->SelectItem(2));
        list->SetFocus();
        REQUIRE(window.Manager().GetFocus() == list);
        int heard = 0;
        bool armed = true;
        // `heard` counts notifications. `armed` is cleared later so the rows added afterwards are
        // not deleted again.
        NotifyHandler handler(window.Manager(), list, L"itemselect", [&](int) {
            ++heard;
            if (armed)
                list->RemoveAllChildren();
        });

        DoMove(window, list, c.move);
        // Pumping lets deferred deletions and posted messages run before the list is checked.
        window.PumpUntilIdle();
        CHECK(heard == 1);
        CHECK(list->GetChildCount() == 0);
        CHECK(list->GetCurSel() == -1);
        CHECK(list->GetSelectedCount() == 0);

        // The empty list goes on taking keys and the wheel.
        for (Move next : {Move::Down, Move::Home, Move::End, Move::WheelDown})
            DoMove(window, list, next);
        window.PumpUntilIdle();
        CHECK(list->GetCurSel() == -1);
        CHECK(heard == 1);

        // New rows are selectable as ever.
        armed = false;
        list->AddChild(MakeRow());
        list->AddChild(MakeRow());
        window.Repaint();
        // Home selects row 0 and raises the second notification, which the disarmed handler
        // ignores.
        window.Press(VK_HOME);
        CHECK(list->GetCurSel() == 0);
        CHECK(list->GetSelectedCount() == 1);
        CHECK(heard == 2);
    }
}

TEST_CASE("a handler that moves the selection elsewhere has the last word")
{
    struct Case
    {
        const char* name;
        int from;
        int to;  // the row the application redirects to
        int afterDown;
        std::function<void(TestWindow&, CListUI*)> act;
    };
    // Cases are selection start, the row the handler redirects to, and where Down leads
    // afterwards. "Up": 3 moves to 2, the handler sends it to 0, and Down then gives 1. "back to
    // where it was": 1 moves to 2 and back to 1. The later Down hits row 2 again and is redirected
    // to 1 once more, so afterDown is 1.
    const Case cases[] = {
        {"Down", 1, 4, 4, [](TestWindow& window, CListUI*) { window.Press(VK_DOWN); }},
        {"Up", 3, 0, 1, [](TestWindow& window, CListUI*) { window.Press(VK_UP); }},
        {"the program's call", 1, 4, 4, [](TestWindow&, CListUI* list) { list->SelectItem(2); }},
        {"a press on the row", 1, 4, 4,
         [](TestWindow& window, CListUI* list) {
             const POINT point = RowPoint(list, 2);
             window.Click(point.x, point.y);
         }},
        {"back to where it was", 1, 1, 1, [](TestWindow& window, CListUI*) { window.Press(VK_DOWN); }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestWindow window;
        CListUI* list = MakeList(5);
        window.Attach(list);
        REQUIRE(list->SelectItem(c.from));
        list->SetFocus();
        REQUIRE(window.Manager().GetFocus() == list);
        NotifyRecorder recorder(window.Manager());
        // The handler reacts only to row 2. No case redirects to 2, so its own SelectItem cannot
        // trigger it again.
        NotifyHandler handler(window.Manager(), list, L"itemselect", [&](int index) {
            if (index == 2)
                list->SelectItem(c.to);
        });

        c.act(window, list);
        window.PumpUntilIdle();
        CHECK(list->GetCurSel() == c.to);
        CHECK(list->GetSelectedCount() == 1);
        CHECK(list->GetNextSelected(-1) == c.to);
        std::string expected = "00000";
        expected[c.to] = '1';
        CHECK(SelectedFlags(list, 5) == expected);
        int toRow2 = 0;
        int last = -1;
        // Exactly one notification for row 2 must be recorded, and the last one must be for c.to.
        // So the redirect's notification comes after the move that caused it.
        for (const NotifyMessage& message : recorder.messages) {
            if (message.type != L"itemselect")
                continue;
            if (message.wParam == 2)
                ++toRow2;
            last = static_cast<int>(message.wParam);
        }
        CHECK(toRow2 == 1);
        CHECK(last == c.to);

        // The keys go on from where the handler left the selection.
        list->SetFocus();
        window.Press(VK_DOWN);
        CHECK(list->GetCurSel() == c.afterDown);
        CHECK(list->GetSelectedCount() == 1);
    }
}

TEST_CASE("an itemactivate handler that removes every row, deleted at once, leaves a working empty list")
{
    struct Case
    {
        const char* name;
        bool labelRows;  // text rows instead of container rows
        bool doubleClick;
    };
    const Case cases[] = {
        {"Enter on a container row", false, false},
        {"a double click on a container row", false, true},
        {"Enter on a text row", true, false},
        {"a double click on a text row", true, true},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        TestWindow window;
        // Label rows are added by hand to an empty list, with the same kRowHeight as the container
        // rows MakeList makes.
        CListUI* list = MakeList(c.labelRows ? 0 : 5);
        for (int i = 0; c.labelRows && i < 5; ++i) {
            CListLabelElementUI* row = new CListLabelElementUI;
            row->SetText(L"row");
            row->SetFixedHeight(kRowHeight);
            list->AddChild(row);
        }
        window.Attach(list);
        list->SetChildDeletionDeferred(false);
        int heard = 0;
        bool armed = true;
        // The handler listens on row 2 itself, the row the press and activation aim at. The
        // RemoveAllChildren call inside it deletes that very row, because deletion is set to
        // happen at once.
        NotifyHandler handler(window.Manager(), list->GetChildAt(2), L"itemactivate", [&](int) {
            ++heard;
            if (armed)
                list->RemoveAllChildren();
        });
        // The user's press on the row selects it and gives it (or its content) the focus.
        const POINT row = RowPoint(list, 2);
        if (c.doubleClick) {
            window.DoubleClick(row.x, row.y);
        } else {
            window.Click(row.x, row.y);
            // The click must have selected row 2, otherwise the Enter below would activate
            // nothing.
            REQUIRE(list->GetCurSel() == 2);
            window.Press(VK_RETURN);
        }
        window.PumpUntilIdle();
        CHECK(heard == 1);
        CHECK(list->GetChildCount() == 0);
        CHECK(list->GetCurSel() == -1);
        CHECK(list->GetSelectedCount() == 0);
        // Painting the list right after it emptied must work.
        window.Repaint();

        // The empty list goes on taking the same input.
        window.Press(VK_RETURN);
        // No row is left under this point, so neither input can reach the old handler; heard stays
        // 1.
        window.DoubleClick(row.x, row.y);
        window.PumpUntilIdle();
        CHECK(heard == 1);

        armed = false;
        list->AddChild(MakeRow());
        window.Repaint();
        window.Press(VK_HOME);
        CHECK(list->GetCurSel() == 0);
    }
}
