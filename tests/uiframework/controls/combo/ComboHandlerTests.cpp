// Applications answering the combo's "itemselect" by changing it: the keys and the wheel,
// with the drop-down closed or open, must leave a consistent combo whatever the handler did.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "ComboUI.h"
#include "ComboWnd.h"
#include "ListLabelElementUI.h"
#include "SelectionMove.h"
#include "TestWindow.h"
#include "VerticalLayoutUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// Returns a new label item named "item <number>" with a fixed height of 20; the caller adds it to
// a combo. Five characters plus the digits of an int fit the 16-character buffer.
CListLabelElementUI* MakeComboItem(int number)
{
    CListLabelElementUI* item = new CListLabelElementUI;
    wchar_t text[16];
    wsprintfW(text, L"item %d", number);
    item->SetText(text);
    item->SetFixedHeight(20);
    return item;
}

// Where the user's input lands: the owner frame holds the focus whether or not the
// drop-down is open; the drop-down's own window takes keys and the wheel posted to it.
enum class Route {
    // The combo has the focus and no drop-down is open.
    Closed,
    // The program selected with the focus: the item holds it and hands keys to the combo.
    ClosedItemFocused,
    // The drop-down is open, and input is posted to the owner frame, which keeps the focus.
    OpenOwner,
    // The drop-down is open, and input is posted to the drop-down's own window handle.
    OpenDropDown,
};

// Every route, in the order the tests loop over them.
const Route kAllRoutes[] = {Route::Closed, Route::ClosedItemFocused, Route::OpenOwner, Route::OpenDropDown};

// A label for CAPTURE. The final return is reached only by a value that matches no enumerator.
const char* RouteName(Route route)
{
    switch (route) {
    case Route::Closed:
        return "closed";
    case Route::ClosedItemFocused:
        return "closed, the item focused";
    case Route::OpenOwner:
        return "open, input to the focused frame";
    case Route::OpenDropDown:
        return "open, input to the drop-down";
    }
    return "";
}

// A focused combo of `count` items at the top of a window, with `selected` current.
struct FocusedCombo
{
    // Order matters: the tree is attached before the focus is set, and the selection is pumped
    // before any test handler exists, so its notifications reach no listener. Only the two open
    // routes then call Activate.
    FocusedCombo(int count, int selected, Route route)
    {
        combo = new CComboUI;
        combo->SetFixedHeight(24);
        for (int i = 0; i < count; ++i)
            combo->AddChild(MakeComboItem(i));
        CVerticalLayoutUI* root = new CVerticalLayoutUI;
        root->AddChild(combo);
        window.Attach(root);
        combo->SetFocus();
        // The second argument is true only for ClosedItemFocused, the route where the selected
        // item holds the focus.
        combo->SelectItem(selected, route == Route::ClosedItemFocused);
        window.PumpUntilIdle();
        if (route == Route::OpenOwner || route == Route::OpenDropDown)
            combo->Activate();
    }

    // The window must hold the system focus, the manager's focus must rest on the combo (or, for
    // ClosedItemFocused, on the current item), and an open route must have its drop-down window.
    bool Focused(Route route)
    {
        CControlUI* focused = route == Route::ClosedItemFocused ? combo->GetChildAt(combo->GetCurSel()) : combo;
        return GetFocus() == window.Handle() && window.Manager().GetFocus() == focused &&
               (route == Route::Closed || route == Route::ClosedItemFocused || combo->GetDropWindowHandle() != NULL);
    }

    // The message a user's key or wheel turn causes, posted where it lands, then pumped.
    void Do(Move move, Route route)
    {
        // Input goes to the frame unless the route is OpenDropDown and the drop-down still exists;
        // once a handler has closed the list, later input falls back to the frame.
        HWND target = window.Handle();
        if (route == Route::OpenDropDown && combo->GetDropWindowHandle() != NULL)
            target = combo->GetDropWindowHandle();
        const RECT rc = combo->GetPos();
        POINT at = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        // WM_MOUSEWHEEL carries screen coordinates, so the combo's centre is converted from client
        // space.
        ClientToScreen(window.Handle(), &at);
        switch (move) {
        case Move::Down:
        case Move::Up:
        case Move::Home:
        case Move::End: {
            const UINT key = move == Move::Down   ? VK_DOWN
                             : move == Move::Up   ? VK_UP
                             : move == Move::Home ? VK_HOME
                                                  : VK_END;
            // The lParam values mark a first press with a repeat count of 1, and a release whose
            // previous state was down.
            PostMessageW(target, WM_KEYDOWN, key, 1);
            PostMessageW(target, WM_KEYUP, key, 0xC0000001);
            break;
        }
        case Move::WheelDown:
        case Move::WheelUp: {
            // A negative delta turns the wheel toward the user, which the tests call wheel down.
            const short delta = move == Move::WheelDown ? -WHEEL_DELTA : WHEEL_DELTA;
            PostMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(at.x, at.y));
            break;
        }
        }
        window.PumpUntilIdle();
    }

    // Counts items that report themselves selected, so tests can require exactly one after the
    // handlers have run.
    int SelectedCount()
    {
        int selected = 0;
        for (int i = 0; i < combo->GetChildCount(); ++i) {
            IListItemUI* item = static_cast<IListItemUI*>(combo->GetChildAt(i)->GetInterface(L"ListItem"));
            if (item != nullptr && item->IsSelected())
                ++selected;
        }
        return selected;
    }

    TestWindow window;
    CComboUI* combo = nullptr;
};

}  // namespace

// For each route, move and deletion mode, the first "itemselect" empties the combo. Afterwards the
// combo must show no selection and no text, ignore further input, and select new items again.
TEST_CASE("an itemselect handler that empties the combo leaves nothing selected, and the next input is harmless")
{
    for (Route route : kAllRoutes) {
        for (Move move : kAllMoves) {
            for (bool deferred : {true, false}) {
                CAPTURE(std::string(RouteName(route)));
                CAPTURE(std::string(MoveName(move)));
                CAPTURE(deferred);
                FocusedCombo fixture(5, 2, route);
                // Both deletion modes run, because removed items may still be in use while the
                // move that removed them unwinds.
                fixture.combo->SetChildDeletionDeferred(deferred);
                REQUIRE(fixture.Focused(route));
                int heard = 0;
                // Disarmed before items are added again, so the second "itemselect" leaves them in
                // place.
                bool armed = true;
                NotifyHandler handler(fixture.window.Manager(), fixture.combo, L"itemselect", [&](int) {
                    ++heard;
                    if (armed)
                        fixture.combo->RemoveAllChildren();
                });

                fixture.Do(move, route);
                CHECK(heard == 1);
                CHECK(fixture.combo->GetChildCount() == 0);
                CHECK(fixture.combo->GetCurSel() == -1);
                CHECK(fixture.combo->GetText().IsEmpty());
                // Painting the empty combo runs the paint path right after the removal.
                fixture.window.Repaint();

                // The empty combo goes on taking keys and the wheel.
                for (Move next : kAllMoves)
                    fixture.Do(next, route);
                // With no items, no move can select anything, so no second "itemselect" is heard.
                CHECK(fixture.combo->GetCurSel() == -1);
                CHECK(heard == 1);

                // New items are selectable as ever.
                armed = false;
                fixture.combo->AddChild(MakeComboItem(7));
                fixture.combo->AddChild(MakeComboItem(8));
                fixture.combo->SetFocus();
                // Posted to the frame whatever the route was, since the combo was given the focus
                // again just above.
                fixture.Do(Move::Home, Route::Closed);
                CHECK(fixture.combo->GetCurSel() == 0);
                CHECK(fixture.SelectedCount() == 1);
                CHECK(heard == 2);
                fixture.window.Repaint();
            }
        }
    }
}

// The handler redirects only when told about the landing index, so the nested SelectItem(to)
// raises one more "itemselect" that passes through. In "back to where it was", to is the starting
// item 1 and landing is 2.
TEST_CASE("a combo's itemselect handler that selects another item has the last word, announced once")
{
    struct Case
    {
        const char* name;
        Move move;
        int from;
        int landing;  // where the move selects
        int to;       // the item the application redirects to
    };
    const Case cases[] = {
        {"Down", Move::Down, 1, 2, 4},
        {"Up", Move::Up, 3, 2, 0},
        {"Home", Move::Home, 3, 0, 4},
        {"End", Move::End, 1, 4, 0},
        {"wheel down", Move::WheelDown, 1, 2, 4},
        {"wheel up", Move::WheelUp, 3, 2, 0},
        {"back to where it was", Move::Down, 1, 2, 1},
    };
    for (Route route : kAllRoutes) {
        for (const Case& c : cases) {
            CAPTURE(std::string(RouteName(route)));
            CAPTURE(std::string(c.name));
            const int landing = c.landing;
            const int to = c.to;
            FocusedCombo fixture(5, c.from, route);
            REQUIRE(fixture.Focused(route));
            // Created after the fixture, so the setup selection is not among the recorded
            // messages.
            NotifyRecorder recorder(fixture.window.Manager());
            NotifyHandler handler(fixture.window.Manager(), fixture.combo, L"itemselect", [&](int index) {
                if (index == landing)
                    fixture.combo->SelectItem(to);
            });

            fixture.Do(c.move, route);
            CHECK(fixture.combo->GetCurSel() == to);
            CHECK(fixture.SelectedCount() == 1);
            IListItemUI* chosen = static_cast<IListItemUI*>(fixture.combo->GetChildAt(to)->GetInterface(L"ListItem"));
            CHECK(chosen->IsSelected());
            CHECK(fixture.combo->GetText() == fixture.combo->GetChildAt(to)->GetText());
            int toLanding = 0;
            int toChosen = 0;
            int last = -1;
            // The counts show that the landing index and the target were each announced once, and
            // that the target was announced last.
            for (const NotifyMessage& message : recorder.messages) {
                if (message.type != L"itemselect")
                    continue;
                if (static_cast<int>(message.wParam) == landing)
                    ++toLanding;
                if (static_cast<int>(message.wParam) == to)
                    ++toChosen;
                last = static_cast<int>(message.wParam);
            }
            CHECK(toLanding == 1);
            CHECK(toChosen == 1);
            CHECK(last == to);
            // The open drop-down still lists the items in the combo's order.
            if (fixture.combo->GetDropWindow() != nullptr)
                CHECK(fixture.combo->GetDropWindow()->GetLayout()->GetChildIndex(fixture.combo->GetChildAt(to)) == to);
        }
    }
}

// SelectItem returns whether item 2 is still current after every listener has answered. A redirect
// to 4 raises a second "itemselect", so heard is 2; emptying raises none.
TEST_CASE("the program's SelectItem tells whether its item is current once the listeners have run")
{
    struct Case
    {
        const char* name;
        int redirect;  // -2 leaves the selection alone, -1 empties the combo
        bool deferred;
        bool result;
        int after;
    };
    const Case cases[] = {
        {"a listener that only listens", -2, false, true, 2},
        {"a listener that empties the combo, deleted at once", -1, false, false, -1},
        {"a listener that empties the combo, deletion deferred", -1, true, false, -1},
        {"a listener that selects another item", 4, false, false, 4},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        FocusedCombo fixture(5, 1, Route::Closed);
        fixture.combo->SetChildDeletionDeferred(c.deferred);
        int heard = 0;
        NotifyHandler handler(fixture.window.Manager(), fixture.combo, L"itemselect", [&](int index) {
            ++heard;
            // The handler acts only for item 2, so the redirect's own notification for item 4 is
            // counted and ignored.
            if (index != 2)
                return;
            if (c.redirect == -1)
                fixture.combo->RemoveAllChildren();
            else if (c.redirect >= 0)
                fixture.combo->SelectItem(c.redirect);
        });
        CHECK(fixture.combo->SelectItem(2) == c.result);
        CHECK(fixture.combo->GetCurSel() == c.after);
        CHECK(heard == (c.redirect >= 0 ? 2 : 1));
        fixture.window.Repaint();
    }
}

// The listener closes the drop-down with a synchronous WM_CLOSE in the middle of its "itemselect".
// The drop-down must still end fully: the window is gone, one item is selected, and every item is
// managed again by the frame's manager.
TEST_CASE("a listener that closes the drop-down as it answers itemselect ends it cleanly")
{
    struct Case
    {
        const char* name;
        int before;  // selected, with the listener quiet, after the drop-down opened; -1 none
        int after;
        std::function<void(FocusedCombo&, HWND)> act;
    };
    const Case cases[] = {
        {"Down in the drop-down", -1, 2, [](FocusedCombo& f, HWND) { f.Do(Move::Down, Route::OpenDropDown); }},
        {"Down in the focused frame", -1, 2, [](FocusedCombo& f, HWND) { f.Do(Move::Down, Route::OpenOwner); }},
        {"the wheel in the drop-down", -1, 2,
         [](FocusedCombo& f, HWND) { f.Do(Move::WheelDown, Route::OpenDropDown); }},
        {"the wheel over the combo", -1, 2, [](FocusedCombo& f, HWND) { f.Do(Move::WheelDown, Route::OpenOwner); }},
        {"Escape back to the opening item", 3, 1,
         [](FocusedCombo& f, HWND drop) {
             // Item 3 was selected after opening, so Escape returns to item 1, the item current
             // when the list opened.
             PostMessageW(drop, WM_KEYDOWN, VK_ESCAPE, 1);
             f.window.PumpUntilIdle();
         }},
        {"a click on an item", -1, 2,
         [](FocusedCombo& f, HWND drop) {
             // Item 2's position is read only after the drop-down has painted; it is in the
             // drop-down's client space, as WM_MOUSEMOVE and the clicks need.
             UpdateWindow(drop);
             const RECT rc = f.combo->GetChildAt(2)->GetPos();
             const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
             PostMessageW(drop, WM_MOUSEMOVE, 0, at);
             PostMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, at);
             PostMessageW(drop, WM_LBUTTONUP, 0, at);
             f.window.PumpUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        FocusedCombo fixture(5, 1, Route::OpenDropDown);
        REQUIRE(fixture.Focused(Route::OpenDropDown));
        HWND drop = fixture.combo->GetDropWindowHandle();
        // Kept quiet while the selection before the action runs, so that selection does not close
        // the list.
        bool armed = false;
        NotifyHandler handler(fixture.window.Manager(), fixture.combo, L"itemselect", [&](int) {
            // An application closing the list at once, as it takes the pick.
            if (armed && IsWindow(drop))
                SendMessageW(drop, WM_CLOSE, 0, 0);
        });
        if (c.before >= 0)
            fixture.combo->SelectItem(c.before);
        armed = true;
        c.act(fixture, drop);
        CHECK_FALSE(IsWindow(drop));
        CHECK(fixture.combo->GetDropWindow() == nullptr);
        CHECK(fixture.combo->GetCurSel() == c.after);
        CHECK(fixture.SelectedCount() == 1);
        // The items were shown in the drop-down; each one must point to the frame's manager again
        // once it closes.
        for (int i = 0; i < fixture.combo->GetChildCount(); ++i)
            CHECK(fixture.combo->GetChildAt(i)->GetManager() == &fixture.window.Manager());
        fixture.window.Repaint();
    }
}

// The program gave the current item the focus, then the user opened the list, hovered item 2 and
// pressed Down. As the focus comes back to the combo, the "setfocus" listener closes the drop-down
// itself. Escape must restore item 1, Return must keep item 2, and the combo must end with the
// focus.
TEST_CASE("a setfocus listener that closes the drop-down as the focus comes back ends it cleanly on Escape and Return")
{
    struct Case
    {
        const char* name;
        UINT key;
        bool toDropDown;  // posted to the drop-down's window rather than to the focused frame
    };
    const Case cases[] = {
        {"Escape in the drop-down", VK_ESCAPE, true},
        {"Return in the drop-down", VK_RETURN, true},
        {"Escape in the focused frame", VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // The program gave an item the focus; the user opened the list and moved over it.
        FocusedCombo fixture(5, 1, Route::ClosedItemFocused);
        REQUIRE(fixture.Focused(Route::ClosedItemFocused));
        fixture.combo->Activate();
        HWND drop = fixture.combo->GetDropWindowHandle();
        REQUIRE(drop != NULL);
        UpdateWindow(drop);
        const RECT rc = fixture.combo->GetChildAt(2)->GetPos();
        PostMessageW(drop, WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        fixture.Do(Move::Down, Route::OpenDropDown);
        REQUIRE(IsWindow(drop));
        int heard = 0;
        NotifyHandler handler(fixture.window.Manager(), fixture.combo, L"setfocus", [&](int) {
            ++heard;
            if (IsWindow(drop))
                SendMessageW(drop, WM_CLOSE, 0, 0);
        });

        // The key goes either to the drop-down window or to the frame, as the case chooses.
        PostMessageW(c.toDropDown ? drop : fixture.window.Handle(), WM_KEYDOWN, c.key, 1);
        PostMessageW(c.toDropDown ? drop : fixture.window.Handle(), WM_KEYUP, c.key, 0xC0000001);
        fixture.window.PumpUntilIdle();
        CHECK(heard == 1);
        CHECK_FALSE(IsWindow(drop));
        CHECK(fixture.combo->GetDropWindow() == nullptr);
        CHECK(fixture.combo->GetCurSel() == (c.key == VK_ESCAPE ? 1 : 2));
        CHECK(fixture.window.Manager().GetFocus() == fixture.combo);
        for (int i = 0; i < fixture.combo->GetChildCount(); ++i)
            CHECK(fixture.combo->GetChildAt(i)->GetManager() == &fixture.window.Manager());
        fixture.window.Repaint();
        // The combo goes on taking keys.
        fixture.Do(Move::Home, Route::Closed);
        CHECK(fixture.combo->GetCurSel() == 0);
    }
}

// The root deletes removed children at once, so the combo is destroyed inside its own
// notification. The window must drop every reference to it (focus, click target, drop-down) and
// still take input.
TEST_CASE("a handler that removes the combo itself, deleted at once, as it selects or opens leaves a working window")
{
    struct Case
    {
        const char* name;
        const wchar_t* heard;  // the notification the application answers by removing the combo
        Route route;
        std::function<void(FocusedCombo&)> act;
    };
    // Sends one key press and release to the chosen window, then pumps until every posted message
    // has been handled.
    auto post = [](FocusedCombo& f, HWND target, UINT key) {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        f.window.PumpUntilIdle();
    };
    const Case cases[] = {
        {"Down, closed", L"itemselect", Route::Closed, [](FocusedCombo& f) { f.Do(Move::Down, Route::Closed); }},
        {"the wheel, closed", L"itemselect", Route::Closed,
         [](FocusedCombo& f) { f.Do(Move::WheelDown, Route::Closed); }},
        {"Down in the drop-down", L"itemselect", Route::OpenDropDown,
         [](FocusedCombo& f) { f.Do(Move::Down, Route::OpenDropDown); }},
        {"Down in the focused frame, open", L"itemselect", Route::OpenOwner,
         [](FocusedCombo& f) { f.Do(Move::Down, Route::OpenOwner); }},
        {"Escape back to the opening item", L"itemselect", Route::OpenDropDown,
         [post](FocusedCombo& f) { post(f, f.combo->GetDropWindowHandle(), VK_ESCAPE); }},
        {"the program's SelectItem", L"itemselect", Route::Closed,
         [](FocusedCombo& f) { CHECK_FALSE(f.combo->SelectItem(3)); }},
        {"F4 before the drop-down opens", L"predropdown", Route::Closed,
         [post](FocusedCombo& f) { post(f, f.window.Handle(), VK_F4); }},
        {"a click before the drop-down opens", L"predropdown", Route::Closed,
         [](FocusedCombo& f) {
             const RECT rc = f.combo->GetPos();
             f.window.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
         }},
        {"a click once the drop-down opened", L"dropdown", Route::Closed,
         [](FocusedCombo& f) {
             const RECT rc = f.combo->GetPos();
             f.window.Click((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        FocusedCombo fixture(5, 1, c.route);
        REQUIRE(fixture.Focused(c.route));
        CContainerUI* root = static_cast<CContainerUI*>(fixture.combo->GetParent());
        // Removed children are deleted at once, so the combo is freed inside the handler, before
        // the action returns.
        root->SetChildDeletionDeferred(false);
        // The Escape case needs a move first, with the application quiet.
        if (c.route == Route::OpenDropDown)
            fixture.combo->SelectItem(3);
        // The drop-down handle and the combo pointer are saved first. After the action, the checks
        // use only the root, the saved handle and the manager, never fixture.combo.
        HWND drop = fixture.combo->GetDropWindowHandle();
        CComboUI* combo = fixture.combo;
        int heard = 0;
        NotifyHandler handler(fixture.window.Manager(), combo, c.heard, [&](int) {
            // Only the first notification removes the combo; later ones would still be counted,
            // and heard must stay 1.
            if (heard++ == 0)
                root->RemoveChild(combo);
        });

        c.act(fixture);
        fixture.window.PumpUntilIdle();
        CHECK(heard == 1);
        CHECK(root->GetChildCount() == 0);
        if (drop != NULL)
            CHECK_FALSE(IsWindow(drop));
        // Neither the focus nor the click target may still name the deleted combo.
        CHECK(fixture.window.Manager().GetFocus() == NULL);
        CHECK(fixture.window.Manager().GetClick() == NULL);
        fixture.window.Repaint();
        // The window goes on taking input where the combo was.
        fixture.window.Press(VK_DOWN);
        fixture.window.Click(20, 10);
        CHECK(heard == 1);
    }
}
