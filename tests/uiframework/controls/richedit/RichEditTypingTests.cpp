// Typing into a rich edit on a real window: characters, CJK text, Enter, plain single-line
// boxes and the "textchanged" notification.

#include <doctest/doctest.h>

#include <windows.h>
#include <richedit.h>

#include "RichEditFixture.h"

using namespace SkinUI;
using SkinTest::RichEditFixture;

namespace {

// Counts the change reports of the text services themselves.
struct ChangeCountingEdit : CRichEditUI
{
    // Counts each EN_CHANGE that reaches the hook, then passes every code on to the base class
    // unchanged, so the control's own handling still runs.
    void OnTextHostNotify(DWORD code, void* record) override
    {
        if (code == EN_CHANGE)
            ++reported;
        CRichEditUI::OnTextHostNotify(code, record);
    }
    // Reset to zero by the test after setup, so only reports caused by the keys and calls under
    // test are counted.
    int reported = 0;
};

}  // namespace

TEST_CASE("typed characters reach the focused edit and read back")
{
    RichEditFixture f(L"multiline=\"false\" wantreturn=\"false\"");
    REQUIRE(f.edit->GetTextHost() != NULL);
    // A range loop over a string literal also visits its terminating null, which is skipped so
    // only the ten visible characters are typed.
    for (const wchar_t ch : L"lumoro 1.0")
        if (ch != L'\0')
            f.window.Char(ch);
    CHECK(f.Text() == L"lumoro 1.0");
    // Backspace removes the unit before the caret: the ten units of "lumoro 1.0" become the nine
    // of "lumoro 1.".
    f.window.Press(VK_BACK);
    CHECK(f.Text() == L"lumoro 1.");
    CHECK(f.edit->GetTextLength() == 9);
}

TEST_CASE("CJK text arrives as UTF-16 units through WM_CHAR and WM_IME_CHAR")
{
    RichEditFixture f(L"multiline=\"false\" wantreturn=\"false\"");
    f.window.Char(0x6587);  // 文
    // U+20BB7 outside the basic plane: two surrogate units, one message each.
    f.window.Char(0xD842);
    // The low surrogate follows the high one; the edit must keep both units, in this order, for
    // the character to read back whole.
    f.window.Char(0xDFB7);
    f.window.PostAndPump(WM_IME_CHAR, 0x4E2D, 1);  // 中 from an input method
    f.window.PostAndPump(WM_IME_CHAR, 0x56FD, 1);  // 国
    // Five units expected: one from WM_CHAR, the surrogate pair, then two from the input method.
    CHECK(f.Text() == std::wstring(L"文\xD842\xDFB7中国"));
}

TEST_CASE("characters go to the edit only while it has the focus")
{
    RichEditFixture f(L"multiline=\"false\"");
    f.window.Char(L'a');
    // With the focus on the other control, the typed b must not reach the edit.
    f.other->SetFocus();
    f.window.Char(L'b');
    CHECK(f.Text() == L"a");
    f.edit->SetFocus();
    f.window.Char(L'c');
    CHECK(f.Text() == L"ac");
}

TEST_CASE("textchanged comes once per real change of the text")
{
    RichEditFixture f(L"multiline=\"false\" wantreturn=\"false\"");
    f.window.Char(L'a');
    // Each typed character changes the text once, so the count grows by one per character.
    CHECK(f.recorder.Count(L"textchanged") == 1);
    f.window.Char(L'b');
    CHECK(f.recorder.Count(L"textchanged") == 2);
    CHECK(f.recorder.entries.back() == L"textchanged:edit");

    // Nothing changes: caret moves, Backspace at the start, Delete at the end, the same
    // text set again, a selection.
    f.recorder.Clear();
    f.window.Press(VK_HOME);
    f.window.Press(VK_BACK);
    f.window.Press(VK_END);
    f.window.Press(VK_DELETE);
    // Setting the text the edit already holds is no change and must raise nothing.
    f.edit->SetText(L"ab");
    f.edit->SetSelAll();
    CHECK(f.recorder.Count(L"textchanged") == 0);

    // A different text and then clearing are one change each.
    f.edit->SetText(L"other");
    CHECK(f.recorder.Count(L"textchanged") == 1);
    f.edit->Clear();
    CHECK(f.recorder.Count(L"textchanged") == 2);
    CHECK(f.Text().empty());
}

TEST_CASE("Enter raises return or is typed, as the want flags say")
{
    struct Case
    {
        const wchar_t* attributes;
        bool ctrl;
        bool raisesReturn;
        const wchar_t* textAfter;
    };
    // With wantreturn false, Enter raises return and types nothing; with it true, Enter types a
    // carriage return. Ctrl+Enter is typed only when wantreturn and wantctrlreturn are both true.
    const Case cases[] = {
        {L"wantreturn=\"false\"", false, true, L"ab"},
        {L"wantreturn=\"false\" multiline=\"false\"", false, true, L"ab"},
        {L"wantreturn=\"true\"", false, false, L"ab\r"},
        {L"wantreturn=\"true\" wantctrlreturn=\"true\"", true, false, L"ab\r"},
        {L"wantreturn=\"true\" wantctrlreturn=\"false\"", true, true, L"ab"},
        {L"wantreturn=\"false\" wantctrlreturn=\"true\"", true, true, L"ab"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.attributes));
        CAPTURE(c.ctrl);
        RichEditFixture f(c.attributes);
        f.window.Char(L'a');
        f.window.Char(L'b');
        // Clearing after typing leaves in the counts only what Enter itself causes.
        f.recorder.Clear();
        if (c.ctrl)
            f.window.WithKeyHeld(VK_CONTROL, [&] { f.window.Press(VK_RETURN); });
        else
            f.window.Press(VK_RETURN);
        CHECK(f.recorder.Count(L"return") == (c.raisesReturn ? 1 : 0));
        CHECK(f.Text() == c.textAfter);
        // Each case has exactly one outcome: either return is raised or the text changes once.
        CHECK(f.recorder.Count(L"textchanged") == (c.raisesReturn ? 0 : 1));
    }
}

TEST_CASE("a plain single-line box refuses new lines")
{
    // Single line and not rich: new lines are refused even though wantreturn is true.
    RichEditFixture f(L"multiline=\"false\" rich=\"false\" wantreturn=\"true\"");
    CHECK_FALSE(f.edit->IsMultiline());
    f.window.Char(L'a');
    f.window.Press(VK_RETURN);
    // Carriage return and line feed typed as characters are dropped too, so only a and b remain.
    f.window.Char(L'\r');
    f.window.Char(L'\n');
    f.window.Char(L'b');
    CHECK(f.Text() == L"ab");
    CHECK(f.recorder.Count(L"return") == 0);

    // Text with line breaks set or pasted in keeps none of them.
    f.edit->SetText(L"first\r\nsecond");
    CHECK(f.Text().find_first_of(L"\r\n") == std::wstring::npos);
    f.edit->SetText(L"");
    f.edit->ReplaceSel(L"x\ry", false);
    CHECK(f.Text().find_first_of(L"\r\n") == std::wstring::npos);
}

TEST_CASE("a multi-line box takes new lines")
{
    RichEditFixture f(L"wantreturn=\"true\"");
    CHECK(f.edit->IsMultiline());
    f.window.Char(L'a');
    f.window.Press(VK_RETURN);
    f.window.Char(L'b');
    CHECK(f.Text() == L"a\rb");
}

TEST_CASE("a read-only box takes no typing")
{
    RichEditFixture f(L"readonly=\"true\" text=\"fixed\"");
    CHECK(f.edit->IsReadOnly());
    CHECK(f.Text() == L"fixed");
    f.window.Char(L'x');
    f.window.Press(VK_BACK);
    CHECK(f.Text() == L"fixed");
    // Refused typing is no change, so no textchanged either.
    CHECK(f.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("the maximum length cuts typing off")
{
    // maxchar 3: of abcdef only abc fits and the rest is refused.
    RichEditFixture f(L"multiline=\"false\" maxchar=\"3\"");
    for (const wchar_t ch : L"abcdef")
        if (ch != L'\0')
            f.window.Char(ch);
    CHECK(f.Text() == std::wstring(L"abc"));
}

TEST_CASE("Tab is typed into an edit that wants it and moves the focus from one that does not")
{
    {
        RichEditFixture f(L"wanttab=\"true\"");
        f.window.Char(L'a');
        f.window.Press(VK_TAB);
        CHECK(f.window.Manager().GetFocus() == f.edit);
        CHECK(f.Text() == std::wstring(L"a\t"));
    }
    {
        RichEditFixture f(L"wanttab=\"false\" multiline=\"false\"");
        f.window.Char(L'a');
        f.window.Press(VK_TAB);
        // Without wanttab, the Tab key moves the focus on to the fixture's other control and types
        // nothing.
        CHECK(f.window.Manager().GetFocus() == f.other);
        CHECK(f.Text() == std::wstring(L"a"));
    }
}

TEST_CASE("change reports that change nothing raise no textchanged")
{
    SkinTest::TestWindow window;
    SkinTest::NotifyRecorder recorder(window.Manager());
    CVerticalLayoutUI* root = new CVerticalLayoutUI;
    ChangeCountingEdit* edit = new ChangeCountingEdit;
    edit->ApplyAttributeList(L"multiline=\"false\" text=\"ab\"");
    root->AddChild(edit);
    window.Attach(root);
    // The window is brought forward and given system focus before the control takes the
    // framework's focus, as the keys in this test go through the window.
    SetForegroundWindow(window.Handle());
    SetFocus(window.Handle());
    edit->SetFocus();
    // Setting the initial text and focus may already have been reported, so both counters start
    // from zero here.
    edit->reported = 0;
    recorder.Clear();

    window.Press(VK_END);
    window.Press(VK_DELETE);  // nothing after the caret
    edit->SetText(L"ab");     // the same text again
    window.Char(L'c');
    // Of End, Delete at the end, the same text again and c, only c changes the text.
    CHECK(recorder.Count(L"textchanged") == 1);
    // The text services reported more changes than there were; if they ever stop, this
    // test no longer shows the filtering, only the count.
    CHECK(edit->reported >= recorder.Count(L"textchanged"));
}
