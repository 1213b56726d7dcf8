// The main window fixture: skin, engine stand-in, recorded shell, and the messages a user
// and the worker threads send.
#include "MainWindowFixture.h"

#include <doctest/doctest.h>

#include "ListUI.h"
#include "LocalSearch.h"
#include "PaintManagerUI.h"
#include "RichEditUI.h"
#include "SearchMessages.h"
#include "SearchResult.h"
#include "TestPump.h"
#include "TestWindow.h"

using namespace SkinUI;

// Storage for every shell request the window makes. Each fixture clears it in its constructor, so
// a test reads only the requests its own keys and clicks caused.
std::vector<ShellOpenRequest> RecordedShell::requests;

// Indexing, the update check, the tray icon and the hot keys are all switched off. A window built
// with these services starts none of them in a test.
MainWndServices MainWindowFixture::QuietServices()
{
    MainWndServices services;
    services.startIndexing = false;
    services.startUpdateCheck = false;
    services.addTrayIcon = false;
    services.registerHotKeys = false;
    return services;
}

void MainWindowFixture::UseLauncherSkin()
{
    // The module instance is set only when none is set yet. Any open skin archive is closed so
    // that resources come from the launcher's skin folder instead.
    if (CPaintManagerUI::GetModuleInstance() == NULL)
        CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    CPaintManagerUI::CloseSkinZip();
    CPaintManagerUI::SetSkinFolder(LUMORO_LAUNCHER_SKIN_DIR);
}

// Order matters here: the shell's call table is saved in the initializer list before the body
// swaps in RecordedShell's functions. After that, opens are recorded and the elevation and WOW64
// queries answer no, and the destructor puts the saved table back. The window is created, centred
// and shown before any engine exists. The closing Pump lets the start-up messages run, so a test
// begins on a settled window.
MainWindowFixture::MainWindowFixture(bool withEngine, const MainWndServices& services)
    : m_deleted(false), m_window(NULL), m_handle(NULL), m_savedShell(CurrentShellOpenCalls())
{
    RecordedShell::requests.clear();
    CurrentShellOpenCalls().isProcessElevated = RecordedShell::No;
    CurrentShellOpenCalls().isWow64Process = RecordedShell::No;
    CurrentShellOpenCalls().openThroughDesktopShell = RecordedShell::Open;
    CurrentShellOpenCalls().openInThisProcess = RecordedShell::Open;
    CurrentShellOpenCalls().windowsFolder = RecordedShell::WindowsFolder;
    UseLauncherSkin();
    m_window = new ObservedMainWnd(services, &m_deleted);
    m_handle = m_window->CreateMainWindow();
    REQUIRE(m_handle != NULL);
    m_window->CenterWindow();
    m_window->ShowWindow(true, true);
    // An engine is made only when none exists. A global engine left by an earlier test is reused,
    // not replaced.
    if (withEngine && g_localSearch == nullptr)
        g_localSearch = new CLocalSearch();
    Pump();
}

MainWindowFixture::~MainWindowFixture()
{
    // m_deleted is set by ObservedMainWnd's destructor. A window that already deleted itself, for
    // example through the tray menu's exit, is not destroyed a second time.
    if (!m_deleted && IsWindow(m_handle))
        DestroyWindow(m_handle);
    MSG message;
    // Removes every WM_QUIT left in the thread's queue, so no quit from this window is waiting
    // among the next test's messages.
    while (PeekMessageW(&message, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // An engine without a worker: nothing else holds it.
    CLocalSearch* engine = g_localSearch;
    if (engine != nullptr && !engine->IsWorkerStarted()) {
        g_localSearch = nullptr;
        delete engine;
    }
    // Restored last, after the window is gone, so shell calls made while it is torn down still go
    // to the recorder.
    CurrentShellOpenCalls() = m_savedShell;
}

// A window that closes posts WM_QUIT, which the pump takes away with the rest (it has no
// window to go to).
void MainWindowFixture::Pump()
{
    SkinTest::PumpUntilIdle();
}

void MainWindowFixture::Type(const std::wstring& text)
{
    // Each character is posted and pumped on its own, so the window can switch layouts between
    // characters as it does for real typing. An lParam of 1 is a repeat count of one.
    for (wchar_t ch : text) {
        PostMessageW(m_handle, WM_CHAR, ch, 1);
        Pump();
    }
}

void MainWindowFixture::Erase()
{
    // Loops until the edit of whichever layout is shown is empty. The layout is asked again each
    // round because erasing the last character switches back to the mini layout.
    while (!(m_window->IsListLayoutShown() ? ListText() : MiniText()).empty()) {
        const size_t before = (m_window->IsListLayoutShown() ? ListText() : MiniText()).size();
        // A whole keystroke: key down, the backspace character, then key up with the
        // previous-state and transition bits set in lParam.
        PostMessageW(m_handle, WM_KEYDOWN, VK_BACK, 1);
        PostMessageW(m_handle, WM_CHAR, L'\b', 1);
        PostMessageW(m_handle, WM_KEYUP, VK_BACK, 0xC0000001);
        Pump();
        const size_t after = (m_window->IsListLayoutShown() ? ListText() : MiniText()).size();
        // Each round must shorten the text. A Backspace the window ignores then fails the test
        // instead of looping forever.
        REQUIRE(after < before);
    }
}

void MainWindowFixture::Key(UINT virtualKey)
{
    PostMessageW(m_handle, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(m_handle, WM_KEYUP, virtualKey, 0xC0000001);
    Pump();
}

void MainWindowFixture::CtrlKey(UINT virtualKey)
{
    BYTE keys[256];
    // Marks Ctrl as held in the thread's keyboard state while Key posts and pumps its messages.
    // The earlier Ctrl byte is then written back, so later keys are plain again.
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Key(virtualKey);
    GetKeyboardState(keys);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
}

void MainWindowFixture::PostStatus(const wchar_t* text)
{
    REQUIRE(PostStatusText(m_handle, text));
    Pump();
}

void MainWindowFixture::IndexReady()
{
    // Posts the status the window takes as the index being ready. Text typed before it is only
    // searched once this arrives.
    PostStatus(L"\u521d\u59cb\u5316\u5b8c\u6210");
}

void MainWindowFixture::PostApplications(const std::vector<std::string>& paths)
{
    // The list is stamped with the window's current expected sequence so it is not dropped as
    // stale. The new list is handed over with the message and not freed here.
    REQUIRE(PostSearchResults(m_handle, WM_APP_RESULTS, MakeResultList(paths, m_window->GetExpectedSequence()), 0));
    Pump();
}

void MainWindowFixture::PostFiles(const std::vector<std::string>& paths, int milliseconds)
{
    PostFiles(MakeResultList(paths, m_window->GetExpectedSequence()), milliseconds);
}

void MainWindowFixture::PostFiles(SearchResultList* results, int milliseconds)
{
    // milliseconds is the search time the files header reports; for example, 50 is shown as 0.05
    // seconds.
    REQUIRE(PostSearchResults(m_handle, WM_SEARCH_RESULTS, results, milliseconds));
    Pump();
}

int MainWindowFixture::RowCount() const
{
    return m_window->GetResultList()->GetChildCount();
}

CControlUI* MainWindowFixture::Row(int index) const
{
    return m_window->GetResultList()->GetChildAt(index);
}

CFileListContainerElementUI* MainWindowFixture::ResultRow(int index) const
{
    return AsResultRow(Row(index));
}

CFileHeaderListContainerElementUI* MainWindowFixture::HeaderRow(int index) const
{
    CControlUI* row = Row(index);
    // A row is cast only after IsHeaderRow accepts it; any other row, a result row included, gives
    // NULL.
    return IsHeaderRow(row) ? static_cast<CFileHeaderListContainerElementUI*>(row) : NULL;
}

int MainWindowFixture::Selected() const
{
    return m_window->GetResultList()->GetCurSel();
}

std::wstring MainWindowFixture::MiniText() const
{
    return m_window->GetMiniSearchEdit()->GetText().GetData();
}

std::wstring MainWindowFixture::ListText() const
{
    return m_window->GetSearchEdit()->GetText().GetData();
}

int MainWindowFixture::WindowHeight() const
{
    RECT rect;
    GetWindowRect(m_handle, &rect);
    return rect.bottom - rect.top;
}

RECT MainWindowFixture::WindowRect() const
{
    RECT rect;
    GetWindowRect(m_handle, &rect);
    return rect;
}

std::vector<DWORD> MainWindowFixture::Picture(int* width) const
{
    // UpdateWindow first paints whatever is invalid, so the offscreen bitmap read back holds the
    // current picture.
    UpdateWindow(m_handle);
    const SkinTest::Pixels pixels =
        SkinTest::TestWindow::PixelsOfBitmap(m_window->GetPaintManager().GetOffscreenBitmap());
    if (width != NULL)
        *width = pixels.width;
    return pixels.data;
}

SearchResultList* MakeResultList(const std::vector<std::string>& paths, uint32_t sequence)
{
    SearchResultList* results = new SearchResultList();
    // The second argument is the path's length cut to 16 bits; for example, "C:\files\note0.txt"
    // gives 18.
    for (const std::string& path : paths)
        results->AddPath(path, static_cast<uint16_t>(path.size()));
    // The sequence decides whether the window shows the list or drops it as an answer to an older
    // keyword.
    results->SetKeywordSequence(sequence);
    return results;
}

std::vector<std::string> NumberedPaths(const char* stem, int count)
{
    std::vector<std::string> paths;
    // For example, stem "note" with count 2 gives C:\files\note0.txt and C:\files\note1.txt.
    for (int i = 0; i < count; ++i)
        paths.push_back(std::string("C:\\files\\") + stem + std::to_string(i) + ".txt");
    return paths;
}
