/*
 * Drives the launcher's main window through MainWindowFixture with posted keystrokes, status texts
 * and result lists stamped with the window's expected sequence. Checks cover the rows, layouts,
 * selection, colours and the shell requests that RecordedShell captures. Theme cases change the
 * shared ThemeSettings singleton and put it back before they end, because later cases expect the
 * night theme. The start cases call StartMainWindow directly, with thread hooks that destroy the
 * window at chosen messages, and read the failure lines from the captured debug output. The
 * failure box is swapped for a recorder.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <string>

#include "LabelUI.h"
#include "DebuggerOutputCapture.h"
#include "ListUI.h"
#include "LocalSearch.h"
#include "MainWindowFixture.h"
#include "MenuRecords.h"
#include "MenuWnd.h"
#include "RichEditUI.h"
#include "ScrollBarUI.h"
#include "SearchResult.h"
#include "StartFailure.h"
#include "TextUtil.h"
#include "ThemeSettings.h"
#include "WideStringMaker.h"

// The launcher's main window on its own skin: typing, the layouts, the calculator row, the
// results in batches, the keys, stale answers, themes and the tray menu's commands.

using namespace SkinUI;

namespace {

// Header titles as the window writes them, compared as written against HeaderRow(...)->GetTitle()
// for the calculator, applications and files sections.
const wchar_t kCalculatorTitle[] = L"\u8ba1\u7b97\u5668";
const wchar_t kApplicationsTitle[] = L"\u684c\u9762\u5e94\u7528";
const wchar_t kFilesTitle[] = L"\u6587\u4ef6\u5217\u8868";

// Each UTF-16 unit of the clipboard text is cut to a char, so only ASCII answers such as "42"
// compare as written. A clipboard that cannot be opened, or that holds no text, gives an empty
// string.
std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(NULL))
        return text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != NULL) {
        const wchar_t* wide = static_cast<const wchar_t*>(GlobalLock(data));
        // The NULL check covers a GlobalLock that failed.
        for (const wchar_t* p = wide; p != NULL && *p != 0; ++p)
            text += static_cast<char>(*p);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Three application rows under their header, then the first batch of 120 files.
void ShowMixedResults(MainWindowFixture& f)
{
    // IndexReady comes first so typing starts a search and sets the expected sequence that both
    // posts are stamped with. The rows are then: 0, the applications header; 1 to 3, the
    // applications; 4, the files header; 5 onwards, the files.
    f.IndexReady();
    f.Type(L"note");
    f.PostApplications({"C:\\windows\\notepad.exe", "C:\\windows\\system32\\calc.exe", "C:\\tools\\nodate.exe"});
    f.PostFiles(NumberedPaths("note", 120), 50);
}

}  // namespace

TEST_CASE("typing into the mini box grows the window into the list layout, and emptying it shrinks it back")
{
    // No engine is made here; the case looks only at the layouts and the focus.
    MainWindowFixture f(false);
    CMainWnd* w = f.Window();
    REQUIRE_FALSE(w->IsListLayoutShown());
    const int miniHeight = f.WindowHeight();
    CHECK(w->GetPaintManager().GetFocus() == w->GetMiniSearchEdit());

    f.Type(L"ab");
    CHECK(w->IsListLayoutShown());
    // The first character moved over to the list layout's edit; the second went on there.
    CHECK(f.ListText() == L"ab");
    CHECK(w->GetPaintManager().GetFocus() == w->GetSearchEdit());
    CHECK(f.WindowHeight() > miniHeight);
    CHECK(w->GetPaintManager().FindControlByName(L"searh_box")->IsVisible());
    CHECK_FALSE(w->GetPaintManager().FindControlByName(L"searh_box_mini")->IsVisible());

    // Erasing the last character switches back, so Erase reads the mini edit once the list layout
    // is gone.
    f.Erase();
    CHECK_FALSE(w->IsListLayoutShown());
    CHECK(f.WindowHeight() == miniHeight);
    CHECK(f.MiniText().empty());
    CHECK(w->GetPaintManager().GetFocus() == w->GetMiniSearchEdit());
    CHECK(w->GetPaintManager().FindControlByName(L"searh_box_mini")->IsVisible());
    CHECK(f.RowCount() == 0);
}

TEST_CASE("calculator answers: one row under the calculator header, copied by Enter")
{
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* row;  // null: not calculated
    };
    // "1+2=" and "1/4=" are calculated, the quotient with six decimals. An unbalanced parenthesis,
    // letters and a bare "=" fall back to a name search.
    const Case cases[] = {
        {L"1+2=", L"1+2=3"}, {L"1/4=", L"1/4=0.250000"}, {L"(1+2=", NULL}, {L"a=b=", NULL}, {L"=", NULL},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.typed, c.typed + wcslen(c.typed)));
        MainWindowFixture f;
        f.IndexReady();
        f.Type(c.typed);
        if (c.row == NULL) {
            // Searched as a name instead.
            CHECK(f.Window()->GetExpectedSequence() != 0);
            CHECK(f.RowCount() == 0);
            continue;
        }
        // Two rows: the calculator header at 0 and the answer at 1.
        REQUIRE(f.RowCount() == 2);
        REQUIRE(f.HeaderRow(0) != NULL);
        CHECK(f.HeaderRow(0)->GetTitle() == kCalculatorTitle);
        REQUIRE(f.ResultRow(1) != NULL);
        CHECK(f.ResultRow(1)->GetKind() == CFileListContainerElementUI::kCalculatorKind);
        CHECK(f.ResultRow(1)->GetFileName() == c.row);
        CHECK(f.ResultRow(1)->GetFilePath() == L"\u70b9\u51fb\u590d\u5236\u8ba1\u7b97\u7ed3\u679c");
        CHECK(f.Window()->GetExpectedSequence() == 0);
    }

    MainWindowFixture f;
    // No IndexReady here: the answer is made even before the index is ready. Enter on it puts only
    // the result, 42, on the clipboard and sends nothing to the shell.
    f.Type(L"6*7=");
    f.Key(VK_DOWN);
    REQUIRE(f.Selected() == 1);
    f.Key(VK_RETURN);
    CHECK(ClipboardText() == "42");
    CHECK(RecordedShell::requests.empty());
}

TEST_CASE("results: applications and files under their headers, 50 rows at a time, more while scrolling")
{
    MainWindowFixture f;
    // Taken before anything is posted, so the last check shows every posted list was freed.
    const size_t liveBefore = SearchResultList::LiveBytes();
    ShowMixedResults(f);
    REQUIRE(f.HeaderRow(0) != NULL);
    CHECK(f.HeaderRow(0)->GetTitle() == kApplicationsTitle);
    CHECK(f.HeaderRow(0)->GetSummary().empty());
    // The cut name with the tool's description in full-width brackets; none without one.
    CHECK(f.ResultRow(1)->GetFileName().find(L"notepad\uff08") == 0);
    CHECK(f.ResultRow(3)->GetFileName() == L"nodate");
    REQUIRE(f.HeaderRow(4) != NULL);
    CHECK(f.HeaderRow(4)->GetTitle() == kFilesTitle);
    // The summary carries 123, the three applications plus 120 files, and the 50 ms posted,
    // written as 0.05 seconds.
    CHECK(f.HeaderRow(4)->GetSummary() == L"\u5171\u641c\u7d22\u5230123\u4e2a\u6587\u4ef6\uff0c\u8017\u65f60.05\u79d2");
    // The 5 is two headers plus three applications. Files are added 50 at a time, so 70 of the 120
    // wait in the queue.
    CHECK(f.RowCount() == 5 + 50);
    CHECK(f.Selected() == 1);
    CHECK(f.Window()->QueuedResultCount() == 70);
    CHECK(f.ResultRow(5)->GetFileName() == L"note0.txt");
    CHECK(f.ResultRow(5)->GetFilePath() == L"C:\\files\\note0.txt");

    CListUI* list = f.Window()->GetResultList();
    // Each scroll to the bottom followed by a pump adds the next batch: 50 more to reach 100, then
    // the last 20.
    list->ScrollToBottom();
    f.Pump();
    CHECK(f.RowCount() == 5 + 100);
    list->ScrollToBottom();
    f.Pump();
    CHECK(f.RowCount() == 5 + 120);
    CHECK(f.Window()->QueuedResultCount() == 0);
    // The engine's list was the queue, and it is freed once shown.
    CHECK(SearchResultList::LiveBytes() == liveBefore);
}

TEST_CASE("only files: the files header is row 0 and counts the files alone; no hit shows the empty picture")
{
    MainWindowFixture f;
    f.IndexReady();
    f.Type(L"x");
    // With 3 files and 1234 ms, the summary reads 3 and 1.23 seconds, and there are 4 rows: the
    // header plus three files.
    f.PostFiles(NumberedPaths("x", 3), 1234);
    REQUIRE(f.HeaderRow(0) != NULL);
    CHECK(f.HeaderRow(0)->GetSummary() == L"\u5171\u641c\u7d22\u52303\u4e2a\u6587\u4ef6\uff0c\u8017\u65f61.23\u79d2");
    CHECK(f.RowCount() == 4);

    // The keyword becomes "xy": the old rows go and the searching label shows until an answer
    // comes.
    f.Type(L"y");
    CHECK(f.RowCount() == 0);
    CHECK(f.Window()->GetSearchingLabel()->IsVisible());
    // An empty answer leaves no rows. The label's text changes, and the list takes the empty
    // background picture.
    f.PostFiles(std::vector<std::string>(), 0);
    CHECK(f.Window()->GetSearchingLabel()->GetText() ==
          L"\u5594\u5537\uff0c\u6ca1\u6709\u641c\u7d22\u5230\u76f8\u5173\u6587\u4ef6");
    CHECK(std::wstring(f.Window()->GetResultList()->GetBkImage()).find(L"list_empty.png") != std::wstring::npos);
}

TEST_CASE("stale answers: results for an older keyword or after a calculator answer are dropped")
{
    MainWindowFixture f;
    f.IndexReady();
    const size_t liveBefore = SearchResultList::LiveBytes();
    // Each character typed starts a new search with its own sequence: older belongs to "ab", newer
    // to "abc".
    f.Type(L"ab");
    const uint32_t older = f.Window()->GetExpectedSequence();
    f.Type(L"c");
    const uint32_t newer = f.Window()->GetExpectedSequence();
    REQUIRE(newer != older);

    // Stamped with the older sequence, the list is dropped: no rows appear and the searching label
    // stays.
    f.PostFiles(MakeResultList(NumberedPaths("ab", 5), older), 10);
    CHECK(f.RowCount() == 0);
    CHECK(f.Window()->GetSearchingLabel()->IsVisible());
    f.PostFiles(MakeResultList(NumberedPaths("abc", 2), newer), 10);
    // Three rows: the files header plus the two "abc" files.
    CHECK(f.RowCount() == 3);

    // A slow answer for "abc" arrives after the user asked the calculator.
    f.Erase();
    f.Type(L"2*3=");
    // Still stamped with the "abc" sequence. The calculator answer stays alone, as header and
    // answer, and the late list is dropped.
    f.PostFiles(MakeResultList(NumberedPaths("late", 4), newer), 10);
    REQUIRE(f.RowCount() == 2);
    CHECK(f.ResultRow(1)->GetFileName() == L"2*3=6");
    // Dropped lists are freed as well as shown ones, so the live bytes come back to their starting
    // value.
    CHECK(SearchResultList::LiveBytes() == liveBefore);
}

TEST_CASE("text typed while the index is built is searched when it is ready; the status corner shows progress")
{
    MainWindowFixture f;
    // Any status other than the ready one shows in the status label and holds searches back: the
    // expected sequence stays 0 after typing.
    f.PostStatus(L"\u6b63\u5728\u626b\u63cfC\u76d8...");
    CHECK(f.Window()->GetStatusLabel()->IsVisible());
    CHECK(f.Window()->GetStatusLabel()->GetText() == L"\u6b63\u5728\u626b\u63cfC\u76d8...");
    f.Type(L"report");
    CHECK(f.Window()->GetExpectedSequence() == 0);
    // Once ready, the status label hides and the pending text "report" is searched, with the
    // keyword shown in the searching label.
    f.IndexReady();
    CHECK_FALSE(f.Window()->GetStatusLabel()->IsVisible());
    CHECK(f.Window()->GetExpectedSequence() != 0);
    CHECK(f.Window()->GetSearchingLabel()->IsVisible());
    CHECK(std::wstring(f.Window()->GetSearchingLabel()->GetText()).find(L"report") != std::wstring::npos);
}

TEST_CASE("the status corner, hidden in the skin, is painted by the window's own repaint when it shows and hides")
{
    MainWindowFixture f;
    int width = 0;
    // The first picture paints the whole window and gives the row width; its pixels are not used.
    f.Picture(&width);
    const CLabelUI* label = f.Window()->GetStatusLabel();
    const wchar_t* const texts[] = {L"\u6b63\u5728\u626b\u63cfC\u76d8...", L"\u521d\u59cb\u5316\u5b8c\u6210"};
    for (const wchar_t* text : texts) {
        CAPTURE(std::wstring(text));
        // own holds only what the window invalidated for the status change, and whole holds a full
        // repaint. Equal pixels show that the window's own repaint covered everything the change
        // touched.
        f.PostStatus(text);
        const std::vector<DWORD> own = f.Picture();
        f.Window()->GetPaintManager().InvalidateWholeWindow();
        const std::vector<DWORD> whole = f.Picture();
        REQUIRE(own.size() == whole.size());
        int missed = 0;
        for (size_t i = 0; i < own.size(); ++i)
            missed += own[i] != whole[i] ? 1 : 0;
        CHECK(missed == 0);
        if (label->IsVisible()) {
            // The text is there: the label's place is not all one colour.
            const RECT place = label->GetPos();
            REQUIRE_FALSE(IsRectEmpty(&place));
            int inked = 0;
            // Rows in the pixel vector are width long, so pixel (x, y) is at y * width + x. The
            // label's top-left pixel is taken as its background, and more than 50 differing pixels
            // show text was drawn.
            const DWORD background = whole[place.top * width + place.left];
            for (int y = place.top; y < place.bottom; ++y) {
                // x is capped at the picture's width so a label wider than the window reads no
                // pixel of the next row.
                for (int x = place.left; x < place.right && x < width; ++x)
                    inked += whole[y * width + x] != background ? 1 : 0;
            }
            CHECK(inked > 50);
        }
    }
    // The last status posted is the ready one, which hides the label again.
    CHECK_FALSE(label->IsVisible());
}

TEST_CASE("Up and Down move over header rows, Home goes to the first row")
{
    MainWindowFixture f;
    ShowMixedResults(f);
    // After the results arrive, row 1, the first application, is selected.
    REQUIRE(f.Selected() == 1);
    // Two Downs from row 1 go to 2 and then to 3, the last application.
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    CHECK(f.Selected() == 3);
    f.Key(VK_DOWN);  // over the files header
    CHECK(f.Selected() == 5);
    f.Key(VK_UP);
    CHECK(f.Selected() == 3);
    // Home from row 3 goes back to row 1.
    f.Key(VK_HOME);
    CHECK(f.Selected() == 1);
    // At the first row Home is left to the edit.
    CHECK_FALSE(f.Window()->SelectFirstItem());
    f.Key(VK_UP);  // above row 1 is the header: no selection
    // -1 means no row is selected.
    CHECK(f.Selected() == -1);
    // The edit kept the keyboard all along.
    CHECK(f.Window()->GetPaintManager().GetFocus() == f.Window()->GetSearchEdit());
    CHECK(f.ListText() == L"note");

    // Moving down the list brings the rest of the files in as the list scrolls.
    for (int i = 0; i < 200 && f.Selected() != f.RowCount() - 1; ++i)
        f.Key(VK_DOWN);
    // Reaching the last row takes more than 120 Downs from no selection. The scrolling has to pull
    // in the two remaining batches, and the loop's bound of 200 stops a selection that never
    // moves.
    CHECK(f.RowCount() == 5 + 120);
    CHECK(f.Selected() == f.RowCount() - 1);
    f.Key(VK_DOWN);  // from the last row nothing happens
    CHECK(f.Selected() == f.RowCount() - 1);
}

TEST_CASE("Enter opens the selected file, Ctrl+Enter its folder, Enter with no selection the web search, Esc hides")
{
    MainWindowFixture f;
    ShowMixedResults(f);
    // Three Downs from row 1: to 2, to 3, then to 5 over the files header at 4.
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    f.Key(VK_DOWN);
    REQUIRE(f.Selected() == 5);
    // Enter sends the file's full path with an empty verb.
    f.Key(VK_RETURN);
    REQUIRE(RecordedShell::requests.size() == 1);
    CHECK(RecordedShell::requests[0].file == L"C:\\files\\note0.txt");
    CHECK(RecordedShell::requests[0].verb.empty());

    // Ctrl+Enter opens explorer.exe with /select and the quoted path, so the folder opens with the
    // file marked.
    f.CtrlKey(VK_RETURN);
    REQUIRE(RecordedShell::requests.size() == 2);
    CHECK(RecordedShell::requests[1].file.find(L"explorer.exe") != std::wstring::npos);
    CHECK(RecordedShell::requests[1].parameters == L"/select,\"C:\\files\\note0.txt\"");

    // Four Ups from row 5: to 3, 2, 1, then none.
    f.Key(VK_UP);
    f.Key(VK_UP);
    f.Key(VK_UP);
    f.Key(VK_UP);
    REQUIRE(f.Selected() == -1);
    f.Erase();
    f.Type(L"C# a&b");
    // The selection is cleared and the record emptied, so this Enter takes the no-selection path
    // and is the only request counted.
    f.Window()->GetResultList()->UnSelectAllItems();
    RecordedShell::requests.clear();
    f.Key(VK_RETURN);
    REQUIRE(RecordedShell::requests.size() == 1);
    // The query is percent-encoded: "#" becomes %23, the space %20 and "&" %26.
    CHECK(RecordedShell::requests[0].file == L"https://www.baidu.com/s?wd=C%23%20a%26b");

    CHECK(IsWindowVisible(f.Handle()));
    // Esc hides the window; the handle stays valid and the object is not deleted.
    f.Key(VK_ESCAPE);
    CHECK_FALSE(IsWindowVisible(f.Handle()));
}

TEST_CASE("rows: header rows open nothing, clicks give the keyboard back to the edit, names keep their &")
{
    MainWindowFixture f;
    f.IndexReady();
    f.Type(L"r");
    // 251 characters plus ".txt" make a 255-character name. With the 8 characters of "C:\docs\"
    // the path is 263 long, past MAX_PATH's 260.
    const std::string longName(251, 'n');
    f.PostFiles({"C:\\docs\\R&D.docx", "C:\\docs\\plan.txt", "C:\\docs\\" + longName + ".txt"}, 5);
    REQUIRE(f.RowCount() == 4);
    // A 255-character name: shown whole, with its icon (a path past MAX_PATH on the way).
    CHECK(f.ResultRow(3)->GetFileName() == std::wstring(longName.begin(), longName.end()) + L".txt");
    CHECK(std::wstring(f.ResultRow(3)->GetIconControl()->GetBkImage()).find(L"file_ico") != std::wstring::npos);
    CHECK(f.ResultRow(1)->GetFileName() == L"R&D.docx");
    // DT_NOPREFIX stops "&" being taken as a mnemonic prefix, so "R&D" shows its ampersand.
    CHECK((f.ResultRow(1)->GetNameLabel()->GetTextStyle() & DT_NOPREFIX) != 0);
    CHECK((f.ResultRow(1)->GetPathLabel()->GetTextStyle() & DT_NOPREFIX) != 0);

    // The notifications go straight to the handlers with a header row as sender; none of them may
    // reach the shell.
    NotifyMessage onHeader;
    onHeader.type = L"itemclick";
    onHeader.sender = f.Row(0);
    f.Window()->OnItemClick(onHeader);
    onHeader.type = L"itemactivate";
    f.Window()->OnItemActivate(onHeader);
    onHeader.type = L"itemspacekey";
    f.Window()->OnItemSpaceKey(onHeader);
    CHECK(RecordedShell::requests.empty());

    // A row that took the keyboard hands it back to the edit.
    f.Row(2)->SetFocus();
    f.Pump();
    CHECK(f.Window()->GetPaintManager().GetFocus() == f.Window()->GetSearchEdit());
    NotifyMessage onRow;
    onRow.type = L"itemclick";
    onRow.sender = f.Row(2);
    // A click on row 2 opens plan.txt, while the keyboard stays in the edit, so the next character
    // is appended: "r" plus "x".
    f.Window()->OnItemClick(onRow);
    REQUIRE(RecordedShell::requests.size() == 1);
    CHECK(RecordedShell::requests[0].file == L"C:\\docs\\plan.txt");
    CHECK(f.Window()->GetPaintManager().GetFocus() == f.Window()->GetSearchEdit());
    f.Type(L"x");
    CHECK(f.ListText() == L"rx");
}

TEST_CASE("row colours follow every selection change, in both themes")
{
    ThemeSettings& theme = ThemeSettings::Instance();
    // skin1 switches to the day theme and skin2 to the night one. The colours are read after the
    // switch, so each pass compares against its own theme.
    for (int themeNumber : {ThemeSettings::kNightTheme, ThemeSettings::kDayTheme}) {
        CAPTURE(themeNumber);
        MainWindowFixture f;
        f.Window()->RunMenuCommand(themeNumber == ThemeSettings::kDayTheme ? L"skin1" : L"skin2");
        const ThemeColors colors = theme.Colors();
        f.IndexReady();
        f.Type(L"q");
        f.PostFiles(NumberedPaths("q", 3), 1);
        // The first row, selected as the files arrive, takes the selected colours at once.
        REQUIRE(f.Selected() == 1);
        CHECK(f.ResultRow(1)->GetNameLabel()->GetTextColor() == colors[kThemeSelectedName]);
        CHECK(f.ResultRow(1)->GetPathLabel()->GetTextColor() == colors[kThemeSelectedPath]);
        CHECK(f.ResultRow(2)->GetNameLabel()->GetTextColor() == colors[kThemeNormalName]);
        f.Key(VK_DOWN);
        CHECK(f.ResultRow(1)->GetNameLabel()->GetTextColor() == colors[kThemeNormalName]);
        CHECK(f.ResultRow(1)->GetPathLabel()->GetTextColor() == colors[kThemeNormalPath]);
        CHECK(f.ResultRow(2)->GetNameLabel()->GetTextColor() == colors[kThemeSelectedName]);
        // Taken away by a Ctrl+click on the selected row.
        const RECT row = f.Row(2)->GetPos();
        // The click lands at the centre of row 2's position. It is sent, not posted, so both
        // button messages are handled before the pump.
        const LPARAM point = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
        SendMessageW(f.Handle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, point);
        SendMessageW(f.Handle(), WM_LBUTTONUP, MK_CONTROL, point);
        f.Pump();
        CHECK_FALSE(f.ResultRow(2)->IsSelected());
        CHECK(f.ResultRow(2)->GetNameLabel()->GetTextColor() == colors[kThemeNormalName]);
    }
    // ThemeSettings is one shared instance, so the night theme that the other cases expect is set
    // back.
    theme.SetCurrentTheme(ThemeSettings::kNightTheme);
}

TEST_CASE("themes: every themed control and the rows already shown take the scheme switched to")
{
    ThemeSettings& theme = ThemeSettings::Instance();
    MainWindowFixture f;
    f.IndexReady();
    f.Type(L"t");
    f.PostFiles(NumberedPaths("t", 2), 1);
    struct Case
    {
        const wchar_t* command;
        DWORD background;
        DWORD selectedBack;
        const wchar_t* logo;
    };
    // The expected list, edit and mini-box backgrounds, the selected row's background and the logo
    // folder for each command.
    const Case cases[] = {
        {L"skin1", 0xFFFFFFFF, 0xFF2580B9, L"skin_white/logo.png"},
        {L"skin2", 0xFF2B2E36, 0xFF9E373E, L"skin_black/logo.png"},
    };
    for (const Case& c : cases) {
        f.Window()->RunMenuCommand(c.command);
        const ThemeColors colors = theme.Colors();
        CListUI* list = f.Window()->GetResultList();
        CHECK(list->GetBkColor() == c.background);
        CHECK(list->GetListInfo()->selectedBkColor == c.selectedBack);
        CHECK(f.Window()->GetSearchEdit()->GetBkColor() == c.background);
        CHECK(f.Window()->GetSearchEdit()->GetTextColor() == colors[kThemeEditText]);
        CHECK(f.Window()->GetPaintManager().FindControlByName(L"searh_box_mini")->GetBkColor() == c.background);
        CHECK(std::wstring(f.Window()->GetPaintManager().FindControlByName(L"logo")->GetBkImage()).find(c.logo) !=
              std::wstring::npos);
        CHECK(f.HeaderRow(0)->GetTitle() == kFilesTitle);
        CHECK(f.ResultRow(1)->GetNameLabel()->GetTextColor() == colors[kThemeSelectedName]);
        CHECK(f.ResultRow(2)->GetNameLabel()->GetTextColor() == colors[kThemeNormalName]);
    }
    // The loop ends on skin2, so the night theme is current again without another call.
    CHECK(theme.CurrentTheme() == ThemeSettings::kNightTheme);
}

TEST_CASE("a third theme in the table: its menu item switches to it, the menu marks it alone, its pictures show")
{
    ThemeSettings& themes = ThemeSettings::Instance();
    // A copy of the whole singleton, written back at the end so the added theme does not outlive
    // this case.
    const ThemeSettings saved = themes;
    // Theme number 2 under the command skin3, with the first theme's colours and its own image
    // folder. Its background is changed so the switch can be seen on the mini box.
    ThemeRecord third = {2, L"skin3", themes.Themes().front().colors, L"img/skin_grey/"};
    third.colors.colors[kThemeBackground] = 0xFF808080;
    themes.AddTheme(third);
    {
        MainWindowFixture f(false);
        f.Window()->RunMenuCommand(L"skin3");
        CHECK(themes.CurrentTheme() == 2);
        CHECK(f.Window()->GetPaintManager().FindControlByName(L"searh_box_mini")->GetBkColor() == 0xFF808080);
        // The mini logo's image is built from the theme's image folder.
        CHECK(std::wstring(f.Window()->GetPaintManager().FindControlByName(L"logo_mini")->GetBkImage()) ==
              L"file='img/skin_grey/logo.png'");
        f.Window()->OpenTrayMenu();
        REQUIRE(f.Window()->GetTrayMenu() != NULL);
        CHECK(CMenuWnd::IsItemCheckedByName(L"skin3"));
        CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"skin1"));
        CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"skin2"));
        f.Window()->RunMenuCommand(L"skin1");
        f.Window()->OpenTrayMenu();
        CHECK(CMenuWnd::IsItemCheckedByName(L"skin1"));
        CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"skin3"));
    }
    themes = saved;
}

TEST_CASE("tray menu: opens with the theme's check mark, its commands arrive as records, exit closes")
{
    MainWindowFixture f(false);
    f.Window()->OpenTrayMenu();
    REQUIRE(f.Window()->GetTrayMenu() != NULL);
    // The night theme is current at the start, so skin2 carries the check mark.
    CHECK(CMenuWnd::IsItemCheckedByName(L"skin2"));
    CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"skin1"));
    // No countdown program beside the tests: nothing runs, and the mark says so.
    CHECK_FALSE(CMenuWnd::IsItemCheckedByName(L"shutdown"));

    // Every record posted must be given back by the window, whatever its name, so the count
    // returns to this value.
    const int outstanding = MenuItemCommand::OutstandingCount();
    auto post = [&](const wchar_t* name) {
        MenuItemCommand* record = MenuItemCommand::Allocate();
        REQUIRE(record != NULL);
        // The names copied here are short, well within the record's name buffer.
        wcscpy(record->name, name);
        PostMessageW(f.Handle(), kMenuCommandMessage, reinterpret_cast<WPARAM>(record), 0);
        f.Pump();
    };
    post(L"skin1");
    CHECK(ThemeSettings::Instance().CurrentTheme() == ThemeSettings::kDayTheme);
    post(L"SKIN2");  // the theme items compare exactly
    CHECK(ThemeSettings::Instance().CurrentTheme() == ThemeSettings::kDayTheme);
    post(L"skin2");
    CHECK(ThemeSettings::Instance().CurrentTheme() == ThemeSettings::kNightTheme);
    post(L"nothing");
    CHECK(MenuItemCommand::OutstandingCount() == outstanding);
    // A null record is taken as handled and changes nothing.
    CHECK(SendMessageW(f.Handle(), kMenuCommandMessage, 0, 0) == 0);
    CHECK_FALSE(f.Deleted());

    // exit deletes the window object, which sets Deleted. The fixture's destructor then leaves
    // DestroyWindow out.
    post(L"exit");
    CHECK(f.Deleted());
}

TEST_CASE("hot keys: show brings the window back with the keyboard in the edit; unknown ids change nothing")
{
    MainWindowFixture f(false);
    // Esc hides the window, so the show hot key has something to bring back.
    f.Key(VK_ESCAPE);
    REQUIRE_FALSE(IsWindowVisible(f.Handle()));
    // An id the window does not know leaves it hidden.
    SendMessageW(f.Handle(), WM_HOTKEY, 0x1234, 0);
    CHECK_FALSE(IsWindowVisible(f.Handle()));
    SendMessageW(f.Handle(), WM_HOTKEY, CMainWnd::kShowHotKeyId, 0);
    CHECK(IsWindowVisible(f.Handle()));
    CHECK(f.Window()->GetPaintManager().GetFocus() == f.Window()->GetMiniSearchEdit());
    // No capture library beside the tests: the capture key does nothing.
    SendMessageW(f.Handle(), WM_HOTKEY, CMainWnd::kCaptureHotKeyId, 0);
    // A left-button-up from the tray icon, as the tray sends it, leaves the shown window visible.
    SendMessageW(f.Handle(), CMainWnd::kTrayNotifyMessage, 0, WM_LBUTTONUP);
    CHECK(IsWindowVisible(f.Handle()));
}

TEST_CASE("the system menu's close, with the low bits Windows sets, closes the window")
{
    MainWindowFixture f(false);
    // 0x2 sits in the low four bits of the command. The window closes only if it compares the
    // command with those bits left out.
    SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE | 0x2, 0);
    f.Pump();
    CHECK(f.Deleted());
}

namespace {

bool IsLauncherWindow(HWND window)
{
    wchar_t className[32] = {0};
    // The buffer holds up to 31 characters. A failed GetClassNameW returns 0 and counts as not the
    // launcher's window.
    return GetClassNameW(window, className, 32) && std::wstring(className) == L"MainWnd";
}

BOOL CALLBACK CountLauncherWindow(HWND window, LPARAM found)
{
    // Returning TRUE keeps EnumThreadWindows going, so every window of the thread is counted.
    if (IsLauncherWindow(window))
        ++*reinterpret_cast<int*>(found);
    return TRUE;
}

// The launcher's windows that still exist on this thread.
int LauncherWindowsLeft()
{
    int count = 0;
    // EnumThreadWindows visits the thread's windows that are not children, so row and edit
    // controls are not counted.
    EnumThreadWindows(GetCurrentThreadId(), &CountLauncherWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Where a case ended the launcher's window, as another program's hook would: once, the first
// time its condition holds.
struct WindowEnd
{
    // Reset by StartWithHook before each start. It lets each hook destroy the window at most once,
    // even when its condition holds again.
    static bool ended;

    static void At(HWND window)
    {
        if (ended || !IsLauncherWindow(window))
            return;
        ended = true;
        DestroyWindow(window);
    }
};
bool WindowEnd::ended = false;

// Ends the window as a WM_WINDOWPOSCHANGED that `Ends` picks returns: the last message of a
// step, after which the start sends the window nothing more.
template <bool (*Ends)(const WINDOWPOS&)>
LRESULT CALLBACK EndAfterPlaced(int code, WPARAM wParam, LPARAM lParam)
{
    // With WH_CALLWNDPROCRET, lParam points at a CWPRETSTRUCT, and the hook runs after the window
    // procedure has returned.
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED &&
        Ends(*reinterpret_cast<const WINDOWPOS*>(call->lParam)))
        WindowEnd::At(call->hwnd);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

bool IsCentringMove(const WINDOWPOS& position)
{
    // The flags must hold SWP_NOSIZE, SWP_NOZORDER and SWP_NOACTIVATE but not SWP_NOMOVE: the
    // window moves but keeps its size. Those three alone pass, and adding SWP_NOMOVE fails.
    return (position.flags & (SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE)) ==
           (SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
bool IsHiding(const WINDOWPOS& position)
{
    return (position.flags & SWP_HIDEWINDOW) != 0;
}

// Ends the window before its procedure gets a message that `Ends` picks.
template <bool (*Ends)(const CWPSTRUCT&)>
LRESULT CALLBACK EndBefore(int code, WPARAM wParam, LPARAM lParam)
{
    // With WH_CALLWNDPROC, lParam points at a CWPSTRUCT, and the hook runs before the window
    // procedure sees the message.
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && Ends(*call))
        WindowEnd::At(call->hwnd);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

bool IsShow(const CWPSTRUCT& call)
{
    return call.message == WM_SHOWWINDOW && call.wParam != FALSE;
}
bool IsNcPaint(const CWPSTRUCT& call)
{
    return call.message == WM_NCPAINT;
}
bool IsActivation(const CWPSTRUCT& call)
{
    // LOWORD of wParam is the activation state; WA_INACTIVE means the window is losing activation.
    return call.message == WM_ACTIVATE && LOWORD(call.wParam) != WA_INACTIVE;
}
// The move to the middle of the screen, which alone keeps the size and moves the window.
bool IsCentring(const CWPSTRUCT& call)
{
    return call.message == WM_WINDOWPOSCHANGING && IsCentringMove(*reinterpret_cast<const WINDOWPOS*>(call.lParam));
}
// The search box takes the focus from inside WM_CREATE, as the start-up gives it.
bool IsFocus(const CWPSTRUCT& call)
{
    return call.message == WM_SETFOCUS;
}

// Ends the window as its WM_CREATE returns, as a failure of the system would.
LRESULT CALLBACK EndAfterCreate(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_CREATE)
        WindowEnd::At(call->hwnd);
    return CallNextHookEx(NULL, code, wParam, lParam);
}

// Refuses every window before it gets a message.
LRESULT CALLBACK RefuseWindow(int code, WPARAM wParam, LPARAM lParam)
{
    // Returning nonzero for HCBT_CREATEWND makes the window's creation fail before any message
    // reaches it.
    if (code == HCBT_CREATEWND)
        return 1;
    return CallNextHookEx(NULL, code, wParam, lParam);
}

struct StartFailureBoxRecord
{
    static std::wstring text;
    static std::wstring caption;
    static int shown;
    // Stands in for the failure box: it records the text and caption, counts the call and returns
    // IDOK without showing anything.
    static int Show(const std::wstring& shownText, const std::wstring& shownCaption)
    {
        text = shownText;
        caption = shownCaption;
        ++shown;
        return IDOK;
    }
};
std::wstring StartFailureBoxRecord::text;
std::wstring StartFailureBoxRecord::caption;
int StartFailureBoxRecord::shown = 0;

// What the program's start left: its exit code (0: the message loop is to run), the start
// failure lines of the debug output and whether the object was deleted.
struct StartOutcome
{
    // -1 stays only if StartMainWindow never returns a code.
    int exitCode = -1;
    std::vector<std::string> failureLines;
    bool deleted = false;
    ObservedMainWnd* window = nullptr;
};

// Starts as the program does, from its own folder or (`elsewhere`) from another one, as the
// log-on start does, with `hook` (when given) installed meanwhile.
StartOutcome StartWithHook(int hookKind, HOOKPROC hook, bool elsewhere = false)
{
    StartOutcome outcome;
    // The static records are reset, so each start is judged on its own box and its own hook.
    WindowEnd::ended = false;
    StartFailureBoxRecord::shown = 0;
    StartFailureBoxRecord::text.clear();
    // The start-up itself makes the program's folder the current one.
    wchar_t folder[MAX_PATH];
    // From elsewhere, the start uses the Windows folder. Otherwise it uses the test program's
    // path, with the file name cut off at the last backslash.
    const DWORD length =
        elsewhere ? GetWindowsDirectoryW(folder, MAX_PATH) : GetModuleFileNameW(NULL, folder, MAX_PATH);
    REQUIRE((length > 0 && length < MAX_PATH));
    if (!elsewhere)
        *wcsrchr(folder, L'\\') = 0;
    REQUIRE(SetCurrentDirectoryW(folder));
    // The capture is set up before the window object, so every debug line of the start is caught.
    SkinTest::DebuggerOutputCapture capture;
    REQUIRE(capture.Installed());
    outcome.window = new ObservedMainWnd(MainWindowFixture::QuietServices(), &outcome.deleted);
    // The hook is installed for the current thread only, and only around StartMainWindow.
    const HHOOK installed = hook != NULL ? SetWindowsHookExW(hookKind, hook, NULL, GetCurrentThreadId()) : NULL;
    REQUIRE((hook == NULL || installed != NULL));
    outcome.exitCode = StartMainWindow(outcome.window, &StartFailureBoxRecord::Show);
    if (installed != NULL)
        UnhookWindowsHookEx(installed);
    const std::string& text = capture.Text();
    const std::string prefix = "lumoro Start failed: ";
    // Each occurrence of the prefix gives one line, up to its newline. A line with no newline runs
    // to the end of the text, because substr takes the rest.
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
        outcome.failureLines.push_back(text.substr(at, text.find('\n', at) - at));
    return outcome;
}

// Ends a window that started and takes away the quit its end posts for the loop.
void EndStartedWindow(StartOutcome& outcome)
{
    const HWND window = outcome.window->GetHWND();
    REQUIRE(IsWindow(window));
    // Destroying the window deletes the object and posts the quit that the loop would take.
    DestroyWindow(window);
    CHECK(outcome.deleted);
    MSG quit;
    CHECK(PeekMessageW(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace

TEST_CASE("a start keeps its window for the message loop: centred, shown and active from the program's folder, "
          "hidden when started from another (at log-on)")
{
    MainWindowFixture::UseLauncherSkin();
    // One start from the program's folder and one from the Windows folder.
    for (const bool elsewhere : {false, true}) {
        CAPTURE(elsewhere);
        StartOutcome outcome = StartWithHook(0, NULL, elsewhere);
        CHECK(outcome.exitCode == 0);
        CHECK(outcome.failureLines.empty());
        CHECK(StartFailureBoxRecord::shown == 0);
        REQUIRE_FALSE(outcome.deleted);
        const HWND window = outcome.window->GetHWND();
        REQUIRE(IsWindow(window));
        CHECK(window == CMainWnd::MainWindowHandle());
        CHECK(CMainWnd::StartedElsewhere() == elsewhere);
        // The window is visible only when started from the program's folder, and active only then.
        CHECK((IsWindowVisible(window) != FALSE) == !elsewhere);
        if (!elsewhere)
            CHECK(GetActiveWindow() == window);
        RECT place;
        GetWindowRect(window, &place);
        // Centring puts the window's corner inside the screen, away from the origin.
        CHECK(place.left > 0);
        CHECK(place.top > 0);
        EndStartedWindow(outcome);
        // The shared main-window handle is cleared once the window ends.
        CHECK(CMainWnd::MainWindowHandle() == NULL);
    }
}

TEST_CASE("until the message loop runs, any end of the window is a start failure: the program says why in the debug "
          "output and a box and ends with its own code, with no window left and the object deleted once")
{
    struct Case
    {
        const char* name;
        int hookKind;
        HOOKPROC hook;
        const wchar_t* reason;
        bool elsewhere;
    };
    // Each case gives the hook, its kind, the start of the expected reason and the folder to start
    // from.
    const Case cases[] = {
        {"refused before its first message", WH_CBT, &RefuseWindow, L"the system made no window (error ", false},
        {"as WM_CREATE returns", WH_CALLWNDPROCRET, &EndAfterCreate,
         L"the window ended while it was being made: destroyed outside any message of the window, after its start-up "
         L"had begun",
         false},
        // The start-up gives the search box the focus inside WM_CREATE (0x0001), which activates
        // the window first.
        {"at WM_ACTIVATE", WH_CALLWNDPROC, &EndBefore<IsActivation>,
         L"the window ended while it was being made: destroyed inside its message(s) 0x0001", false},
        {"at the search box's WM_SETFOCUS", WH_CALLWNDPROC, &EndBefore<IsFocus>,
         L"the window ended while it was being made: destroyed inside its message(s) 0x0001", false},
        // The window is made visible: the system shows it after WM_CREATE.
        {"at WM_SHOWWINDOW of the show", WH_CALLWNDPROC, &EndBefore<IsShow>,
         L"the window ended while it was being made: destroyed outside any message of the window, after its start-up "
         L"had begun",
         false},
        {"at WM_NCPAINT of the show", WH_CALLWNDPROC, &EndBefore<IsNcPaint>,
         L"the window ended while it was being made: destroyed outside any message of the window, after its start-up "
         L"had begun",
         false},
        {"at WM_WINDOWPOSCHANGING of the centring", WH_CALLWNDPROC, &EndBefore<IsCentring>,
         L"the window ended while it was being centred: destroyed outside any message of the window, after its "
         L"start-up had begun",
         false},
        // The last message the start sends a shown window; showing it again sends none.
        {"after the show, as the centring's last message returns", WH_CALLWNDPROCRET, &EndAfterPlaced<IsCentringMove>,
         L"the window ended while it was being centred: destroyed outside any message of the window, after its "
         L"start-up had begun",
         false},
        {"at log-on, as the hiding's last message returns", WH_CALLWNDPROCRET, &EndAfterPlaced<IsHiding>,
         L"the window ended while it was being hidden: destroyed outside any message of the window, after its "
         L"start-up had begun",
         true},
    };
    MainWindowFixture::UseLauncherSkin();
    for (const Case& c : cases) {
        INFO(c.name);
        const StartOutcome outcome = StartWithHook(c.hookKind, c.hook, c.elsewhere);
        // The refusing hook never reaches WindowEnd, because no window was made to end.
        if (c.hookKind != WH_CBT)
            CHECK(WindowEnd::ended);
        CHECK(outcome.exitCode == kStartFailureExitCode);
        CHECK(outcome.deleted);
        CHECK(LauncherWindowsLeft() == 0);
        CHECK(CMainWnd::MainWindowHandle() == NULL);
        // The line and the box each once, with the reason.
        CHECK(outcome.failureLines.size() == 1);
        const std::string line = outcome.failureLines.empty() ? std::string() : outcome.failureLines[0];
        const std::string expected = "lumoro Start failed: " + WideToUtf8(c.reason);
        // Only the start of the line is compared: after the refusal's reason comes an error
        // number.
        CHECK(line.substr(0, expected.size()) == expected);
        CHECK(StartFailureBoxRecord::shown == 1);
        // "启动失败：无法打开搜索窗口。" and the reason.
        CHECK(StartFailureBoxRecord::text ==
              L"\u542f\u52a8\u5931\u8d25\uff1a\u65e0\u6cd5\u6253\u5f00\u641c\u7d22\u7a97\u53e3\u3002\n" +
                  Utf8ToWide(line.substr(std::min(line.size(), std::string("lumoro Start failed: ").size()))));
        CHECK(StartFailureBoxRecord::caption == L"Lumoro");
        // The quit the object's end posts for the loop, which never runs.
        MSG quit;
        // Each case's start posts a quit that the loop never takes, so it is removed before the
        // next start.
        while (PeekMessageW(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // The failure code must differ from 0, which means the message loop is to run.
    CHECK(kStartFailureExitCode != 0);
}
