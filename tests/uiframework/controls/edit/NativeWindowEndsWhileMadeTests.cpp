// A native window that ends while it is being made (a hook destroys it inside CreateWindowEx:
// at WM_CREATE, or as the system shows a visible one): its object, which deletes itself at
// the window's final message, is neither read nor written after, nor deleted twice; the
// control stays a label and opens its window on the next focus.
#include <doctest/doctest.h>

#include <string>

#include <winsock2.h>
#include <windows.h>

#include "DateTimeUI.h"
#include "EditUI.h"
#include "HotKeyUI.h"
#include "IPAddressUI.h"
#include "NativeHostFixture.h"
#include "WindowEndsWhileMade.h"

using namespace SkinUI;
using namespace SkinTest;

namespace {

template <class Control>
void CheckEndsWhileMade(const wchar_t* className, UINT message, bool layered)
{
    NativeHostFixture<Control> f(L"", 30, layered);
    {
        EndWindowsWhileMade ends(className, message);
        REQUIRE(ends.Hooked());
        f.control->SetFocus();
        CHECK(ends.Ended() == 1);
    }
    CHECK(HeapsValid());
    CHECK(f.control->GetNativeWindow() == NULL);
    f.window.PumpUntilIdle();
    f.FocusOther();
    CHECK(f.Open() != NULL);
    f.FocusOther();
    CHECK(HeapsValid());
}

}  // namespace

TEST_CASE("a native host whose window ends while it is made leaves its control a label")
{
    SUBCASE("an edit, at WM_CREATE") { CheckEndsWhileMade<CEditUI>(L"EditWnd", WM_CREATE, false); }
    SUBCASE("an edit over a layered window, shown as made")
    {
        CheckEndsWhileMade<CEditUI>(L"EditWnd", WM_SHOWWINDOW, true);
    }
    SUBCASE("a date") { CheckEndsWhileMade<CDateTimeUI>(L"DateTimeWnd", WM_CREATE, false); }
    SUBCASE("an IP address") { CheckEndsWhileMade<CIPAddressUI>(L"IPAddressWnd", WM_CREATE, false); }
    SUBCASE("a hot key") { CheckEndsWhileMade<CHotKeyUI>(L"HotKeyClass", WM_CREATE, false); }
}
