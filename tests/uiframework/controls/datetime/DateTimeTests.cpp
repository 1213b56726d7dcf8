// The date field: today's date as text, the system picker laid over it on focus, the
// picked date written back, Escape, the dropped-down calendar, and the picker's end with
// the control.

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include "../edit/NativeHostFixture.h"
#include "ControlFactory.h"
#include "DateTimeUI.h"

using namespace SkinUI;
using SkinTest::Text;

typedef SkinTest::NativeHostFixture<CDateTimeUI> DateFixture;

namespace {

// Formats as zero-padded year-month-day, e.g. 2024, 3, 5 becomes "2024-03-05". The 32-character
// buffer holds this with room to spare.
std::wstring DateText(const SYSTEMTIME& time)
{
    wchar_t text[32];
    wsprintfW(text, L"%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
    return text;
}

// Only the date fields and the hour are set; the other fields stay zero from the brace
// initialiser.
SYSTEMTIME Day(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = 12;
    return time;
}

// The picker reports to its parent as the system control does.
void Report(DateFixture& fixture, HWND picker, UINT code)
{
    // Sends WM_NOTIFY to the host window with the picker's own HWND and control id, the same route
    // a real date-time control's notifications take.
    NMDATETIMECHANGE change = {};
    change.nmhdr.hwndFrom = picker;
    change.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(picker));
    change.nmhdr.code = code;
    SendMessageW(fixture.window.Handle(), WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

}  // namespace

TEST_CASE("a new date field shows today's date with a four-digit year")
{
    SYSTEMTIME today;
    GetLocalTime(&today);
    CControlUI* made = CControlFactory::Instance().CreateByName(L"CDateTimeUI");
    REQUIRE(made != NULL);
    CHECK(std::wstring(made->GetClass()) == L"DateTimeUI");
    CHECK(made->GetInterface(L"DateTime") == made);
    CHECK(Text(made) == DateText(today));
    CHECK(Text(made).size() == 10);
    delete made;

    // SetTime on a control outside any window still updates its text, and the default update mode
    // writes the date.
    CDateTimeUI field;
    field.SetTime(Day(2024, 3, 5));
    CHECK(Text(&field) == L"2024-03-05");
    CHECK(field.GetUpdateMode() == CDateTimeUI::kWriteDate);
}

TEST_CASE("the picker opens with the field's date, writes changes back, and Escape restores the date")
{
    DateFixture fixture;
    fixture.control->SetTime(Day(2024, 3, 5));
    const HWND picker = fixture.Open();
    REQUIRE(picker != NULL);
    CHECK(GetFocus() == picker);
    CHECK(IsWindowVisible(picker));
    SYSTEMTIME shown = {};
    // DTM_GETSYSTEMTIME returning GDT_VALID shows the picker was given a valid date, not left
    // unset.
    CHECK(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) == GDT_VALID);
    CHECK(DateText(shown) == L"2024-03-05");
    // The picker lies over the field.
    const RECT placed = fixture.ClientRectOf(picker);
    const CUIRect item = fixture.control->GetPos();
    CHECK(placed.left == item.left);
    CHECK(placed.top == item.top);
    CHECK(placed.right == item.right);
    CHECK(placed.bottom == item.bottom);

    SYSTEMTIME picked = Day(2025, 12, 31);
    // Setting the picker's date alone changes nothing in the field. The DTN_DATETIMECHANGE report
    // is what copies it into the text.
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    Report(fixture, picker, DTN_DATETIMECHANGE);
    CHECK(Text(fixture.control) == L"2025-12-31");

    // Escape restores the date from before opening immediately, before any pumping. The picker
    // itself is only gone after the pump.
    SendMessageW(picker, WM_KEYDOWN, VK_ESCAPE, 1);
    CHECK(Text(fixture.control) == L"2024-03-05");
    fixture.window.PumpUntilIdle();
    CHECK_FALSE(IsWindow(picker));
    CHECK(fixture.control->GetNativeWindow() == NULL);
    CHECK(Text(fixture.control) == L"2024-03-05");
}

TEST_CASE("a change made with the keyboard in the picker reaches the field")
{
    DateFixture fixture;
    fixture.control->SetTime(Day(2024, 3, 5));
    const HWND picker = fixture.Open();
    REQUIRE(picker != NULL);
    // Up on a field of the date steps it.
    SendMessageW(picker, WM_KEYDOWN, VK_RIGHT, 1);
    SendMessageW(picker, WM_KEYDOWN, VK_UP, 1);
    fixture.window.PumpUntilIdle();
    SYSTEMTIME shown = {};
    SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
    CHECK(Text(fixture.control) == DateText(shown));
    CHECK(Text(fixture.control) != L"2024-03-05");
}

TEST_CASE("losing the focus closes the picker unless its calendar is down")
{
    DateFixture fixture;
    const HWND picker = fixture.Open();
    REQUIRE(picker != NULL);
    // With the calendar reported as dropped down, moving focus to the host window must leave the
    // picker open.
    Report(fixture, picker, DTN_DROPDOWN);
    ::SetFocus(fixture.window.Handle());
    fixture.window.PumpUntilIdle();
    CHECK(IsWindow(picker));

    // Choosing a day closes the calendar and the picker.
    SYSTEMTIME picked = Day(2023, 1, 2);
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    // DTN_CLOSEUP writes the picked date into the field at once. The picker is destroyed only once
    // the queue is pumped.
    Report(fixture, picker, DTN_CLOSEUP);
    CHECK(Text(fixture.control) == L"2023-01-02");
    fixture.window.PumpUntilIdle();
    CHECK_FALSE(IsWindow(picker));

    fixture.FocusOther();
    const HWND again = fixture.Open();
    REQUIRE(again != NULL);
    // Without a dropped-down calendar, focus moving elsewhere closes the picker with no pumping
    // needed.
    fixture.FocusOther();
    CHECK_FALSE(IsWindow(again));
    CHECK(fixture.control->GetNativeWindow() == NULL);
}

TEST_CASE("an emptied field opens on today's date")
{
    DateFixture fixture;
    fixture.control->SetTime(Day(2001, 2, 3));
    // With empty text there is no date to parse, so opening falls back to today's local date.
    fixture.control->SetText(L"");
    const HWND picker = fixture.Open();
    REQUIRE(picker != NULL);
    SYSTEMTIME today;
    GetLocalTime(&today);
    CHECK(DateText(fixture.control->GetTime()) == DateText(today));
}

TEST_CASE("a date field removed while its picker is open destroys the picker")
{
    DateFixture fixture;
    const HWND picker = fixture.Open();
    REQUIRE(picker != NULL);
    // Deleting the control synchronously must destroy the picker within the same call and leave no
    // native child under the host window.
    fixture.DeleteControlAtOnce();
    CHECK_FALSE(IsWindow(picker));
    CHECK_FALSE(fixture.HasNativeChild());
    fixture.window.PumpUntilIdle();
}

TEST_CASE("the open picker follows its field when the field moves")
{
    DateFixture fixture;
    fixture.CheckNativeWindowFollowsMove();
}
