// The IP address field over the system control: the local address it starts with, the
// editor's fields, its hiding and showing again, Delete and Escape, its end with the field.

#include <doctest/doctest.h>

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "../edit/NativeHostFixture.h"
#include "ControlFactory.h"
#include "IPAddressUI.h"

using namespace SkinUI;
using SkinTest::Text;

// Same host fixture, around the field that uses the system IP address control as its editor.
typedef SkinTest::NativeHostFixture<CIPAddressUI> AddressFixture;

namespace {

std::wstring Dotted(DWORD ip)
{
    wchar_t text[32];
    // Formats the packed address high byte first: 0xC0A80114 gives 192.168.1.20.
    wsprintfW(text, L"%d.%d.%d.%d", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
    return text;
}

DWORD EditorAddress(HWND editor)
{
    DWORD address = 0;
    // IPM_GETADDRESS writes into the DWORD that lParam points to. It starts at 0, so a failed send
    // reads as 0.
    SendMessageW(editor, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    return address;
}

}  // namespace

TEST_CASE("a new IP address field shows this computer's address and leaves Winsock as it found it")
{
    CControlUI* made = CControlFactory::Instance().CreateByName(L"CIPAddressUI");
    REQUIRE(made != NULL);
    CHECK(std::wstring(made->GetClass()) == L"IPAddressUI");
    CHECK(made->GetInterface(L"IPAddress") == made);
    // A new field's text must equal LocalHostAddress formatted in dotted form.
    CHECK(Text(made) == Dotted(CIPAddressUI::LocalHostAddress()));
    delete made;

    // Every start-up was paired with a clean-up: nothing is left to clean up.
    CHECK(WSACleanup() == SOCKET_ERROR);
    CHECK(WSAGetLastError() == WSANOTINITIALISED);

    CIPAddressUI field;
    field.SetIP(0xC0A80114);
    CHECK(Text(&field) == L"192.168.1.20");
    field.SetIP(0);
    CHECK(Text(&field) == L"0.0.0.0");
}

TEST_CASE("the editor opens over the field with its address; leaving it stores the address and hides it")
{
    AddressFixture fixture;
    fixture.control->SetIP(0x0A000001);
    const HWND editor = fixture.Open();
    REQUIRE(editor != NULL);
    CHECK(IsWindowVisible(editor));
    CHECK(EditorAddress(editor) == 0x0A000001);
    // The editor's rectangle in host client coordinates must start at the field's top-left corner.
    const RECT placed = fixture.ClientRectOf(editor);
    CHECK(placed.left == fixture.control->GetPos().left);
    CHECK(placed.top == fixture.control->GetPos().top);

    // The focus moving to another of its fields keeps it open.
    HWND field = GetWindow(editor, GW_CHILD);
    REQUIRE(field != NULL);
    // GW_HWNDNEXT steps from the first of the editor's child fields to its next sibling.
    field = GetWindow(field, GW_HWNDNEXT);
    REQUIRE(field != NULL);
    ::SetFocus(field);
    fixture.window.PumpUntilIdle();
    CHECK(IsWindowVisible(editor));

    // MAKEIPADDRESS packs 172 into the top byte, matching the field's own layout.
    SendMessageW(editor, IPM_SETADDRESS, 0, MAKEIPADDRESS(172, 16, 0, 9));
    // Losing the focus copies the editor's address into the field.
    fixture.FocusOther();
    CHECK(Text(fixture.control) == L"172.16.0.9");
    CHECK(fixture.control->GetIP() == MAKEIPADDRESS(172, 16, 0, 9));
    // Kept, hidden, for the next edit...
    CHECK(IsWindow(editor));
    CHECK_FALSE(IsWindowVisible(editor));
    // ...and shown again when the field gets the focus back.
    fixture.control->SetFocus();
    fixture.window.PumpUntilIdle();
    REQUIRE(fixture.window.Manager().GetFocus() == fixture.control);
    CHECK(fixture.control->GetNativeWindow() == editor);
    CHECK(IsWindowVisible(editor));
    CHECK(EditorAddress(editor) == MAKEIPADDRESS(172, 16, 0, 9));
}

TEST_CASE("Delete, Backspace or Escape in the focused field: emptied and closed, or closed keeping the text")
{
    struct Case
    {
        UINT key;
        const wchar_t* text;
        int mode;
    };
    const Case cases[] = {
        {VK_DELETE, L"", CIPAddressUI::kEmptyText},
        {VK_BACK, L"", CIPAddressUI::kEmptyText},
        {VK_ESCAPE, L"1.2.3.4", CIPAddressUI::kCancelled},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key);
        AddressFixture fixture;
        fixture.control->SetIP(0x01020304);
        const HWND editor = fixture.Open();
        REQUIRE(editor != NULL);
        // Putting a different address in the editor shows that Escape drops the edit instead of
        // storing it.
        SendMessageW(editor, IPM_SETADDRESS, 0, MAKEIPADDRESS(9, 9, 9, 9));
        // Keys go where the keyboard focus is: one of the editor's four fields.
        const HWND field = GetFocus();
        REQUIRE(field != NULL);
        REQUIRE(IsChild(editor, field));
        // PressInFocus delivers the key to whichever window holds the keyboard focus.
        fixture.window.PressInFocus(c.key);
        CHECK_FALSE(IsWindow(editor));
        CHECK(fixture.control->GetNativeWindow() == NULL);
        CHECK(Text(fixture.control) == c.text);
        CHECK(fixture.control->GetUpdateMode() == c.mode);
    }
}

TEST_CASE("other keys in a field edit the address and keep the editor open")
{
    AddressFixture fixture;
    fixture.control->SetIP(0x01020304);
    const HWND editor = fixture.Open();
    REQUIRE(editor != NULL);
    REQUIRE(IsChild(editor, GetFocus()));
    fixture.window.PressInFocus(VK_RIGHT);
    fixture.window.PressInFocus(VK_HOME);
    CHECK(IsWindowVisible(editor));
    CHECK(fixture.control->GetNativeWindow() == editor);
    CHECK(Text(fixture.control) == L"1.2.3.4");
}

TEST_CASE("an emptied field opens the editor on this computer's address")
{
    AddressFixture fixture;
    fixture.control->SetIP(0x01020304);
    // Emptying the text is what makes the editor start from LocalHostAddress rather than the
    // earlier address.
    fixture.control->SetText(L"");
    const HWND editor = fixture.Open();
    REQUIRE(editor != NULL);
    CHECK(EditorAddress(editor) == CIPAddressUI::LocalHostAddress());
}

TEST_CASE("an IP address field removed while its editor is shown or kept hidden destroys the editor")
{
    for (const bool hidden : {false, true}) {
        CAPTURE(hidden);
        AddressFixture fixture;
        const HWND editor = fixture.Open();
        REQUIRE(editor != NULL);
        if (hidden) {
            // Moving the focus hides the editor without destroying it, so the second pass deletes
            // a field whose editor is hidden.
            fixture.FocusOther();
            REQUIRE_FALSE(IsWindowVisible(editor));
        }
        fixture.DeleteControlAtOnce();
        CHECK_FALSE(IsWindow(editor));
        CHECK_FALSE(fixture.HasNativeChild());
        fixture.window.PumpUntilIdle();
    }
}

TEST_CASE("the open editor follows its field when the field moves")
{
    AddressFixture fixture;
    // The fixture moves the field and checks that the native window moves with it.
    fixture.CheckNativeWindowFollowsMove();
}
