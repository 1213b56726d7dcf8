// The framework-drawn IP address field: fields chosen by clicks, digits typed with
// carry-over and clamping, arrows and the wheel, keys with no field current, painting.

#include <doctest/doctest.h>

#include <windows.h>

#include "../edit/NativeHostFixture.h"
#include "ControlFactory.h"
#include "IPAddressExUI.h"

using namespace SkinUI;
using SkinTest::Text;

// Same host fixture, here around the framework-drawn address field.
typedef SkinTest::NativeHostFixture<CIPAddressExUI> AddressExFixture;

namespace {

void Type(AddressExFixture& fixture, const wchar_t* keys)
{
    // Each character goes in as a key-down. The digits '0' to '9' share their values with the
    // virtual-key codes for those keys.
    for (const wchar_t* key = keys; *key != L'\0'; ++key)
        fixture.window.KeyDown(*key);
}

// A click at a fraction of the field's width.
void ClickAt(AddressExFixture& fixture, double fraction)
{
    const CUIRect item = fixture.control->GetPos();
    // The fraction is applied to the width and truncated. For a width of 200, 0.3 gives x = left +
    // 60; y is always the vertical middle.
    const int x = item.left + static_cast<int>(item.GetWidth() * fraction);
    fixture.window.Click(x, item.top + item.GetHeight() / 2);
}

}  // namespace

TEST_CASE("the drawn IP address field is made by the factory and never opens a native window")
{
    CControlUI* made = CControlFactory::Instance().CreateByName(L"CIPAddressExUI");
    REQUIRE(made != NULL);
    CHECK(std::wstring(made->GetClass()) == L"IPAddressExUI");
    CHECK(made->GetInterface(L"IPAddress") == made);
    CHECK(Text(made) == L"0.0.0.0");
    CHECK(made->GetControlFlags() == 3u);
    delete made;

    AddressExFixture fixture;
    fixture.Open();
    // Even once opened, the field has no native window and reports itself read-only.
    CHECK(fixture.control->GetNativeWindow() == NULL);
    CHECK(fixture.control->IsReadOnly());
}

TEST_CASE("a click picks the field of its quarter")
{
    struct Case
    {
        double fraction;
        int field;
    };
    // Fields are numbered 1 to 4 by quarter of the width, and 0 means none. For example, 0.6 falls
    // in the third quarter (0.5 to 0.75) and 0.99 still in the fourth.
    const Case cases[] = {{0.05, 1}, {0.3, 2}, {0.6, 3}, {0.8, 4}, {0.99, 4}};
    for (const Case& c : cases) {
        CAPTURE(c.fraction);
        AddressExFixture fixture;
        ClickAt(fixture, c.fraction);
        CHECK(fixture.control->GetCurrentField() == c.field);
    }
}

TEST_CASE("typed digits fill a field, move on after three, and clamp to 255")
{
    struct Case
    {
        double fraction;
        const wchar_t* keys;
        const wchar_t* text;
        int current;
    };
    // "192" fills field 1 and moves on to field 2. In "192300", 300 is clamped to 255 before
    // moving on. "7" stays in field 1. In field 2, "256" clamps to 255 and moves on to field 3.
    const Case cases[] = {
        {0.05, L"192", L"192.0.0.0", 2},
        {0.05, L"192300", L"192.255.0.0", 3},
        {0.05, L"7", L"7.0.0.0", 1},
        {0.3, L"256", L"0.255.0.0", 3},
        // The last field stops at three digits: more never grow the number.
        {0.9, L"999999999999", L"0.0.0.255", 4},
        {0.9, L"12345", L"0.0.0.123", 4},
        {0.9, L"0", L"0.0.0.0", 4},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.keys));
        AddressExFixture fixture;
        ClickAt(fixture, c.fraction);
        Type(fixture, c.keys);
        CHECK(Text(fixture.control) == c.text);
        CHECK(fixture.control->GetCurrentField() == c.current);
    }
}

TEST_CASE("numpad digits, arrows, Delete and the wheel change the current number within 0 to 255")
{
    AddressExFixture fixture;
    ClickAt(fixture, 0.05);
    fixture.window.KeyDown(VK_NUMPAD2);
    fixture.window.KeyDown(VK_NUMPAD5);
    fixture.window.KeyDown(VK_NUMPAD5);
    // GetField counts from 0 while the current field counts from 1, so GetField(0) is the first
    // field.
    CHECK(fixture.control->GetField(0) == 255);
    CHECK(fixture.control->GetCurrentField() == 2);

    fixture.window.KeyDown(VK_LEFT);
    CHECK(fixture.control->GetCurrentField() == 1);
    // Up stops at 255 and Down at 0; Delete sets the current number to 0.
    fixture.window.KeyDown(VK_UP);
    CHECK(fixture.control->GetField(0) == 255);
    fixture.window.KeyDown(VK_DOWN);
    CHECK(fixture.control->GetField(0) == 254);
    fixture.window.KeyDown(VK_DELETE);
    CHECK(fixture.control->GetField(0) == 0);
    fixture.window.KeyDown(VK_DOWN);
    CHECK(fixture.control->GetField(0) == 0);

    const CUIRect item = fixture.control->GetPos();
    // One wheel notch up raises the number by one, from 0 to 1. Two notches down give 1, then 0,
    // then stay at 0.
    fixture.window.Wheel(item.left + 5, item.top + 5, WHEEL_DELTA);
    CHECK(fixture.control->GetField(0) == 1);
    fixture.window.Wheel(item.left + 5, item.top + 5, -WHEEL_DELTA);
    fixture.window.Wheel(item.left + 5, item.top + 5, -WHEEL_DELTA);
    CHECK(fixture.control->GetField(0) == 0);

    // Left stops at the first field, Right at the last; typed digits are kept on moving.
    fixture.window.KeyDown(VK_LEFT);
    CHECK(fixture.control->GetCurrentField() == 1);
    // The 4 typed into field 1 is kept when Right moves on, and the three further Rights stop at
    // field 4.
    fixture.window.KeyDown('4');
    fixture.window.KeyDown(VK_RIGHT);
    CHECK(fixture.control->GetField(0) == 4);
    fixture.window.KeyDown(VK_RIGHT);
    fixture.window.KeyDown(VK_RIGHT);
    fixture.window.KeyDown(VK_RIGHT);
    CHECK(fixture.control->GetCurrentField() == 4);
    CHECK(Text(fixture.control) == L"4.0.0.0");
}

TEST_CASE("keys with no field current change nothing")
{
    AddressExFixture fixture;
    fixture.control->SetIP(0x01020304);
    fixture.Open();
    // Opening without a click leaves no field current, so none of the following keys may change
    // the text.
    REQUIRE(fixture.control->GetCurrentField() == 0);
    const UINT keys[] = {'5', VK_NUMPAD7, VK_DELETE, VK_BACK, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    for (const UINT key : keys) {
        CAPTURE(key);
        fixture.window.KeyDown(key);
        CHECK(fixture.control->GetCurrentField() == 0);
        CHECK(Text(fixture.control) == L"1.2.3.4");
    }
    const CUIRect item = fixture.control->GetPos();
    // The wheel is ignored too while no field is current.
    fixture.window.Wheel(item.left + 5, item.top + 5, WHEEL_DELTA);
    CHECK(Text(fixture.control) == L"1.2.3.4");
}

TEST_CASE("losing the focus leaves no field current")
{
    AddressExFixture fixture;
    ClickAt(fixture, 0.6);
    REQUIRE(fixture.control->GetCurrentField() == 3);
    fixture.FocusOther();
    CHECK(fixture.control->GetCurrentField() == 0);
}

TEST_CASE("the current field paints white on blue; an empty address paints only its dots")
{
    // The highlight colour, compared as the RGB that CountRgb counts.
    const DWORD blue = 0x3399FF;
    AddressExFixture fixture(L"textcolor=\"#FF000000\"");
    RECT all = {0, 0, 0, 0};

    SkinTest::Pixels pixels = fixture.window.RenderControl(fixture.control);
    all.right = pixels.width;
    all.bottom = pixels.height;
    // The non-white pixels of an empty address are its dots, and there must be some.
    const int dotsOnly = pixels.width * pixels.height - pixels.CountRgb(all, 0xFFFFFF);
    CHECK(dotsOnly > 0);
    CHECK(pixels.CountRgb(all, blue) == 0);

    ClickAt(fixture, 0.3);
    Type(fixture, L"42");
    pixels = fixture.window.RenderControl(fixture.control);
    CHECK(pixels.CountRgb(all, blue) > 0);
    // The blue sits in the second quarter, after its first eighth.
    const int quarter = pixels.width / 4;
    RECT outside = {0, 0, quarter, pixels.height};
    CHECK(pixels.CountRgb(outside, blue) == 0);
    RECT second = {quarter, 0, 2 * quarter, pixels.height};
    CHECK(pixels.CountRgb(second, blue) > 0);

    // A disabled field shows no highlight even though a field was current.
    fixture.control->SetEnabled(false);
    pixels = fixture.window.RenderControl(fixture.control);
    CHECK(pixels.CountRgb(all, blue) == 0);
}
