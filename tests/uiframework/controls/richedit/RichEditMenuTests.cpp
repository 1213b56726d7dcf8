// The rich edit's context menu: its entries and their greyed states, and its commands as
// the window receives them (WM_COMMAND with the entry's id).

#include <doctest/doctest.h>

#include <windows.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "RichEditFixture.h"
#include "TxtWinHost.h"

using namespace SkinUI;
using SkinTest::RichEditFixture;

namespace {

// One item of a menu as ReadMenu finds it; id and text are only compared for items that are not
// separators.
struct MenuEntry
{
    UINT id;
    std::wstring text;
    bool separator;
    bool greyed;
};

std::vector<MenuEntry> ReadMenu(HMENU menu)
{
    std::vector<MenuEntry> entries;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        // 63 of the 64 wide characters, leaving the last for the terminating null.
        info.cch = 63;
        // Read by position (TRUE), so the entries come back in the order the menu shows them.
        GetMenuItemInfoW(menu, i, TRUE, &info);
        entries.push_back({info.wID, text, (info.fType & MFT_SEPARATOR) != 0, (info.fState & MFS_GRAYED) != 0});
    }
    return entries;
}

// The ids of the greyed entries, in menu order.
std::vector<UINT> GreyedIds(CRichEditUI* edit)
{
    // CreateEditMenu gives back a new menu, which the caller has to destroy once it has been read.
    HMENU menu = edit->CreateEditMenu();
    std::vector<UINT> greyed;
    for (const MenuEntry& entry : ReadMenu(menu)) {
        if (!entry.separator && entry.greyed)
            greyed.push_back(entry.id);
    }
    DestroyMenu(menu);
    return greyed;
}

// Gives an empty string when the clipboard cannot be opened, holds no Unicode text, or its data
// cannot be locked.
std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != NULL) {
        const wchar_t* locked = static_cast<const wchar_t*>(GlobalLock(data));
        if (locked != NULL)
            text = locked;
        // The clipboard is closed on every path after a successful open, so other programs can
        // reach it again.
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Watches the menus the thread opens: each is read when it is about to show, then closed.
struct MenuWatch
{
    int opened = 0;
    std::vector<MenuEntry> entries;
    HHOOK hook = NULL;
};
MenuWatch g_menuWatch;

// A WH_CALLWNDPROC hook sees each message sent to a window procedure on the thread; for
// WM_INITMENUPOPUP the wParam is the popup's menu, read before it shows.
LRESULT CALLBACK WatchMenus(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITMENUPOPUP) {
        ++g_menuWatch.opened;
        g_menuWatch.entries = ReadMenu(reinterpret_cast<HMENU>(call->wParam));
        // EndMenu closes the popup so the menu's modal loop returns and the test can go on.
        EndMenu();
    }
    // Every message is passed on, so the windows still receive the messages the hook watched.
    return CallNextHookEx(g_menuWatch.hook, code, wParam, lParam);
}

// A menu that did not close on its first message closes on this timer instead of holding
// the test.
void CALLBACK CloseStrayMenu(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
}

struct MenuWatchScope
{
    // Resets the shared record before hooking, so counts from an earlier test do not leak in; the
    // hook covers only the current thread.
    MenuWatchScope()
    {
        g_menuWatch = MenuWatch();
        g_menuWatch.hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchMenus, NULL, GetCurrentThreadId());
        // A thread timer with no window; its callback runs from whichever message loop is pumping,
        // the menu's modal loop included.
        timer = SetTimer(NULL, 0, 3000, &CloseStrayMenu);
    }
    ~MenuWatchScope()
    {
        // The destructor removes the timer and the hook before the fixture is destroyed, since the
        // scope is declared after it.
        KillTimer(NULL, timer);
        UnhookWindowsHookEx(g_menuWatch.hook);
    }
    UINT_PTR timer = 0;
};

void Command(RichEditFixture& f, UINT id)
{
    f.window.Send(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

}  // namespace

TEST_CASE("the context menu holds the seven edit commands in their order")
{
    RichEditFixture f(L"multiline=\"false\"");
    HMENU menu = f.edit->CreateEditMenu();
    REQUIRE(menu != NULL);
    const std::vector<MenuEntry> entries = ReadMenu(menu);
    DestroyMenu(menu);
    // Seven commands and two separators.
    REQUIRE(entries.size() == 9);
    const struct
    {
        UINT id;
        const wchar_t* text;
    } expected[] = {
        {kRichEditUndo, L"撤销(&U)"},
        {kRichEditRedo, L"重做(&R)"},
        {0, NULL},
        {kRichEditCut, L"剪切(&X)"},
        {kRichEditCopy, L"复制(&C)"},
        {kRichEditPaste, L"粘帖(&V)"},
        {kRichEditClear, L"清空(&L)"},
        {0, NULL},
        {kRichEditSelectAll, L"全选(&A)"},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        CAPTURE(i);
        // A NULL text in the table marks where a separator is expected.
        CHECK(entries[i].separator == (expected[i].text == NULL));
        if (expected[i].text != NULL) {
            CHECK(entries[i].id == expected[i].id);
            CHECK(entries[i].text == std::wstring(expected[i].text));
        }
    }
}

TEST_CASE("menu entries are greyed by read-only state, selection and undo history")
{
    struct Case
    {
        const char* name;
        const wchar_t* attributes;
        // Typing gives the edit an undo step, so Undo is no longer greyed.
        bool type;       // type one character first (gives an undo step)
        bool selectAll;  // select the whole text
        std::vector<UINT> greyed;
    };
    // Paste is greyed only in the read-only cases, and Copy stays available in read-only mode when
    // something is selected.
    const Case cases[] = {
        {"editable, no selection",
         L"text=\"abc\"",
         false,
         false,
         {kRichEditUndo, kRichEditRedo, kRichEditCut, kRichEditCopy, kRichEditClear}},
        {"editable, selection", L"text=\"abc\"", false, true, {kRichEditUndo, kRichEditRedo}},
        {"editable, after typing", L"", true, false, {kRichEditRedo, kRichEditCut, kRichEditCopy, kRichEditClear}},
        {"read-only, selection",
         L"text=\"abc\" readonly=\"true\"",
         false,
         true,
         {kRichEditUndo, kRichEditRedo, kRichEditCut, kRichEditPaste, kRichEditClear}},
        {"read-only, no selection",
         L"text=\"abc\" readonly=\"true\"",
         false,
         false,
         {kRichEditUndo, kRichEditRedo, kRichEditCut, kRichEditCopy, kRichEditPaste, kRichEditClear}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RichEditFixture f(c.attributes);
        if (c.type)
            f.window.Char(L'x');
        if (c.selectAll)
            f.edit->SetSelAll();
        CHECK(GreyedIds(f.edit) == c.greyed);
    }
}

// The three typed characters give an undo history, so Undo and Redo have something to act on after
// Clear.
TEST_CASE("the menu's commands act on the focused edit")
{
    RichEditFixture f(L"multiline=\"false\"");
    f.window.Char(L'a');
    f.window.Char(L'b');
    f.window.Char(L'c');

    Command(f, kRichEditSelectAll);
    CHECK(f.edit->GetSelectionType() != SEL_EMPTY);
    Command(f, kRichEditClear);
    CHECK(f.Text().empty());
    Command(f, kRichEditUndo);
    CHECK(f.Text() == std::wstring(L"abc"));
    Command(f, kRichEditRedo);
    CHECK(f.Text().empty());
}

TEST_CASE("copy, paste and cut from the menu go through the clipboard")
{
    RichEditFixture f(L"multiline=\"false\"");
    std::wstring copied, pasted, afterCut, cut;
    // The clipboard is the whole display's: another program may write it between two
    // steps, and then the steps are tried again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        f.edit->SetText(L"abc");
        Command(f, kRichEditSelectAll);
        Command(f, kRichEditCopy);
        copied = ClipboardText(f.window.Handle());
        Command(f, kRichEditClear);
        Command(f, kRichEditPaste);
        pasted = f.Text();
        f.edit->SetSel(0, 1);
        Command(f, kRichEditCut);
        afterCut = f.Text();
        cut = ClipboardText(f.window.Handle());
        // Copy must fill the clipboard with the selection, Paste put it back, and Cut of the first
        // character move only that character.
        if (copied == L"abc" && pasted == L"abc" && afterCut == L"bc" && cut == L"a")
            break;
    }
    CHECK(copied == std::wstring(L"abc"));
    CHECK(pasted == std::wstring(L"abc"));
    CHECK(afterCut == std::wstring(L"bc"));
    CHECK(cut == std::wstring(L"a"));
}

TEST_CASE("menu commands are ignored while the edit does not have the focus")
{
    RichEditFixture f(L"multiline=\"false\" text=\"keep\"");
    // With the focus on the other control, Select All and Clear must both do nothing.
    f.other->SetFocus();
    Command(f, kRichEditSelectAll);
    Command(f, kRichEditClear);
    CHECK(f.Text() == std::wstring(L"keep"));
}

TEST_CASE("a right click in the box opens the edit menu; one beside it does not")
{
    // The third argument, false, starts the test with the focus on the other control, so the right
    // click has to move the focus itself.
    RichEditFixture f(L"multiline=\"false\" text=\"abc\" readonly=\"true\"", false, false);
    MenuWatchScope watch;
    REQUIRE(g_menuWatch.hook != NULL);
    // The text host's client rect rather than the control's position, so the click is sure to land
    // on the text area.
    const CUIRect box = f.edit->GetTextHost()->GetClientRect();
    const CUIRect other = f.other->GetPos();
    f.window.RightDown(other.left + 5, other.top + 5);
    f.window.RightUp(other.left + 5, other.top + 5);
    f.window.PumpUntilIdle();
    CHECK(g_menuWatch.opened == 0);

    f.window.RightDown(box.left + 5, box.top + 5);
    // Checked between the button's down and up: the press alone focuses the edit.
    CHECK(f.edit->IsFocused());
    f.window.RightUp(box.left + 5, box.top + 5);
    f.window.PumpUntilIdle();
    REQUIRE(g_menuWatch.opened == 1);
    REQUIRE(g_menuWatch.entries.size() == 9);
    // Index 5 is Paste: undo, redo, a separator, cut, copy, then paste.
    CHECK(g_menuWatch.entries[5].text == std::wstring(L"粘帖(&V)"));
    CHECK(g_menuWatch.entries[5].greyed);  // read-only: nothing can be pasted
    // Index 8 is Select All, which stays enabled in a read-only box.
    CHECK_FALSE(g_menuWatch.entries[8].greyed);
}
