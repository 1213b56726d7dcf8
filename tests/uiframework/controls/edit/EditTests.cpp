// The edit: attributes, what it paints while idle (tip, password), its native window's
// opening, placement, typing, closing, and its end when the control goes first.

#include <doctest/doctest.h>

#include <windows.h>

#include "ControlFactory.h"
#include "EditUI.h"
#include "EditWnd.h"
#include "FontInfo.h"
#include "NativeHostFixture.h"

using namespace SkinUI;
using SkinTest::Text;
using SkinTest::WindowString;

typedef SkinTest::NativeHostFixture<CEditUI> EditFixture;

namespace {

// Pixels of text drawn in a strong red, smoothed edges included.
int CountReddish(const SkinTest::Pixels& pixels)
{
    // Counts pixels whose red exceeds green by more than 0x40. The tip colour C0,10,20 gives 0xB0
    // and counts, while black or grey text gives 0 and does not.
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const DWORD rgb = pixels.Rgb(x, y);
            if (static_cast<int>((rgb >> 16) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF) > 0x40)
                ++count;
        }
    }
    return count;
}

int CountNonWhite(const SkinTest::Pixels& pixels)
{
    int count = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x)
            count += pixels.Rgb(x, y) != 0xFFFFFF ? 1 : 0;
    }
    return count;
}

}  // namespace

// The interface lookup answers to both "Edit" and "edit". The control flags are 3 while enabled
// and drop to 0 once disabled.
TEST_CASE("the factory makes the edit and it answers to its names")
{
    CControlUI* made = CControlFactory::Instance().CreateByName(L"CEditUI");
    REQUIRE(made != NULL);
    CHECK(std::wstring(made->GetClass()) == L"EditUI");
    CHECK(made->GetInterface(L"Edit") == made);
    CHECK(made->GetInterface(L"edit") == made);
    CHECK(made->GetControlFlags() == 3u);
    made->SetEnabled(false);
    CHECK(made->GetControlFlags() == 0u);
    delete made;
}

TEST_CASE("edit attributes")
{
    struct Case
    {
        const wchar_t* attributes;
        wchar_t passwordChar;
        int maxChar;
        bool readOnly;
        bool password;
        DWORD extraStyles;
    };
    // Defaults are '*' and 255. readonly accepts "TRUE" but not "yes". An empty passwordchar keeps
    // '*'. A repeated numberonly takes its last value, so true then false clears ES_NUMBER.
    const Case cases[] = {
        {L"", L'*', 255, false, false, 0},
        {L"passwordchar=\"#\"", L'#', 255, false, false, 0},
        // An empty character would show the password in clear.
        {L"passwordchar=\"\"", L'*', 255, false, false, 0},
        {L"password=\"true\" passwordchar=\"\"", L'*', 255, false, true, 0},
        {L"maxchar=\"12\"", L'*', 12, false, false, 0},
        {L"readonly=\"TRUE\"", L'*', 255, true, false, 0},
        {L"readonly=\"yes\"", L'*', 255, false, false, 0},
        {L"numberonly=\"true\"", L'*', 255, false, false, ES_NUMBER},
        {L"numberonly=\"true\" numberonly=\"false\"", L'*', 255, false, false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.attributes));
        CEditUI edit;
        edit.ApplyAttributeList(c.attributes);
        CHECK(edit.GetPasswordChar() == c.passwordChar);
        CHECK(edit.GetMaxChar() == c.maxChar);
        CHECK(edit.IsReadOnly() == c.readOnly);
        CHECK(edit.IsPassword() == c.password);
        CHECK(edit.GetExtraStyles() == c.extraStyles);
    }

    // Values with fewer numbers are read up to their end and no further.
    struct PaddingCase
    {
        const wchar_t* value;
        LONG left;
        LONG top;
    };
    // "8" sets only left, "8,9" sets left and top, and an empty value leaves both 0. "1,2,3,4" is
    // checked only on its first two numbers.
    const PaddingCase paddings[] = {{L"8", 8, 0}, {L"8,9", 8, 9}, {L"", 0, 0}, {L"1,2,3,4", 1, 2}};
    for (const PaddingCase& p : paddings) {
        CAPTURE(std::wstring(p.value));
        CEditUI padded;
        padded.SetAttribute(L"textpadding", p.value);
        CHECK(padded.GetTextPadding().left == p.left);
        CHECK(padded.GetTextPadding().top == p.top);
    }

    // A fresh edit's defaults: padding left 4 and top 3, white native and control backgrounds, and
    // a grey tip colour.
    CEditUI edit;
    CHECK(edit.GetTipValueColor() == 0xFFBAC0C5);
    CHECK(edit.GetNativeEditBkColor() == 0xFFFFFFFF);
    CHECK(edit.GetBkColor() == 0xFFFFFFFF);
    CHECK(edit.GetTextPadding().left == 4);
    CHECK(edit.GetTextPadding().top == 3);
    // nativebkcolor without a leading '#' is still read as 0xFF405060, as the check below shows.
    edit.ApplyAttributeList(L"tipvalue=\"Search\" tipvaluecolor=\"#FF102030\" nativebkcolor=\"FF405060\" "
                            L"nativetextcolor=\"#FF708090\" normalimage=\"n.png\" hotimage=\"h.png\" "
                            L"focusedimage=\"f.png\" disabledimage=\"d.png\" textcolor=\"#FF010203\"");
    CHECK(std::wstring(edit.GetTipValue()) == L"Search");
    CHECK(edit.GetTipValueColor() == 0xFF102030);
    CHECK(edit.GetNativeEditBkColor() == 0xFF405060);
    CHECK(edit.GetNativeEditTextColor() == 0xFF708090);
    CHECK(std::wstring(edit.GetNormalImage()) == L"n.png");
    CHECK(std::wstring(edit.GetHotImage()) == L"h.png");
    CHECK(std::wstring(edit.GetFocusedImage()) == L"f.png");
    CHECK(std::wstring(edit.GetDisabledImage()) == L"d.png");
    // Not the edit's: the label's.
    CHECK(edit.GetTextColor() == 0xFF010203);
}

TEST_CASE("an idle edit shows its tip in the tip colour, and password characters for its text")
{
    struct Case
    {
        const wchar_t* attributes;
        const wchar_t* text;
        bool tipShown;
    };
    const Case cases[] = {
        {L"tipvalue=\"Type here\" tipvaluecolor=\"#FFC01020\"", L"", true},
        // The text equal to the tip is shown as the tip.
        {L"tipvalue=\"Type here\" tipvaluecolor=\"#FFC01020\"", L"Type here", true},
        {L"tipvalue=\"Type here\" tipvaluecolor=\"#FFC01020\"", L"Typed", false},
        // An empty password field shows the tip, not password characters.
        {L"password=\"true\" tipvalue=\"Password\" tipvaluecolor=\"#FFC01020\"", L"", true},
        {L"password=\"true\" tipvalue=\"Password\" tipvaluecolor=\"#FFC01020\"", L"secret", false},
    };
    for (const Case& c : cases) {
        // Each row renders an idle edit with no native window. Reddish pixels appear only when the
        // tip is drawn in its red tip colour, and some non-white pixels are always expected.
        CAPTURE(std::wstring(c.attributes) + L" / " + c.text);
        EditFixture fixture(c.attributes);
        fixture.control->SetText(c.text);
        const SkinTest::Pixels pixels = fixture.window.RenderControl(fixture.control);
        CHECK((CountReddish(pixels) > 0) == c.tipShown);
        CHECK(CountNonWhite(pixels) > 0);
    }

    // Password text paints exactly as the same number of password characters.
    EditFixture secret(L"password=\"true\" passwordchar=\"#\" textcolor=\"#FF000000\"");
    secret.control->SetText(L"abcd");
    EditFixture shown(L"textcolor=\"#FF000000\"");
    shown.control->SetText(L"####");
    const SkinTest::Pixels a = secret.window.RenderControl(secret.control);
    const SkinTest::Pixels b = shown.window.RenderControl(shown.control);
    CHECK(CountNonWhite(a) > 0);
    // Pixel data compared byte for byte: "abcd" under '#' must render exactly like the literal
    // text "####".
    CHECK(a.data == b.data);
    // An empty password character attribute still hides the text.
    EditFixture blank(L"password=\"true\" passwordchar=\"\" textcolor=\"#FF000000\"");
    blank.control->SetText(L"abcd");
    EditFixture stars(L"textcolor=\"#FF000000\"");
    stars.control->SetText(L"****");
    CHECK(blank.window.RenderControl(blank.control).data == stars.window.RenderControl(stars.control).data);
}

TEST_CASE("focus opens the native edit over the text area with the text selected")
{
    // The fixture is 40 pixels high. With padding 4 left and right and 3 top and bottom, the text
    // area is 34 high, as the placement checks below assume.
    EditFixture fixture(L"maxchar=\"20\" password=\"true\" numberonly=\"true\"", 40);
    fixture.control->SetText(L"12345");
    CHECK(fixture.control->GetNativeWindow() == NULL);
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    CHECK(IsWindowVisible(native));
    CHECK(GetFocus() == native);
    CHECK(GetParent(native) == fixture.window.Handle());
    CHECK(WindowString(native) == L"12345");
    DWORD start = 99, end = 99;
    // The whole text is selected on opening, so "12345" gives start 0 and end 5. The values are
    // preset to 99 so an unanswered EM_GETSEL would fail.
    SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == 0);
    CHECK(end == 5);
    CHECK(SendMessageW(native, EM_GETLIMITTEXT, 0, 0) == 20);
    CHECK(SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0) == L'*');
    const LONG style = GetWindowLongW(native, GWL_STYLE);
    CHECK((style & ES_NUMBER) != 0);
    CHECK((style & ES_PASSWORD) != 0);
    CHECK((style & WS_CHILD) != 0);
    // Opening is no change of the text.
    CHECK(fixture.recorder.Count(L"textchanged") == 0);

    // The line of the font is lower than the 34-pixel text area: one line, centred.
    const int line = fixture.window.Manager().GetFontInfoById(-1)->metrics.tmHeight;
    const CUIRect item = fixture.control->GetPos();
    const RECT placed = fixture.ClientRectOf(native);
    const int areaTop = item.top + 3;
    const int areaHeight = item.GetHeight() - 6;
    CHECK(placed.left == item.left + 4);
    CHECK(placed.right == item.right - 4);
    CHECK(placed.bottom - placed.top == line);
    // The native edit is one line tall and centred in the area. For example, a 16-pixel line would
    // give a top of item.top + 3 + (34 - 16) / 2 = item.top + 12.
    CHECK(placed.top == areaTop + (areaHeight - line) / 2);
}

TEST_CASE("the native rectangle is empty under a hidden parent or outside a scrolled parent")
{
    EditFixture fixture;
    // CalcEditRect is static and reads the control's layout, so it can be checked without opening
    // a native window.
    CHECK(CEditWnd::CalcEditRect(fixture.control).GetWidth() > 0);
    fixture.box->SetVisible(false);
    CHECK(CEditWnd::CalcEditRect(fixture.control).GetWidth() == 0);
    CHECK(CEditWnd::CalcEditRect(fixture.control).GetHeight() == 0);
    fixture.box->SetVisible(true);
    fixture.window.Repaint();

    // Placed below the bottom of its parent, as by a scroll.
    fixture.control->ApplyAttributeList(L"float=\"true\" pos=\"0,120,200,150\"");
    fixture.window.Repaint();
    REQUIRE(fixture.control->GetPos().top >= fixture.box->GetPos().bottom);
    const CUIRect rect = CEditWnd::CalcEditRect(fixture.control);
    CHECK(rect.GetWidth() == 0);
    CHECK(rect.GetHeight() == 0);
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    const RECT placed = fixture.ClientRectOf(native);
    CHECK(placed.right - placed.left == 0);
    CHECK(placed.bottom - placed.top == 0);
}

TEST_CASE("an empty edit opens with an empty selection")
{
    EditFixture fixture;
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    DWORD start = 99, end = 99;
    SendMessageW(native, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == 0);
    CHECK(end == 0);
}

TEST_CASE("typing in the native edit changes the control's text and reports it")
{
    EditFixture fixture;
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // Each character is posted and pumped on its own, so three characters give three textchanged
    // notifications, the last one a CJK character.
    for (const wchar_t ch : std::wstring(L"hi\u4F60")) {
        PostMessageW(native, WM_CHAR, ch, 1);
        fixture.window.PumpUntilIdle();
    }
    CHECK(Text(fixture.control) == L"hi\u4F60");
    CHECK(fixture.recorder.Count(L"textchanged") == 3);
    CHECK(fixture.recorder.Count(L"return") == 0);

    SendMessageW(native, WM_KEYDOWN, VK_RETURN, 1);
    CHECK(fixture.recorder.Count(L"return") == 1);
    // Tab does not reach the edit as a character.
    SendMessageW(native, WM_KEYDOWN, VK_TAB, 1);
    CHECK(Text(fixture.control) == L"hi\u4F60");

    // A text set from outside reaches the open window.
    fixture.control->SetText(L"new");
    CHECK(WindowString(native) == L"new");
    CHECK(Text(fixture.control) == L"new");
}

TEST_CASE("number-only and the length limit hold in the native edit")
{
    EditFixture fixture(L"numberonly=\"true\" maxchar=\"3\"");
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // '1' is taken, 'a' is refused by ES_NUMBER, and '2' and '3' are taken. The limit of 3 then
    // refuses '4' and '5', leaving "123".
    for (const wchar_t ch : std::wstring(L"1a2345")) {
        PostMessageW(native, WM_CHAR, ch, 1);
        fixture.window.PumpUntilIdle();
    }
    CHECK(Text(fixture.control) == L"123");
}

TEST_CASE("the native edit closes when the focus goes elsewhere and opens again on focus")
{
    EditFixture fixture;
    fixture.control->SetText(L"kept");
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    fixture.FocusOther();
    CHECK_FALSE(IsWindow(native));
    CHECK(fixture.control->GetNativeWindow() == NULL);
    CHECK(Text(fixture.control) == L"kept");

    const HWND again = fixture.Open();
    REQUIRE(again != NULL);
    CHECK(WindowString(again) == L"kept");
    // A click while the window is open selects all of it.
    SendMessageW(again, EM_SETSEL, 1, 1);
    const CUIRect item = fixture.control->GetPos();
    fixture.window.LeftDown(item.left + 2, item.top + 2);
    fixture.window.LeftUp(item.left + 2, item.top + 2);
    DWORD start = 99, end = 99;
    SendMessageW(again, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    CHECK(start == 0);
    CHECK(end == 4);
}

TEST_CASE("hiding the edit or its parent closes the native edit")
{
    SUBCASE("the parent hidden")
    {
        EditFixture fixture;
        const HWND native = fixture.Open();
        REQUIRE(native != NULL);
        // Hiding the parent must close the native edit, and the manager must also have no focused
        // control afterwards.
        fixture.box->SetVisible(false);
        fixture.window.PumpUntilIdle();
        CHECK_FALSE(IsWindow(native));
        CHECK(fixture.control->GetNativeWindow() == NULL);
        CHECK(fixture.window.Manager().GetFocus() == NULL);
    }
    SUBCASE("the edit hidden")
    {
        EditFixture fixture;
        const HWND native = fixture.Open();
        REQUIRE(native != NULL);
        fixture.control->SetVisible(false);
        fixture.window.PumpUntilIdle();
        CHECK_FALSE(IsWindow(native));
        CHECK(fixture.control->GetNativeWindow() == NULL);
    }
}

TEST_CASE("an edit destroyed while its native window is open takes the window with it")
{
    EditFixture fixture;
    fixture.control->SetText(L"abc");
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    fixture.box->RemoveChild(fixture.control);
    // Cleared so the fixture does not touch the control after RemoveChild, which the test treats
    // as ending it.
    fixture.control = NULL;
    // Messages still queued for the window find nothing to call back.
    fixture.window.PumpUntilIdle();
    CHECK_FALSE(IsWindow(native));
    fixture.window.Repaint();
    // The repaint after removal must not raise a textchanged notification for the vanished
    // control.
    CHECK(fixture.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("an edit deleted at once while its native window is open and focused")
{
    EditFixture fixture;
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    fixture.DeleteControlAtOnce();
    CHECK_FALSE(IsWindow(native));
    // The focus the window gave back reached no control: nothing opened a new one.
    CHECK_FALSE(fixture.HasNativeChild());
    fixture.window.PumpUntilIdle();
    CHECK(fixture.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("a disabled edit opens no native window")
{
    EditFixture fixture;
    fixture.control->SetEnabled(false);
    // Focus is requested and the queue pumped, yet a disabled edit must still have no native
    // window.
    fixture.control->SetFocus();
    fixture.window.PumpUntilIdle();
    CHECK(fixture.control->GetNativeWindow() == NULL);
}

TEST_CASE("password and read-only reach the open native edit")
{
    EditFixture fixture;
    fixture.control->SetText(L"abc");
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    // Each setter is applied while the window is open, and its effect is read back from the live
    // HWND's style, password character or text limit.
    fixture.control->SetPassword(true);
    CHECK((GetWindowLongW(native, GWL_STYLE) & ES_PASSWORD) != 0);
    CHECK(SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0) == L'*');
    fixture.control->SetPasswordChar(L'#');
    CHECK(SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0) == L'#');
    fixture.control->SetReadOnly(true);
    CHECK((GetWindowLongW(native, GWL_STYLE) & ES_READONLY) != 0);
    fixture.control->SetMaxChar(7);
    CHECK(SendMessageW(native, EM_GETLIMITTEXT, 0, 0) == 7);
}

TEST_CASE("the native edit takes its colours from the control when a background is set")
{
    EditFixture fixture(L"nativebkcolor=\"#FF204060\" nativetextcolor=\"#FF0000FF\"");
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    SkinTest::DibCanvas canvas(4, 4);
    // Sent to the host as the native edit's colour request. The returned brush carries the
    // 20,40,60 background, and the DC gets the blue text colour.
    const LRESULT brush = SendMessageW(fixture.window.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc),
                                       reinterpret_cast<LPARAM>(native));
    REQUIRE(brush != 0);
    LOGBRUSH info = {};
    GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(info), &info);
    CHECK(info.lbColor == RGB(0x20, 0x40, 0x60));
    CHECK(GetTextColor(canvas.dc) == RGB(0, 0, 0xFF));

    EditFixture plain;
    const HWND plainNative = plain.Open();
    REQUIRE(plainNative != NULL);
    // No colour of its own: the system's (the window's own procedure answers).
    CHECK(SendMessageW(plainNative, 0x2000 + WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(canvas.dc),
                       reinterpret_cast<LPARAM>(plainNative)) == 0);
}

TEST_CASE("over a layered window the native edit is an owned pop-up printed into the window with its caret")
{
    // The fixture is 30 pixels high and built as a layered window, so the native edit becomes an
    // owned pop-up positioned in screen coordinates.
    EditFixture fixture(L"nativebkcolor=\"#FF00FF00\"", 30, true);
    const HWND native = fixture.Open();
    REQUIRE(native != NULL);
    const LONG style = GetWindowLongW(native, GWL_STYLE);
    CHECK((style & WS_POPUP) != 0);
    CHECK((style & WS_CHILD) == 0);
    CHECK(GetWindow(native, GW_OWNER) == fixture.window.Handle());
    RECT window = {};
    GetWindowRect(fixture.window.Handle(), &window);
    RECT placed = {};
    GetWindowRect(native, &placed);
    const CUIRect area = CEditWnd::CalcEditRect(fixture.control);
    // The pop-up's screen position is the window's origin plus the edit area. The top uses the
    // window's top minus 1, as checked here.
    CHECK(placed.left == window.left + area.left);
    CHECK(placed.top == window.top - 1 + area.top);

    // The window's picture holds the printed edit, on its own background.
    fixture.window.Repaint();
    const SkinTest::Pixels picture = fixture.window.Capture();
    const RECT inside = {area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    // Printed into the layered window's picture, the edit's green background must show inside the
    // area, 2 pixels in from each edge.
    CHECK(picture.CountRgb(inside, 0x00FF00) > 0);

    // The blink timer switches the printed caret on and off.
    auto printedBlack = [&]() {
        // Prints the edit's client area into an off-screen DIB and counts black pixels. With no
        // text on the green background, only a caret can be black.
        SkinTest::DibCanvas canvas(area.GetWidth(), area.GetHeight());
        SendMessageW(native, WM_PRINT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
        const SkinTest::Pixels pixels = canvas.Read();
        RECT all = {0, 0, pixels.width, pixels.height};
        return pixels.CountRgb(all, 0x000000);
    };
    const int first = printedBlack();
    SendMessageW(native, WM_TIMER, CEditWnd::kBlinkTimerId, 0);
    const int second = printedBlack();
    CHECK(first != second);
    // One print shows no caret and the other shows it. The nonzero count must be at least the
    // area's height in black pixels.
    CHECK((first == 0 || second == 0));
    CHECK(first + second >= area.GetHeight());

    fixture.FocusOther();
    CHECK_FALSE(IsWindow(native));
}
