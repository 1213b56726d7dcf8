// The hot key field: combination texts and key names, "无" for no key, the native hot key
// control's life over the field, and attribute names that compare with case.

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include "../edit/NativeHostFixture.h"
#include "ControlFactory.h"
#include "HotKeyUI.h"

using namespace SkinUI;
using SkinTest::Text;

// The fixture hosts one CHotKeyUI in a test window. The tests below use its control, window,
// recorder and other members and its Open, FocusOther, ReportCommand and DeleteControlAtOnce
// helpers.
typedef SkinTest::NativeHostFixture<CHotKeyUI> HotKeyFixture;

namespace {

// Copies the framework's key name into a std::wstring so the checks compare text by value. The
// static_cast picks the wide-character conversion of whatever GetKeyName returns.
std::wstring Name(UINT virtualKey)
{
    return std::wstring(static_cast<const wchar_t*>(CHotKeyUI::GetKeyName(virtualKey)));
}

// Wraps HotKeyText the same way, so expected combination texts compare as std::wstring.
std::wstring Combination(WORD virtualKey, WORD modifiers)
{
    return std::wstring(static_cast<const wchar_t*>(CHotKeyUI::HotKeyText(virtualKey, modifiers)));
}

// The layout's name of a scan code without the extended bit.
std::wstring PlainScanName(UINT virtualKey)
{
    // The buffer is zero-initialised, so a failed GetKeyNameTextW still leaves a valid empty
    // string.
    wchar_t name[260] = {};
    // MapVirtualKeyW gives the scan code, and the shift puts it in bits 16 to 23, where
    // GetKeyNameTextW reads it. Bit 24, the extended-key bit, stays clear, so the layout names the
    // non-extended key with that scan code.
    GetKeyNameTextW(static_cast<LONG>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) << 16), name, 260);
    return name;
}

}  // namespace

TEST_CASE("the factory makes the hot key field and its interface name compares with case")
{
    // CreateByName takes the class name with its C prefix, while GetClass reports it without the
    // prefix.
    CControlUI* made = CControlFactory::Instance().CreateByName(L"CHotKeyUI");
    REQUIRE(made != NULL);
    CHECK(std::wstring(made->GetClass()) == L"HotKeyUI");
    // Only the exact spelling "HotKey" returns the control; the lowercase spelling on the next
    // line must not.
    CHECK(made->GetInterface(L"HotKey") == made);
    CHECK(made->GetInterface(L"hotkey") != made);
    // The raw flag value is pinned here, so any change to the field's control flags fails this
    // check.
    CHECK(made->GetControlFlags() == 3u);
    // The test owns the object CreateByName returned and deletes it itself.
    delete made;
}

TEST_CASE("combination texts name Ctrl, Shift and Alt in that order, then the key")
{
    // Ctrl's name is only required to be non-empty, so the expected texts below are built from
    // whatever it returns rather than from a fixed spelling.
    const std::wstring ctrl = Name(VK_CONTROL);
    const std::wstring shift = Name(VK_SHIFT);
    const std::wstring alt = Name(VK_MENU);
    CHECK_FALSE(ctrl.empty());
    CHECK(shift == L"Shift");
    CHECK(alt == L"Alt");
    CHECK(Name('A') == L"A");

    struct Case
    {
        WORD key;
        WORD modifiers;
        std::wstring text;
    };
    // Key 0 with no modifiers gives the empty text. Modifiers always come out as Ctrl, Shift, Alt,
    // whatever order the flags are OR-ed in, and parts are joined with " + ". For example, SHIFT |
    // CONTROL | ALT with 'A' still gives "Ctrl + Shift + Alt + A" with the layout's Ctrl name.
    const Case cases[] = {
        {0, 0, L""},
        {'A', 0, L"A"},
        {'A', HOTKEYF_CONTROL | HOTKEYF_SHIFT, ctrl + L" + Shift + A"},
        {'A', HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT, ctrl + L" + Shift + Alt + A"},
        {'S', HOTKEYF_ALT, L"Alt + S"},
        {VK_F5, HOTKEYF_CONTROL, ctrl + L" + F5"},
        {VK_HOME, HOTKEYF_SHIFT, L"Shift + Home"},
    };
    for (const Case& c : cases) {
        // CAPTURE prints the key and modifiers only when a case fails, which identifies the
        // failing row.
        CAPTURE(c.key);
        CAPTURE(c.modifiers);
        CHECK(Combination(c.key, c.modifiers) == c.text);
    }
}

TEST_CASE("navigation and editing keys get the names of their own block, not the keypad's")
{
    // Ten navigation and editing keys. For each, the field's name must be non-empty and must
    // differ from the name the layout gives the same scan code without the extended bit.
    const UINT keys[] = {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_INSERT, VK_DELETE};
    for (const UINT key : keys) {
        CAPTURE(key);
        const std::wstring name = Name(key);
        CHECK_FALSE(name.empty());
        CHECK(name != PlainScanName(key));
    }
    // Two exact names are spot-checked, beyond the difference checked in the loop.
    CHECK(Name(VK_HOME) == L"Home");
    CHECK(Name(VK_DELETE) == L"Delete");
}

TEST_CASE("hot key attribute names compare with case")
{
    struct Case
    {
        const wchar_t* name;
        bool taken;
    };
    // Only the all-lowercase attribute name is taken. Mixed-case and upper-case names are ignored,
    // so the normal image stays empty.
    const Case cases[] = {
        {L"normalimage", true},
        {L"NormalImage", false},
        {L"NORMALIMAGE", false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.name));
        // A fresh field per case, so an image accepted in one case cannot make a later case pass.
        CHotKeyUI field;
        field.SetAttribute(c.name, L"key.png");
        CHECK(!field.GetNormalImage().IsEmpty() == c.taken);
    }
    CHotKeyUI field;
    // Both spellings of nativebkcolor are given. Only the lowercase one's value, 0xFF102030, may
    // be read; the mixed-case one is ignored.
    field.ApplyAttributeList(L"hotimage=\"h.png\" focusedimage=\"f.png\" disabledimage=\"d.png\" "
                             L"nativebkcolor=\"#FF102030\" NativeBkColor=\"#FF405060\"");
    CHECK(std::wstring(field.GetHotImage()) == L"h.png");
    CHECK(std::wstring(field.GetFocusedImage()) == L"f.png");
    CHECK(std::wstring(field.GetDisabledImage()) == L"d.png");
    // "#FF102030" reads as the eight hex digits after the hash, alpha first.
    CHECK(field.GetNativeBkColor() == 0xFF102030);
}

TEST_CASE("the native hot key control records the keys and the field shows them")
{
    HotKeyFixture fixture;
    // SetHotKey works before any native window exists; the field's text follows at once.
    fixture.control->SetHotKey('B', HOTKEYF_ALT);
    CHECK(Text(fixture.control) == L"Alt + B");
    // Open returns the native hot key window, and the next check requires that it holds the
    // keyboard focus.
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    CHECK(GetFocus() == native);
    // HKM_GETHOTKEY packs the key into the low byte and the modifiers into the high byte. With 'B'
    // = 0x42 and HOTKEYF_ALT = 0x04, MAKEWORD gives 0x0442.
    CHECK(SendMessageW(native, HKM_GETHOTKEY, 0, 0) == MAKEWORD('B', HOTKEYF_ALT));

    // Ctrl and Shift go in before A, as if held down. An lParam of 1 is a repeat count of one.
    SendMessageW(native, WM_KEYDOWN, VK_CONTROL, 1);
    SendMessageW(native, WM_KEYDOWN, VK_SHIFT, 1);
    SendMessageW(native, WM_KEYDOWN, 'A', 1);
    // Pumping lets the notifications that follow the key presses reach the field before the checks
    // read it.
    fixture.window.PumpUntilIdle();
    CHECK(fixture.control->GetVirtualKey() == 'A');
    CHECK(fixture.control->GetModifiers() == (HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    CHECK(Text(fixture.control) == Name(VK_CONTROL) + L" + Shift + A");
    // Only "at least one" text change is required, since each key may report its own.
    CHECK(fixture.recorder.Count(L"textchanged") > 0);

    // Return must be reported exactly once. No pump is needed because SendMessageW runs the
    // handler before it returns.
    SendMessageW(native, WM_KEYDOWN, VK_RETURN, 1);
    CHECK(fixture.recorder.Count(L"return") == 1);
}

TEST_CASE("a cleared combination shows none and drops the modifiers")
{
    HotKeyFixture fixture;
    fixture.control->SetHotKey('A', HOTKEYF_CONTROL);
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // The native control is left with key 0 but the Ctrl flag, as a cleared combination that still
    // carries a modifier.
    SendMessageW(native, HKM_SETHOTKEY, MAKEWORD(0, HOTKEYF_CONTROL), 0);
    // EN_CHANGE is delivered as the native control's command, so the field reads the value back
    // from it.
    fixture.ReportCommand(native, EN_CHANGE);
    // With no key, the field shows "无" and resets both the key and the modifiers to 0, even though
    // Ctrl was still set.
    CHECK(Text(fixture.control) == L"\u65E0");
    CHECK(fixture.control->GetVirtualKey() == 0);
    CHECK(fixture.control->GetModifiers() == 0);
    // Exactly one text change for the single reported EN_CHANGE.
    CHECK(fixture.recorder.Count(L"textchanged") == 1);
}

TEST_CASE("the native hot key control ends on focus loss and the field stays usable")
{
    HotKeyFixture fixture;
    fixture.control->SetHotKey('Q', HOTKEYF_CONTROL);
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // The control closes itself from inside its own focus-loss handling.
    fixture.FocusOther();
    CHECK_FALSE(IsWindow(native));
    CHECK(fixture.control->GetNativeWindow() == NULL);
    // The stored Ctrl + Q survives the native control's end.
    CHECK(Text(fixture.control) == Name(VK_CONTROL) + L" + Q");

    // Again, with the keyboard focus taken straight from the native window: it is gone
    // at once, and the field, still focused in the window, stands ready for the next key.
    const HWND again = fixture.Open();
    REQUIRE(again != NULL);
    ::SetFocus(fixture.window.Handle());
    // The native window must be destroyed by the time SetFocus returns, not later from the queue.
    CHECK_FALSE(IsWindow(again));
    fixture.window.PumpUntilIdle();
    fixture.window.Repaint();
    // Focus goes away and comes back through the framework, so the field is focused again with no
    // native window open.
    fixture.FocusOther();
    CHECK(fixture.control->GetNativeWindow() == NULL);
    fixture.control->SetFocus();
    fixture.window.PumpUntilIdle();

    // A click on the focused field opens it once more.
    const CUIRect item = fixture.control->GetPos();
    // A click five pixels inside the field's top-left corner must open a new native control.
    fixture.window.Click(item.left + 5, item.top + 5);
    const HWND third = fixture.control->GetNativeWindow();
    REQUIRE(third != NULL);
    // The reopened control starts with the stored Ctrl + Q: 'Q' in the low byte and
    // HOTKEYF_CONTROL in the high byte.
    CHECK(SendMessageW(third, HKM_GETHOTKEY, 0, 0) == MAKEWORD('Q', HOTKEYF_CONTROL));
}

TEST_CASE("a hot key field destroyed while its native control is open takes it along")
{
    HotKeyFixture fixture;
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // The field is deleted while its native control is open. Its window must go with it, leaving
    // no native child on the host.
    fixture.DeleteControlAtOnce();
    CHECK_FALSE(IsWindow(native));
    CHECK_FALSE(fixture.HasNativeChild());
    // Draining the queue after the deletion runs any message that was queued for the native window
    // before it was destroyed.
    fixture.window.PumpUntilIdle();
}

TEST_CASE("the idle hot key field paints its text")
{
    // Black text on the white background makes any painted text show up as non-white pixels.
    HotKeyFixture fixture(L"textcolor=\"#FF000000\"");
    const SkinTest::Pixels empty = fixture.window.RenderControl(fixture.control);
    fixture.control->SetHotKey('A', HOTKEYF_CONTROL);
    const SkinTest::Pixels shown = fixture.window.RenderControl(fixture.control);
    RECT all = {0, 0, shown.width, shown.height};
    // An idle field with no key paints nothing but white, so "无" is not drawn here.
    CHECK(empty.CountRgb(all, 0xFFFFFF) == empty.width * empty.height);
    // Once Ctrl + A is set, at least one pixel must differ from white.
    CHECK(shown.CountRgb(all, 0xFFFFFF) < shown.width * shown.height);
}

TEST_CASE("clicking into the field and leaving it without a new key keeps the key, at 100, 150 and 200 %")
{
    struct Case
    {
        const char* name;
        UINT key;        // pressed and let go in the native control; 0: none
        WORD kept;       // the key the field holds afterwards
        WORD modifiers;  // and its modifiers
    };
    const Case cases[] = {
        {"click in, click out", 0, 'S', HOTKEYF_ALT},
        {"Alt alone, then out", VK_MENU, 'S', HOTKEYF_ALT},
        {"a new key, then out", 'Q', 'Q', 0},
    };
    // 96, 144 and 192 DPI are the 100, 150 and 200 % scales in the test name.
    for (int dpi : {96, 144, 192}) {
        for (const Case& c : cases) {
            CAPTURE(dpi);
            CAPTURE(std::string(c.name));
            HotKeyFixture fixture(L"textcolor=\"#FF000000\"", 30, false, dpi);
            CHotKeyUI* field = fixture.control;
            SkinTest::TestWindow& window = fixture.window;
            field->SetHotKey('S', HOTKEYF_ALT);
            const std::wstring alt = L"Alt + S";
            REQUIRE(Text(field) == alt);

            const CUIRect at = field->GetPos();
            // A click at the centre of the field opens the native control, and the checks after it
            // require that control to hold the focus.
            window.Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
            window.PumpUntilIdle();
            const HWND native = field->GetNativeWindow();
            REQUIRE(native != NULL);
            REQUIRE(GetFocus() == native);
            CHECK(Text(field) == alt);
            if (c.key != 0) {
                // The scan code goes into bits 16 to 23 of the key message's lParam.
                const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(c.key, MAPVK_VK_TO_VSC)) << 16;
                // Alt is sent as WM_SYSKEYDOWN with bit 29, the context bit, set; other keys go as
                // plain WM_KEYDOWN. Both carry a repeat count of 1.
                PostMessageW(native, c.key == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, c.key,
                             scan | 1 | (c.key == VK_MENU ? 0x20000000 : 0));
                window.PumpUntilIdle();
                // 0xC0000001 sets bit 31 (being released), bit 30 (was down) and a repeat count of
                // 1.
                PostMessageW(native, WM_KEYUP, c.key, scan | 0xC0000001);
                window.PumpUntilIdle();
            }
            const CUIRect elsewhere = fixture.other->GetPos();
            // A click on the other control takes the focus away, which must end the native
            // control.
            window.Click((elsewhere.left + elsewhere.right) / 2, (elsewhere.top + elsewhere.bottom) / 2);
            window.PumpUntilIdle();
            CHECK_FALSE(IsWindow(native));
            // Alt alone leaves the stored Alt + S unchanged. A lone Q replaces it with Q and no
            // modifiers.
            CHECK(field->GetVirtualKey() == c.kept);
            CHECK(field->GetModifiers() == c.modifiers);
            CHECK(Text(field) == Combination(c.kept, c.modifiers));
            window.Repaint();
            const SkinTest::Pixels shown = window.RenderControl(field);
            // After a repaint, the idle field must still draw its kept text as at least one
            // non-white pixel.
            CHECK(shown.CountRgb(RECT{0, 0, shown.width, shown.height}, 0xFFFFFF) < shown.width * shown.height);
        }
    }
}
