// The rich edit as a control: its attributes, its place in the factory, what it does
// without text services, the messages its filter takes, placement of the text, scroll
// bars, and the text host's answers to the text services.

#include <doctest/doctest.h>

#include <windows.h>
#include <richedit.h>
#include <textserv.h>
#include <imm.h>

#include <vector>

#include "ControlFactory.h"
#include "DialogBuilder.h"
#include "PaintManagerUI.h"
#include "RichEditFixture.h"
#include "ScrollBarUI.h"
#include "TxtWinHost.h"

using namespace SkinUI;
using SkinTest::RichEditFixture;

TEST_CASE("style attributes set the edit style bits and flags")
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* value;
        DWORD style;
    };
    // Every case starts from a default edit whose style is ES_MULTILINE alone. Either scroll bar
    // attribute adds ES_DISABLENOSCROLL along with its own WS_ bit.
    const DWORD base = ES_MULTILINE;
    // "false" is matched without regard to case, but "no" is not read as false for multiline and
    // leaves the base style in place.
    const Case cases[] = {
        {L"vscrollbar", L"true", base | WS_VSCROLL | ES_DISABLENOSCROLL},
        {L"vscrollbar", L"false", base},
        {L"hscrollbar", L"TRUE", base | WS_HSCROLL | ES_DISABLENOSCROLL},
        {L"autovscroll", L"true", base | ES_AUTOVSCROLL},
        {L"autohscroll", L"true", base | ES_AUTOHSCROLL},
        {L"multiline", L"false", 0},
        {L"multiline", L"FALSE", 0},
        {L"multiline", L"no", base},
        {L"multiline", L"true", base},
        {L"readonly", L"true", base | ES_READONLY},
        {L"readonly", L"false", base},
        {L"password", L"true", base | ES_PASSWORD},
        {L"align", L"center", base | ES_CENTER},
        {L"align", L"right", base | ES_RIGHT},
        {L"align", L"left", base},
    };
    for (const Case& c : cases) {
        CAPTURE(std::wstring(c.name) + L"=" + c.value);
        CRichEditUI edit;
        edit.SetAttribute(c.name, c.value);
        CHECK(edit.GetWinStyle() == c.style);
        // IsReadOnly must agree with the ES_READONLY bit in every case.
        CHECK(edit.IsReadOnly() == ((c.style & ES_READONLY) != 0));
    }

    // "align" tests left, then center, then right.
    CRichEditUI edit;
    edit.SetAttribute(L"align", L"center");
    // "left right" after "center" gives right alone, so the centre bit set before is cleared
    // rather than kept.
    edit.SetAttribute(L"align", L"left right");
    CHECK(edit.GetWinStyle() == (base | ES_RIGHT));
}

TEST_CASE("the other attributes of a rich edit")
{
    CRichEditUI edit;
    // These are the defaults of an edit that no attribute has touched.
    CHECK(edit.IsWantTab());
    CHECK(edit.IsWantReturn());
    CHECK(edit.IsWantCtrlReturn());
    CHECK(edit.IsRich());
    CHECK(edit.GetMaxChar() == 0x7FFF);
    CHECK(edit.GetFont() == -1);
    CHECK(edit.GetTipValueColor() == 0xFFBAC0C5);
    CHECK(edit.GetTipValueAlign() == static_cast<UINT>(DT_SINGLELINE));

    edit.SetAttribute(L"wanttab", L"false");
    // Unlike multiline, wantreturn reads "no" as false.
    edit.SetAttribute(L"wantreturn", L"no");
    edit.SetAttribute(L"wantctrlreturn", L"False");
    edit.SetAttribute(L"rich", L"false");
    edit.SetAttribute(L"font", L"3");
    edit.SetAttribute(L"maxchar", L"64");
    // Leading spaces before the # are skipped when the colour is parsed.
    edit.SetAttribute(L"textcolor", L"  #FF112233");
    edit.SetAttribute(L"tipvalue", L"Search");
    edit.SetAttribute(L"tipvaluecolor", L"#FF445566");
    edit.SetAttribute(L"normalimage", L"edit.png");
    edit.SetAttribute(L"focusedimage", L"edit_focus.png");
    CHECK_FALSE(edit.IsWantTab());
    CHECK_FALSE(edit.IsWantReturn());
    CHECK_FALSE(edit.IsWantCtrlReturn());
    CHECK_FALSE(edit.IsRich());
    CHECK(edit.GetFont() == 3);
    CHECK(edit.GetMaxChar() == 64);
    CHECK(edit.GetTextColor() == 0xFF112233);
    CHECK(edit.GetTipValue() == L"Search");
    CHECK(edit.GetTipValueColor() == 0xFF445566);
    CHECK(edit.GetNormalImage() == L"edit.png");
    CHECK(edit.GetFocusedImage() == L"edit_focus.png");

    // The last word the alignment contains wins.
    const struct
    {
        const wchar_t* value;
        UINT align;
    } aligns[] = {
        {L"center", DT_SINGLELINE | DT_CENTER},
        {L"right", DT_SINGLELINE | DT_RIGHT},
        {L"left", DT_SINGLELINE},
        {L"left,right", DT_SINGLELINE | DT_RIGHT},
        {L"center left", DT_SINGLELINE | DT_CENTER},
    };
    // "left,right" gives right and "center left" gives centre. Left is tested before centre and
    // right, so it never overrides either of them.
    for (const auto& a : aligns) {
        CAPTURE(std::wstring(a.value));
        edit.SetAttribute(L"tipvaluealign", a.value);
        CHECK(edit.GetTipValueAlign() == a.align);
    }
}

TEST_CASE("a text padding with fewer numbers stops at the end of the value")
{
    const struct
    {
        const wchar_t* value;
        RECT padding;
    } cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}}, {L"5,6", {5, 6, 0, 0}}, {L"7", {7, 0, 0, 0}},
        {L"", {0, 0, 0, 0}},        {L"8,", {8, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.value));
        CRichEditUI edit;
        // The earlier 9,9,9,9 shows that a shorter value zeroes the sides it leaves out rather
        // than keeping the old ones: "5,6" gives 5,6,0,0 and "8," gives 8,0,0,0.
        edit.SetAttribute(L"textpadding", L"9,9,9,9");
        edit.SetAttribute(L"textpadding", c.value);
        const CUIRect padding = edit.GetTextPadding();
        CHECK(padding.left == c.padding.left);
        CHECK(padding.top == c.padding.top);
        CHECK(padding.right == c.padding.right);
        CHECK(padding.bottom == c.padding.bottom);
    }
}

TEST_CASE("the factory makes rich edits, and they answer to their names")
{
    CControlUI* control = CControlFactory::Instance().CreateByName(L"CRichEditUI");
    REQUIRE(control != NULL);
    CHECK(std::wstring(control->GetClass()) == L"RichEditUI");
    CHECK(control->GetInterface(L"RichEdit") == static_cast<CRichEditUI*>(control));
    CHECK(control->GetInterface(L"IContainer") != NULL);
    // Unlike the slider, the edit is also a tab stop.
    CHECK(control->GetControlFlags() == (kControlFlagTabStop | kControlFlagWantsCursor));
    delete control;
}

TEST_CASE("without text services the edit keeps its text aside and every operation does nothing")
{
    CRichEditUI edit;
    // Without a window there is no text host. SetText keeps the text aside, as the next test shows
    // it becoming the first text, but GetText reads nothing back.
    edit.SetText(L"stored");
    CHECK(edit.GetTextHost() == NULL);
    CHECK(edit.GetText().IsEmpty());
    CHECK(edit.GetTextLength() == 0);
    LRESULT result = 5;
    // S_FALSE, and a result zeroed from 5, tell the caller that nothing was processed.
    CHECK(edit.SendTextMessage(WM_CHAR, L'a', 0, &result) == S_FALSE);
    CHECK(result == 0);
    CHECK_FALSE(edit.CanUndo());
    CHECK_FALSE(edit.Undo());
    edit.SetSelAll();
    edit.Clear();
    edit.ScrollLineDown();
    CHECK(edit.GetSelectionType() == 0);
}

TEST_CASE("the text a skin gives before the window exists is the edit's first text")
{
    // The skin's text reaches the text services when they are created, and it does not count as a
    // change, so no textchanged is raised.
    RichEditFixture f(L"text=\"first words\"");
    CHECK(f.Text() == std::wstring(L"first words"));
    CHECK(f.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("the text is laid out in the box less inset and text padding")
{
    // Inset and padding add up side by side: left 2 + 10 = 12, top 3 + 1 = 4, right 4 + 6 = 10,
    // bottom 5 + 2 = 7.
    RichEditFixture f(L"inset=\"2,3,4,5\" textpadding=\"10,1,6,2\"");
    const CUIRect box = f.edit->GetPos();
    const CUIRect client = f.edit->GetTextHost()->GetClientRect();
    CHECK(client.left == box.left + 12);
    CHECK(client.top == box.top + 4);
    CHECK(client.right == box.right - 10);
    CHECK(client.bottom == box.bottom - 7);

    // Moving the box to 10,50,200,90 moves the text with it: 10 + 12 = 22, 50 + 4 = 54, 200 − 10 =
    // 190, 90 − 7 = 83.
    f.edit->SetPos(CUIRect(10, 50, 200, 90), false);
    const CUIRect placed = f.edit->GetTextHost()->GetClientRect();
    CHECK(placed.left == 22);
    CHECK(placed.top == 54);
    CHECK(placed.right == 190);
    CHECK(placed.bottom == 83);
}

TEST_CASE("the filter takes mouse and key messages only when they belong to the edit")
{
    RichEditFixture f(L"multiline=\"false\"");
    const CUIRect box = f.edit->GetPos();
    const POINT inside = {box.left + 20, (box.top + box.bottom) / 2};
    const CUIRect otherBox = f.other->GetPos();

    struct Case
    {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool focused;
        bool handled;
    };
    // WM_MOUSEWHEEL carries screen coordinates, so the wheel case gets the inside point converted
    // to the screen, while the click case uses client coordinates.
    const POINT screen = f.window.ToScreen(inside.x, inside.y);
    // Only the character typed while focused is taken. The wheel without Ctrl, a click on the
    // other control and an unrelated message must all pass through.
    const Case cases[] = {
        {"a character while focused", WM_CHAR, L'a', 1, true, true},
        {"a character while not focused", WM_CHAR, L'a', 1, false, false},
        {"a key while not focused", WM_KEYDOWN, VK_LEFT, 1, false, false},
        {"the wheel without Ctrl", WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y), true,
         false},
        {"a click beside the box", WM_LBUTTONDOWN, MK_LBUTTON,
         MAKELPARAM(otherBox.left + 5, (otherBox.top + otherBox.bottom) / 2), true, false},
        {"a message of no interest", WM_MOVE, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // For the unfocused cases the other control takes the focus instead.
        if (c.focused)
            f.edit->SetFocus();
        else
            f.other->SetFocus();
        bool handled = false;
        f.edit->FilterMessage(c.message, c.wParam, c.lParam, handled);
        CHECK(handled == c.handled);
    }

    // Hidden or disabled, it takes nothing.
    f.edit->SetFocus();
    // The edit keeps the focus, so only being disabled can explain a character that is not taken.
    f.edit->SetEnabled(false);
    bool handled = false;
    f.edit->FilterMessage(WM_CHAR, L'a', 1, handled);
    CHECK_FALSE(handled);
}

TEST_CASE("a click in the box gives the edit the focus and places the caret")
{
    // The fixture starts with the focus on the other control, as the first check requires.
    RichEditFixture f(L"multiline=\"false\" text=\"abcdef\"", false, false);
    CHECK(f.window.Manager().GetFocus() == f.other);
    const CUIRect client = f.edit->GetTextHost()->GetClientRect();
    const int y = (client.top + client.bottom) / 2;
    // A click just inside the left edge puts the caret before the first character, so the typed
    // '>' lands at the front.
    f.window.Click(client.left + 1, y);
    CHECK(f.window.Manager().GetFocus() == f.edit);
    CHECK(f.edit->IsFocused());
    f.window.Char(L'>');
    CHECK(f.Text() == std::wstring(L">abcdef"));
}

TEST_CASE("a removed edit leaves its window's messages alone")
{
    RichEditFixture f(L"multiline=\"false\"");
    IContainerUI* root = static_cast<IContainerUI*>(f.window.Manager().GetRoot()->GetInterface(L"IContainer"));
    REQUIRE(root != NULL);
    f.other->SetFocus();
    // The edit is removed while another control has the focus, and the pump lets queued messages
    // run before any input is sent.
    CHECK(root->RemoveChild(f.edit));
    f.window.PumpUntilIdle();
    // If the removed edit still filtered its window's messages, this character or click would
    // reach it and raise textchanged.
    f.window.Char(L'a');
    f.window.Click(10, 10);
    f.window.Repaint();
    CHECK(f.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("text taller than the box brings the vertical bar, and scrolling moves it")
{
    RichEditFixture f(L"vscrollbar=\"true\" autovscroll=\"true\"");
    // '\r' separates twelve lines, more than the box shows, so the vertical bar gets a range.
    f.edit->SetText(L"1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12");
    f.window.Repaint();
    CScrollBarUI* bar = f.edit->GetVScrollBar();
    REQUIRE(bar != NULL);
    CHECK(bar->IsVisible());
    CHECK(bar->GetScrollRange() > 0);

    f.edit->ScrollToTop();
    CHECK(bar->GetScrollPos() == 0);
    f.edit->ScrollLineDown();
    // afterLine records one line's scroll distance for the comparisons that follow.
    const int afterLine = bar->GetScrollPos();
    CHECK(afterLine > 0);
    f.edit->ScrollToBottom();
    CHECK(bar->GetScrollPos() > afterLine);

    // The wheel over the box scrolls through the container's bar.
    f.edit->ScrollToTop();
    const CUIRect box = f.edit->GetPos();
    // A negative wheel delta scrolls down, away from the top.
    f.window.Wheel(box.left + 10, box.top + 10, -WHEEL_DELTA);
    CHECK(bar->GetScrollPos() > 0);

    // Dragging the bar scrolls the text to the bar's place.
    f.edit->ScrollToTop();
    // Setting the scroll position through the edit moves the bar to the same place.
    f.edit->SetScrollPos(CUISize(0, afterLine));
    CHECK(bar->GetScrollPos() == afterLine);
}

TEST_CASE("the text host's answers to the text services")
{
    RichEditFixture f(L"multiline=\"false\"");
    CTxtWinHost* host = f.edit->GetTextHost();
    REQUIRE(host != NULL);

    SUBCASE("a system colour is never answered as 0")
    {
        // For each index up to COLOR_MENUBAR, a nonzero system colour passes through unchanged,
        // and a colour the system gives as 0 comes back as something nonzero.
        for (int index = 0; index <= COLOR_MENUBAR; ++index) {
            CAPTURE(index);
            const COLORREF answer = host->TxGetSysColor(index);
            CHECK(answer != 0);
            if (GetSysColor(index) != 0)
                CHECK(answer == GetSysColor(index));
        }
    }

    SUBCASE("a lighter font after a bold one keeps the bold effect")
    {
        CPaintManagerUI& manager = f.window.Manager();
        // Font 1 is bold at 14. Font 2 is italic at 20 and not bold.
        manager.AddFont(1, L"Tahoma", 14, true, false, false);
        manager.AddFont(2, L"Tahoma", 20, false, false, true);
        f.edit->SetFont(1);
        CHECK((host->GetCharFormat().dwEffects & CFE_BOLD) != 0);
        const LONG boldHeight = host->GetCharFormat().yHeight;
        f.edit->SetFont(2);
        // The bold from font 1 survives the switch to font 2, while the italic and the larger
        // height come from font 2.
        CHECK((host->GetCharFormat().dwEffects & CFE_BOLD) != 0);
        CHECK((host->GetCharFormat().dwEffects & CFE_ITALIC) != 0);
        CHECK(host->GetCharFormat().yHeight > boldHeight);
    }

    SUBCASE("a scroll range as tall as the text box hides the bar")
    {
        f.edit->EnableScrollBars(true, false);
        CScrollBarUI* bar = f.edit->GetVScrollBar();
        REQUIRE(bar != NULL);
        const int height = host->GetClientRect().GetHeight();
        // The bar's range is the scroll range less the text box's height. height + 30 gives 30. A
        // range equal to the height gives 0 and hides the bar. 10 to height + 11 gives height + 11
        // − 10 − height = 1.
        host->TxSetScrollRange(SB_VERT, 0, height + 30, TRUE);
        CHECK(bar->IsVisible());
        CHECK(bar->GetScrollRange() == 30);
        host->TxSetScrollRange(SB_VERT, 0, height, TRUE);
        CHECK_FALSE(bar->IsVisible());
        host->TxSetScrollRange(SB_VERT, 10, height + 11, TRUE);
        CHECK(bar->IsVisible());
        CHECK(bar->GetScrollRange() == 1);
    }

    SUBCASE("property bits follow the style")
    {
        DWORD bits = 0;
        // A full mask returns every bit. This single-line rich edit reports no multiline bit, but
        // does report rich text, hidden selection and word wrap.
        host->TxGetPropertyBits(0xFFFFFFFF, &bits);
        CHECK((bits & TXTBIT_MULTILINE) == 0);
        CHECK((bits & TXTBIT_RICHTEXT) != 0);
        CHECK((bits & TXTBIT_HIDESELECTION) != 0);
        CHECK((bits & TXTBIT_WORDWRAP) != 0);
        CHECK((bits & (TXTBIT_READONLY | TXTBIT_USEPASSWORD | TXTBIT_AUTOWORDSEL | TXTBIT_ALLOWBEEP)) == 0);
        // A mask of one bit returns that bit alone, and SetRich(false) clears it at once.
        host->TxGetPropertyBits(TXTBIT_RICHTEXT, &bits);
        CHECK(bits == static_cast<DWORD>(TXTBIT_RICHTEXT));
        f.edit->SetRich(false);
        host->TxGetPropertyBits(TXTBIT_RICHTEXT, &bits);
        CHECK(bits == 0);
    }

    SUBCASE("text colours are repacked, and black is raised where asked")
    {
        // ToTextColor drops the alpha byte and repacks red, green and blue into a COLORREF. Pure
        // black stays 0 unless the second argument asks for it to be raised.
        CHECK(CTxtWinHost::ToTextColor(0xFF102030, false) == RGB(0x10, 0x20, 0x30));
        CHECK(CTxtWinHost::ToTextColor(0xFF000000, false) == 0);
        CHECK(CTxtWinHost::ToTextColor(0xFF000000, true) != 0);
        // SetTextColor asks for black to be raised, so the character format never receives 0.
        f.edit->SetTextColor(0xFF000000);
        CHECK(host->GetCharFormat().crTextColor != 0);
    }

    SUBCASE("the host is the text host and nothing else")
    {
        const IID textHost = {0x13e670f4, 0x1a5a, 0x11cf, {0xab, 0xeb, 0x00, 0xaa, 0x00, 0xb6, 0x5e, 0xa1}};
        const IID textHost2 = {0x13e670f5, 0x1a5a, 0x11cf, {0xab, 0xeb, 0x00, 0xaa, 0x00, 0xb6, 0x5e, 0xa1}};
        void* object = NULL;
        // A successful QueryInterface adds a reference under COM rules, which the Release that
        // follows balances.
        CHECK(host->QueryInterface(textHost, &object) == S_OK);
        CHECK(object == static_cast<ITextHost*>(host));
        host->Release();
        // The failing query must also set the out pointer to NULL.
        CHECK(host->QueryInterface(textHost2, &object) == E_NOINTERFACE);
        CHECK(object == NULL);
    }
}

TEST_CASE("the style chooses the paragraph alignment and word wrap the text services get")
{
    // Centre and right map to the paragraph alignment, and either autohscroll or hscrollbar turns
    // word wrap off. In every case the paragraph format holds exactly one tab stop.
    const struct
    {
        const wchar_t* attributes;
        WORD alignment;
        bool wordWrap;
    } cases[] = {
        {L"", PFA_LEFT, true},
        {L"align=\"center\"", PFA_CENTER, true},
        {L"align=\"right\"", PFA_RIGHT, true},
        {L"align=\"center\" autohscroll=\"true\"", PFA_CENTER, false},
        {L"hscrollbar=\"true\"", PFA_LEFT, false},
    };
    for (const auto& c : cases) {
        CAPTURE(std::wstring(c.attributes));
        RichEditFixture f(c.attributes);
        CTxtWinHost* host = f.edit->GetTextHost();
        REQUIRE(host != NULL);
        CHECK(host->GetParaFormat().wAlignment == c.alignment);
        CHECK(host->GetParaFormat().cTabCount == 1);
        DWORD bits = 0;
        host->TxGetPropertyBits(TXTBIT_WORDWRAP, &bits);
        CHECK((bits != 0) == c.wordWrap);
    }
}

TEST_CASE("a wrapping box wraps only while it has a width")
{
    // Text laid out into no width at all would take a line per character, at a cost that
    // grows with the square of the text: the skin's text comes before the box is placed.
    RichEditFixture f(L"text=\"words that wrap\"");
    CTxtWinHost* host = f.edit->GetTextHost();
    REQUIRE(host != NULL);
    const CUIRect placed = host->GetClientRect();
    // The placed box must have a width for the first wrap check to mean anything.
    REQUIRE(placed.GetWidth() > 0);
    DWORD bits = 0;
    host->TxGetPropertyBits(TXTBIT_WORDWRAP, &bits);
    CHECK(bits == static_cast<DWORD>(TXTBIT_WORDWRAP));
    // Collapsing the width to zero clears the wrap bit, restoring it sets the bit again, and the
    // text comes through untouched.
    host->SetClientRect(CUIRect(placed.left, placed.top, placed.left, placed.bottom));
    host->TxGetPropertyBits(TXTBIT_WORDWRAP, &bits);
    CHECK(bits == 0);
    host->SetClientRect(placed);
    host->TxGetPropertyBits(TXTBIT_WORDWRAP, &bits);
    CHECK(bits == static_cast<DWORD>(TXTBIT_WORDWRAP));
    CHECK(f.Text() == std::wstring(L"words that wrap"));
}

TEST_CASE("the input method's composition window is placed at the caret")
{
    // textpadding "8,4" gives left 8 and top 4, so after "ab" the caret sits to the right of the
    // text box's left edge.
    RichEditFixture f(L"multiline=\"false\" textpadding=\"8,4\"");
    f.window.Char(L'a');
    f.window.Char(L'b');
    // This message is what places the composition window; the checks read the form back from the
    // window's input context.
    f.window.Send(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    HIMC context = ImmGetContext(f.window.Handle());
    // Some systems give the window no input context, and the test then stops with a message rather
    // than failing.
    if (context == NULL) {
        MESSAGE("no input context on this system");
        return;
    }
    COMPOSITIONFORM form = {};
    CHECK(ImmGetCompositionWindow(context, &form));
    ImmReleaseContext(f.window.Handle(), context);
    POINT caret = {};
    GetCaretPos(&caret);
    CHECK(form.dwStyle == static_cast<DWORD>(CFS_POINT));
    CHECK(form.ptCurrentPos.x == caret.x);
    CHECK(form.ptCurrentPos.y == caret.y);
    CHECK(caret.x > f.edit->GetTextHost()->GetClientRect().left);
}

namespace {

// WM_NOTIFY codes the window receives while the watch is on.
struct NotifyWatch
{
    // codes[i] and senders[i] always come from the same WM_NOTIFY, since both are pushed together.
    HHOOK hook = NULL;
    std::vector<UINT> codes;
    std::vector<HWND> senders;
};
// This is global because a hook procedure receives no pointer to the caller's state.
NotifyWatch g_notifyWatch;

LRESULT CALLBACK WatchNotify(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Only HC_ACTION carries a message to inspect, and a WM_NOTIFY with lParam 0 has no header to
    // read.
    if (code == HC_ACTION && call->message == WM_NOTIFY && call->lParam != 0) {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(call->lParam);
        g_notifyWatch.codes.push_back(header->code);
        g_notifyWatch.senders.push_back(header->hwndFrom);
    }
    // Every call is passed on to the next hook, whether or not it was recorded.
    return CallNextHookEx(g_notifyWatch.hook, code, wParam, lParam);
}

}  // namespace

TEST_CASE("text services' notifications other than changes reach the window as WM_NOTIFY")
{
    RichEditFixture f(L"multiline=\"false\"");
    // The watch is reset so that nothing from an earlier test remains. The WH_CALLWNDPROC hook is
    // limited to this thread and sees messages sent to its windows.
    g_notifyWatch = NotifyWatch();
    g_notifyWatch.hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchNotify, NULL, GetCurrentThreadId());
    REQUIRE(g_notifyWatch.hook != NULL);

    ENLINK link = {};
    f.edit->GetTextHost()->TxNotify(EN_LINK, &link);
    SELCHANGE selection = {};
    f.edit->GetTextHost()->TxNotify(EN_SELCHANGE, &selection);
    // No record, nothing to send; a code of no interest is dropped.
    f.edit->GetTextHost()->TxNotify(EN_DROPFILES, NULL);
    f.edit->GetTextHost()->TxNotify(EN_UPDATE, &selection);
    // Unhooking before the checks keeps later messages out of the vectors.
    UnhookWindowsHookEx(g_notifyWatch.hook);

    // Only EN_LINK and EN_SELCHANGE are expected to be sent; EN_UPDATE is ruled out below.
    REQUIRE(g_notifyWatch.codes.size() >= 2);
    CHECK(g_notifyWatch.codes[0] == static_cast<UINT>(EN_LINK));
    CHECK(g_notifyWatch.senders[0] == f.window.Handle());
    // The host fills in the caller's own header with the window and the code before sending it.
    CHECK(link.nmhdr.hwndFrom == f.window.Handle());
    CHECK(link.nmhdr.code == static_cast<UINT>(EN_LINK));
    CHECK(g_notifyWatch.codes[1] == static_cast<UINT>(EN_SELCHANGE));
    for (const UINT code : g_notifyWatch.codes)
        CHECK(code != static_cast<UINT>(EN_UPDATE));
    // None of these notifications counts as a text change.
    CHECK(f.recorder.Count(L"textchanged") == 0);
}

TEST_CASE("a resize request from the text services sets the text box's size")
{
    RichEditFixture f(L"");
    CTxtWinHost* host = f.edit->GetTextHost();
    const CUIRect before = host->GetClientRect();
    REQRESIZE request = {};
    request.rc.right = 50;
    request.rc.bottom = 17;
    // The request's rectangle supplies only the size, width 50 and height 17; the box keeps its
    // left and top.
    host->TxNotify(EN_REQUESTRESIZE, &request);
    const CUIRect after = host->GetClientRect();
    CHECK(after.left == before.left);
    CHECK(after.top == before.top);
    CHECK(after.GetWidth() == 50);
    CHECK(after.GetHeight() == 17);

    // The cursor is the text services' only over the text box.
    const POINT outside = {after.right + 5, after.top + 5};
    // DoSetCursor answers false 5 pixels to the right of the box, leaving the cursor there to the
    // caller.
    CHECK_FALSE(host->DoSetCursor(NULL, outside));
    const POINT inside = {after.left + 5, after.top + 5};
    CHECK(host->DoSetCursor(NULL, inside));
}

TEST_CASE("dragging over the text selects it while the text services hold the mouse")
{
    RichEditFixture f(L"multiline=\"false\" text=\"select these words\"");
    const CUIRect client = f.edit->GetTextHost()->GetClientRect();
    const int y = (client.top + client.bottom) / 2;
    f.window.LeftDown(client.left + 1, y);
    // The press captures the mouse both in the host and in the paint manager, and the release
    // frees both.
    CHECK(f.edit->GetTextHost()->IsCaptured());
    CHECK(f.window.Manager().IsMouseCaptured());
    // Dragging from just inside the left edge to right − 2 covers the whole single-line text.
    f.window.MouseMove(client.right - 2, y, MK_LBUTTON);
    f.window.LeftUp(client.right - 2, y);
    CHECK_FALSE(f.edit->GetTextHost()->IsCaptured());
    CHECK_FALSE(f.window.Manager().IsMouseCaptured());
    CHECK(f.edit->GetSelectionType() != SEL_EMPTY);
    f.window.Char(L'x');
    // Typing over a selection of the whole text replaces all of it, leaving "x".
    CHECK(f.Text() == std::wstring(L"x"));
}

TEST_CASE("a rich edit built from skin markup, with attribute values cut short")
{
    SkinTest::TestWindow window;
    CDialogBuilder builder;
    // textpadding "0,4" has only two numbers, and the tip value is non-ASCII text.
    CControlUI* root = builder.BuildFromXml(LR"(<Window size="200,150"><VerticalLayout>
              <RichEdit name="search_text" height="30" multiline="false" rich="false" wantreturn="false"
                        textpadding="0,4" tipvalue="在这里输入你要搜索的内容" tipvaluecolor="#FFE3E1E3"
                        nativebkcolor="#FF2B2E36" text="start" />
            </VerticalLayout></Window>)",
                                            NULL, NULL, &window.Manager());
    REQUIRE(root != NULL);
    window.Attach(root);
    CControlUI* found = window.Manager().FindControlByName(L"search_text");
    REQUIRE(found != NULL);
    CRichEditUI* edit = static_cast<CRichEditUI*>(found->GetInterface(L"RichEdit"));
    REQUIRE(edit != NULL);
    CHECK_FALSE(edit->IsMultiline());
    CHECK_FALSE(edit->IsRich());
    CHECK(edit->GetTextPadding().top == 4);
    // "0,4" sets the top to 4 and leaves the bottom at 0.
    CHECK(edit->GetTextPadding().bottom == 0);
    // The non-ASCII tip text must come back unchanged.
    CHECK(edit->GetTipValue() == L"在这里输入你要搜索的内容");
    CHECK(std::wstring(edit->GetText().GetData()) == L"start");
    // The text box's top sitting 4 below the control's top shows that the padding reached the text
    // host.
    CHECK(edit->GetTextHost()->GetClientRect().top == edit->GetPos().top + 4);
}

TEST_CASE("odd attribute values leave a working edit")
{
    // Each value is malformed or out of range: negative or zero maxchar, an unknown or non-numeric
    // font, empty or bad colours, empty padding fields, large negative padding, and empty align
    // and multiline.
    const wchar_t* const attributes[] = {
        L"maxchar=\"-5\"",      L"maxchar=\"0\"",       L"font=\"999\"",
        L"font=\"x\"",          L"textcolor=\"\"",      L"textcolor=\"#zz\"",
        L"tipvaluecolor=\"#\"", L"textpadding=\",,,\"", L"textpadding=\"-9999,-9999,-9999,-9999\"",
        L"align=\"\"",          L"multiline=\"\"",
    };
    // Each edit must still get a text host, take the typed "ok" and survive a repaint.
    for (const wchar_t* list : attributes) {
        CAPTURE(std::wstring(list));
        RichEditFixture f(list);
        REQUIRE(f.edit->GetTextHost() != NULL);
        f.window.Char(L'o');
        f.window.Char(L'k');
        f.window.Repaint();
        CHECK(f.Text() == std::wstring(L"ok"));
    }
}
