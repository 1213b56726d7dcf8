// Where the focus goes when a control with its native window open over it, and the focus
// in that window, is hidden or deleted: to the control a killfocus listener chose, or back
// to the test window, whose keys then move it on.
#include <doctest/doctest.h>

#include <string>

#include <winsock2.h>
#include <windows.h>

#include "../edit/NativeHostFixture.h"
#include "DateTimeUI.h"
#include "EditUI.h"
#include "HotKeyUI.h"
#include "IPAddressUI.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

// The control, or the box it is in, is hidden; the listener of the control's "killfocus"
// moves the focus to the other control.
template <class Control>
void HideWithListenerChoosingOther(bool hideBox)
{
    NativeHostFixture<Control> fixture;
    REQUIRE(fixture.Open() != NULL);
    int calls = 0;
    NotifyHandler handler(fixture.window.Manager(), fixture.control, L"killfocus", [&](int) {
        ++calls;
        fixture.other->SetFocus();
    });
    if (hideBox)
        fixture.box->SetVisible(false);
    else
        fixture.control->SetVisible(false);
    CHECK(calls == 1);
    CHECK(fixture.window.Manager().GetFocus() == fixture.other);
    fixture.window.PumpUntilIdle();
    CHECK(fixture.window.Manager().GetFocus() == fixture.other);
    CHECK(fixture.control->GetNativeWindow() == NULL);
}

// The control is deleted at once; Tab, pressed where the keyboard focus is, then reaches
// the other control.
template <class Control>
void DeleteThenTab()
{
    NativeHostFixture<Control> fixture;
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    REQUIRE((GetFocus() == native || IsChild(native, GetFocus())));
    fixture.DeleteControlAtOnce();
    fixture.window.PumpUntilIdle();
    CHECK(GetFocus() == fixture.window.Handle());
    fixture.window.PressInFocus(VK_TAB);
    CHECK(fixture.window.Manager().GetFocus() == fixture.other);
}

}  // namespace

TEST_CASE("a focused edit hidden, whose killfocus listener focuses another control, leaves the focus there")
{
    struct Kind
    {
        const char* name;
        void (*check)(bool hideBox);
    };
    const Kind kinds[] = {
        {"edit", &HideWithListenerChoosingOther<CEditUI>},
        {"hot key", &HideWithListenerChoosingOther<CHotKeyUI>},
    };
    for (const Kind& kind : kinds) {
        for (bool hideBox : {false, true}) {
            CAPTURE(std::string(kind.name));
            CAPTURE(hideBox);
            kind.check(hideBox);
        }
    }
}

TEST_CASE("a control deleted while its native window has the keyboard focus gives it back to the window")
{
    struct Kind
    {
        const char* name;
        void (*check)();
    };
    const Kind kinds[] = {
        {"edit", &DeleteThenTab<CEditUI>},
        {"hot key", &DeleteThenTab<CHotKeyUI>},
        {"date and time", &DeleteThenTab<CDateTimeUI>},
        {"IP address", &DeleteThenTab<CIPAddressUI>},
    };
    for (const Kind& kind : kinds) {
        CAPTURE(std::string(kind.name));
        kind.check();
    }
}
