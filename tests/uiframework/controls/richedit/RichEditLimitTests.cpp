// The length limit holds however text arrives: typed, pasted from the clipboard by keys or
// by the menu, set by the program, or given by the skin, and with the default limit too.

#include <doctest/doctest.h>

#include <windows.h>
#include <richedit.h>

#include <functional>
#include <string>

#include "ClipboardText.h"
#include "RichEditFixture.h"

using namespace SkinUI;
using SkinTest::CyclingLetters;
using SkinTest::PutTextOnClipboard;
using SkinTest::RichEditFixture;

namespace {

// Attributes of a single-line plain-text box that set no maxchar, so it keeps the edit's default
// limit.
const wchar_t kLauncherBox[] =
    L"multiline=\"false\" rich=\"false\" autohscroll=\"true\" wantreturn=\"false\" wanttab=\"false\"";
// 0x7FFF is 32767 characters, the limit the launcher box is required to report before any paste.
const int kDefaultLimit = 0x7FFF;

// Ctrl+V as the keyboard gives it to the focused window, translated by the message loop.
void PressCtrlV(RichEditFixture& f)
{
    // WithKeyHeld wraps the press, so Ctrl goes down before V and comes up after it, as a real
    // chord does.
    f.window.WithKeyHeld(VK_CONTROL, [&] { f.window.Press('V'); });
}

void PressShiftInsert(RichEditFixture& f)
{
    f.window.WithKeyHeld(VK_SHIFT, [&] { f.window.Press(VK_INSERT); });
}

void MenuPaste(RichEditFixture& f)
{
    // A high word of 0 in WM_COMMAND marks the command as coming from a menu rather than from an
    // accelerator or a child control.
    f.window.Send(WM_COMMAND, MAKEWPARAM(kRichEditPaste, 0), 0);
}

}  // namespace

// Each case builds a fresh fixture, so the clipboard, the text and the recorder's counts never
// carry over from one paste route to the next.
TEST_CASE("pasting more than the limit keeps the limit, by keys and by the menu")
{
    struct Case
    {
        std::string how;
        std::function<void(RichEditFixture&)> paste;
    };
    const Case cases[] = {
        {"Ctrl+V", PressCtrlV},
        {"Shift+Insert", PressShiftInsert},
        {"the menu's paste", MenuPaste},
    };
    for (const Case& c : cases) {
        CAPTURE(c.how);
        RichEditFixture f(L"multiline=\"false\" maxchar=\"10\"");
        // 16 characters against a limit of 10: six must be dropped, and the expected text shows
        // the paste keeps the clipboard's leading part.
        REQUIRE(PutTextOnClipboard(f.window.Handle(), CyclingLetters(16)));
        c.paste(f);
        CHECK(f.Text() == CyclingLetters(10));
        // One notification, not one per character, so the cut paste counts as a single change.
        CHECK(f.recorder.Count(L"textchanged") == 1);
        // The box is full: typing adds nothing.
        f.window.Char(L'z');
        CHECK(f.Text() == CyclingLetters(10));
    }
}

// Selecting 2..4 in the 8-character "abcdefgh" frees two places, leaving 10 - 6 = 4 of room, so
// only "1234" of "123456" goes in.
TEST_CASE("a paste fills what the limit leaves beside the text, replacing the selection")
{
    RichEditFixture f(L"multiline=\"false\" maxchar=\"10\"");
    f.edit->SetText(L"abcdefgh");
    f.edit->SetSel(2, 4);
    REQUIRE(PutTextOnClipboard(f.window.Handle(), L"123456"));
    PressCtrlV(f);
    CHECK(f.Text() == L"ab1234efgh");
    // A paste that fits is whole.
    f.edit->SetSel(0, -1);
    REQUIRE(PutTextOnClipboard(f.window.Handle(), L"fits"));
    PressCtrlV(f);
    CHECK(f.Text() == L"fits");
}

TEST_CASE("a cut never parts the two halves of a character outside the basic plane")
{
    // A limit of 4 against "abc" plus a two-unit surrogate pair (5 units): keeping 4 units would
    // split the pair, so the whole pair is dropped and 3 units remain.
    RichEditFixture f(L"multiline=\"false\" maxchar=\"4\"");
    REQUIRE(PutTextOnClipboard(f.window.Handle(), L"abc\xD842\xDFB7"));
    PressCtrlV(f);
    CHECK(f.Text() == L"abc");
    // SetText follows the same rule as a paste.
    f.edit->SetText(L"xyz\xD842\xDFB7");
    CHECK(f.Text() == L"xyz");
}

TEST_CASE("a huge clipboard pasted into the launcher's search box keeps the default limit")
{
    RichEditFixture f(kLauncherBox);
    REQUIRE(f.edit->GetMaxChar() == kDefaultLimit);
    // 1048576 characters, far beyond the default limit.
    REQUIRE(PutTextOnClipboard(f.window.Handle(), CyclingLetters(1048576)));
    PressCtrlV(f);
    CHECK(f.edit->GetTextLength() == kDefaultLimit);
    // The first characters of the clipboard, compared without printing them all.
    const bool first = f.Text() == CyclingLetters(kDefaultLimit);
    CHECK(first);
    // One backspace still works on a full box and removes exactly one character.
    f.window.Press(VK_BACK);
    CHECK(f.edit->GetTextLength() == kDefaultLimit - 1);
}

TEST_CASE("text set by the program or given by the skin is cut to the limit")
{
    {
        RichEditFixture f(L"multiline=\"false\" maxchar=\"10\"");
        // SetText with 16 characters keeps the first 10, like a paste.
        f.edit->SetText(CyclingLetters(16).c_str());
        CHECK(f.Text() == CyclingLetters(10));
        f.edit->SetText(L"short");
        // The expected "short12345" shows the insertion lands at the end: 5 characters already
        // there leave room for 5 of the 9.
        f.edit->SetSel(-1, -1);
        f.edit->ReplaceSel(L"123456789", false);
        CHECK(f.Text() == L"short12345");
    }
    {
        // The text attribute comes before maxchar in the list, yet the text is still cut, so the
        // order of the skin's attributes does not matter.
        const std::wstring attributes = L"text=\"" + CyclingLetters(16) + L"\" maxchar=\"10\"";
        RichEditFixture f(attributes.c_str());
        CHECK(f.Text() == CyclingLetters(10));
    }
    {
        // A lower limit later cuts nothing already there, but nothing more goes in.
        RichEditFixture f(L"multiline=\"false\"");
        f.edit->SetText(L"abcdef");
        // A limit of 4 below the 6 characters already present: the text stays and the typed 'g' is
        // refused.
        f.edit->SetMaxChar(4);
        f.window.Char(L'g');
        CHECK(f.Text() == L"abcdef");
    }
}

namespace {

// The three ways a replacement reaches the selection.
struct Route
{
    const char* name;
    std::function<void(RichEditFixture&, const std::wstring&)> replace;
};

// The routes that use the clipboard fill it inside their lambda, just before pasting, so each case
// pastes its own replacement.
const Route kRoutes[] = {
    {"Paste()",
     [](RichEditFixture& f, const std::wstring& text) {
         REQUIRE(PutTextOnClipboard(f.window.Handle(), text));
         f.edit->Paste();
     }},
    {"ReplaceSel", [](RichEditFixture& f, const std::wstring& text) { f.edit->ReplaceSel(text.c_str(), true); }},
    {"Ctrl+V",
     [](RichEditFixture& f, const std::wstring& text) {
         REQUIRE(PutTextOnClipboard(f.window.Handle(), text));
         PressCtrlV(f);
     }},
};

}  // namespace

// Room is the limit minus the text left after the selection is removed; a replacement no longer
// than the selection never makes the text grow and goes in whole even above the limit.
TEST_CASE("a replacement never takes the selection without going in; it is cut only where the text would grow")
{
    struct Case
    {
        const char* what;
        const wchar_t* text;
        int limit;
        LONG start, end;
        const wchar_t* replacement;
        const wchar_t* expected;
    };
    // With limit 9, removing "abc" leaves 7, so 2 of "vwxyz" fit. With limit 5 those 7 are already
    // over, the room is 0, and the selection stays untouched rather than being deleted.
    const Case cases[] = {
        {"over the limit, shorter than the selection", L"abcdefghij", 5, 0, 3, L"xy", L"xydefghij"},
        {"over the limit, as long as the selection", L"abcdefghij", 5, 0, 3, L"xyz", L"xyzdefghij"},
        {"over the limit, longer, part fits", L"abcdefghij", 9, 0, 3, L"vwxyz", L"vwdefghij"},
        {"over the limit, longer, nothing fits", L"abcdefghij", 5, 0, 3, L"vwxyz", L"abcdefghij"},
        {"at the limit, no selection", L"abcde", 5, 5, 5, L"xy", L"abcde"},
        {"within the limit, whole", L"abc", 10, 3, 3, L"xy", L"abcxy"},
        {"within the limit, cut to the room", L"abcdefgh", 10, 2, 4, L"123456", L"ab1234efgh"},
        {"empty box, cut to the limit", L"", 10, 0, 0, L"abcdefghijklmnop", L"abcdefghij"},
    };
    for (const Route& route : kRoutes) {
        for (const Case& c : cases) {
            const std::string routeName = route.name;
            CAPTURE(routeName);
            const std::string what = c.what;
            CAPTURE(what);
            RichEditFixture f(L"multiline=\"false\"");
            f.edit->SetText(c.text);
            f.edit->SetMaxChar(c.limit);
            f.edit->SetSel(c.start, c.end);
            // Pumped and cleared so that notifications from SetText and SetSel are not counted
            // with the replacement's.
            f.window.PumpUntilIdle();
            f.recorder.Clear();
            route.replace(f, c.replacement);
            f.window.PumpUntilIdle();
            CHECK(f.Text() == c.expected);
            // A case counts as a change only when its expected text differs, so the no-room cases
            // must send no notification.
            const bool changed = std::wstring(c.text) != c.expected;
            CHECK(f.recorder.Count(L"textchanged") == (changed ? 1 : 0));
            // One undo gives the text back as it was.
            if (changed) {
                // The cut replacement has to be one undo step that also restores the removed
                // selection.
                CHECK(f.edit->Undo());
                CHECK(f.Text() == c.text);
            }
        }
    }
}

namespace {

// The keys and commands the text services paste on, as the user gives them to the focused
// box: keys through the message loop, the middle button on the text, the menu's command.
struct PasteWay
{
    const char* name;
    std::function<void(RichEditFixture&)> paste;
};

// The first key is pressed first and released last, wrapping the second, which in turn wraps the
// key.
void PressWithTwoHeld(RichEditFixture& f, UINT first, UINT second, UINT key)
{
    f.window.WithKeyHeld(first, [&] { f.window.WithKeyHeld(second, [&] { f.window.Press(key); }); });
}

const PasteWay kPasteWays[] = {
    {"Ctrl+V", PressCtrlV},
    {"Shift+Insert", PressShiftInsert},
    {"Ctrl+Shift+V", [](RichEditFixture& f) { PressWithTwoHeld(f, VK_CONTROL, VK_SHIFT, 'V'); }},
    {"middle button",
     [](RichEditFixture& f) {
         const RECT box = f.edit->GetPos();
         // Five pixels inside the edit's top-left corner, so the middle button lands on the text
         // area and not on the control below it.
         f.window.MiddleDown(box.left + 5, box.top + 5);
         f.window.MiddleUp(box.left + 5, box.top + 5);
     }},
    {"the menu's paste", MenuPaste},
    {"EM_PASTESPECIAL", [](RichEditFixture& f) { f.edit->SendTextMessage(EM_PASTESPECIAL, CF_UNICODETEXT, 0); }},
};

}  // namespace

// The fixture sets no multiline attribute here, unlike the tests above, so the edit keeps its
// default line mode for every route.
TEST_CASE("every key and command the text services paste on is cut to the limit before they see it")
{
    const std::wstring clipboard = CyclingLetters(100000);
    for (const PasteWay& way : kPasteWays) {
        const std::string wayName = way.name;
        CAPTURE(wayName);
        RichEditFixture f(L"maxchar=\"10\"");
        f.edit->SetText(L"abc");
        f.edit->SetSel(1, 2);
        REQUIRE(PutTextOnClipboard(f.window.Handle(), clipboard));
        f.recorder.Clear();
        way.paste(f);
        f.window.PumpUntilIdle();
        // As Ctrl+V gives it: the selection replaced by what fits, one change, one undo.
        CHECK(f.Text() == L"a" + CyclingLetters(8) + L"c");
        CHECK(f.recorder.Count(L"textchanged") == 1);
        CHECK(f.edit->Undo());
        CHECK(f.Text() == L"abc");
    }
}

TEST_CASE("Ctrl+Alt+V, AltGr+V on many layouts, is no paste: the text stays as it was")
{
    RichEditFixture f(L"maxchar=\"10\"");
    f.edit->SetText(L"abc");
    f.edit->SetSel(1, 2);
    REQUIRE(PutTextOnClipboard(f.window.Handle(), CyclingLetters(100000)));
    f.recorder.Clear();
    // Ctrl with Alt (VK_MENU) held around V; the box must not treat it as Ctrl+V.
    PressWithTwoHeld(f, VK_CONTROL, VK_MENU, 'V');
    f.window.PumpUntilIdle();
    CHECK(f.Text() == L"abc");
    CHECK(f.recorder.Count(L"textchanged") == 0);
    // The box still takes the keys that paste.
    PressCtrlV(f);
    f.window.PumpUntilIdle();
    CHECK(f.Text() == L"a" + CyclingLetters(8) + L"c");
}
