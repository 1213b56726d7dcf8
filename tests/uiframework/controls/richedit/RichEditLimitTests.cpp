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
using SkinTest::PutTextOnClipboard;
using SkinTest::RichEditFixture;

namespace {

const wchar_t kLauncherBox[] =
    L"multiline=\"false\" rich=\"false\" autohscroll=\"true\" wantreturn=\"false\" wanttab=\"false\"";
const int kDefaultLimit = 0x7FFF;

// `count` characters cycling through the alphabet, so a cut shows where it happened.
std::wstring Letters(size_t count)
{
    std::wstring text(count, L'a');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<wchar_t>(L'a' + i % 26);
    return text;
}


// Ctrl+V as the keyboard gives it to the focused window, translated by the message loop.
void PressCtrlV(RichEditFixture& f)
{
    f.window.WithKeyHeld(VK_CONTROL, [&] { f.window.Press('V'); });
}

void PressShiftInsert(RichEditFixture& f)
{
    f.window.WithKeyHeld(VK_SHIFT, [&] { f.window.Press(VK_INSERT); });
}

void MenuPaste(RichEditFixture& f)
{
    f.window.Send(WM_COMMAND, MAKEWPARAM(kRichEditPaste, 0), 0);
}

}  // namespace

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
        REQUIRE(PutTextOnClipboard(f.window.Handle(), Letters(16)));
        c.paste(f);
        CHECK(f.Text() == Letters(10));
        CHECK(f.recorder.Count(L"textchanged") == 1);
        // The box is full: typing adds nothing.
        f.window.Char(L'z');
        CHECK(f.Text() == Letters(10));
    }
}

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
    RichEditFixture f(L"multiline=\"false\" maxchar=\"4\"");
    REQUIRE(PutTextOnClipboard(f.window.Handle(), L"abc\xD842\xDFB7"));
    PressCtrlV(f);
    CHECK(f.Text() == L"abc");
    f.edit->SetText(L"xyz\xD842\xDFB7");
    CHECK(f.Text() == L"xyz");
}

TEST_CASE("a huge clipboard pasted into the launcher's search box keeps the default limit")
{
    RichEditFixture f(kLauncherBox);
    REQUIRE(f.edit->GetMaxChar() == kDefaultLimit);
    REQUIRE(PutTextOnClipboard(f.window.Handle(), Letters(1048576)));
    PressCtrlV(f);
    CHECK(f.edit->GetTextLength() == kDefaultLimit);
    // The first characters of the clipboard, compared without printing them all.
    const bool first = f.Text() == Letters(kDefaultLimit);
    CHECK(first);
    f.window.Press(VK_BACK);
    CHECK(f.edit->GetTextLength() == kDefaultLimit - 1);
}

TEST_CASE("text set by the program or given by the skin is cut to the limit")
{
    {
        RichEditFixture f(L"multiline=\"false\" maxchar=\"10\"");
        f.edit->SetText(Letters(16).c_str());
        CHECK(f.Text() == Letters(10));
        f.edit->SetText(L"short");
        f.edit->SetSel(-1, -1);
        f.edit->ReplaceSel(L"123456789", false);
        CHECK(f.Text() == L"short12345");
    }
    {
        const std::wstring attributes = L"text=\"" + Letters(16) + L"\" maxchar=\"10\"";
        RichEditFixture f(attributes.c_str());
        CHECK(f.Text() == Letters(10));
    }
    {
        // A lower limit later cuts nothing already there, but nothing more goes in.
        RichEditFixture f(L"multiline=\"false\"");
        f.edit->SetText(L"abcdef");
        f.edit->SetMaxChar(4);
        f.window.Char(L'g');
        CHECK(f.Text() == L"abcdef");
    }
}
