// The launcher's main window built from the program's own skin folder, with the search
// engine as a queue nobody works off: a test stamps answers with the sequence the window
// expects and posts them as the worker would. The shell's open calls are recorded.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FileListContainerElementUI.h"
#include "MainWnd.h"
#include "ShellOpen.h"

class SearchResultList;

namespace SkinUI {
class CControlUI;
}

// Every request that would have reached the shell.
struct RecordedShell
{
    static std::vector<ShellOpenRequest> requests;
    static bool Open(const ShellOpenRequest& request)
    {
        requests.push_back(request);
        return true;
    }
    static bool No() { return false; }
    static std::wstring WindowsFolder() { return L"C:\\windows"; }
};

// Tells the test when the window object deleted itself, and lets it see (or fail, as an
// exhausted heap would) each control the window makes for its rows.
class ObservedMainWnd : public CMainWnd
{
public:
    ObservedMainWnd(const MainWndServices& services, bool* deleted) : CMainWnd(services), m_deleted(deleted) {}
    ~ObservedMainWnd() override { *m_deleted = true; }

    SkinUI::CControlUI* CreateControl(const wchar_t* className) override
    {
        if (beforeCreateControl && className != NULL)
            beforeCreateControl(className);
        return CMainWnd::CreateControl(className);
    }

    std::function<void(const wchar_t*)> beforeCreateControl;

private:
    bool* m_deleted;
};

class MainWindowFixture
{
public:
    // `withEngine`: a queue-only engine stands in for the indexing thread's.
    explicit MainWindowFixture(bool withEngine = true, const MainWndServices& services = QuietServices());
    ~MainWindowFixture();

    static MainWndServices QuietServices();
    // The launcher's skin folder as the process's skin source, as every window test needs.
    static void UseLauncherSkin();

    CMainWnd* Window() const { return m_window; }
    ObservedMainWnd* Observed() const { return m_window; }
    HWND Handle() const { return m_handle; }
    bool Deleted() const { return m_deleted; }

    // Dispatches what is queued for the thread, through the framework's pre-translation.
    void Pump();
    // Characters as the keyboard sends them to the focused edit.
    void Type(const std::wstring& text);
    // Empties the visible edit with Backspace, one message per character.
    void Erase();
    void Key(UINT virtualKey);
    void CtrlKey(UINT virtualKey);
    // The indexing thread's last status.
    void IndexReady();
    void PostStatus(const wchar_t* text);
    // Posts the worker's answers for the sequence the window expects now.
    void PostApplications(const std::vector<std::string>& paths);
    void PostFiles(const std::vector<std::string>& paths, int milliseconds);
    void PostFiles(SearchResultList* results, int milliseconds);

    int RowCount() const;
    SkinUI::CControlUI* Row(int index) const;
    CFileListContainerElementUI* ResultRow(int index) const;
    CFileHeaderListContainerElementUI* HeaderRow(int index) const;
    int Selected() const;
    std::wstring MiniText() const;
    std::wstring ListText() const;
    int WindowHeight() const;
    RECT WindowRect() const;
    // Paints what is invalid and reads the window's picture back (0xAARRGGBB, top row first).
    std::vector<DWORD> Picture(int* width = NULL) const;

private:
    bool m_deleted;
    ObservedMainWnd* m_window;
    HWND m_handle;
    ShellOpenCalls m_savedShell;
};

// A result list of full paths with the scores the engine would give them.
SearchResultList* MakeResultList(const std::vector<std::string>& paths, uint32_t sequence);
// Paths "C:\files\<stem><n>.txt" for n = 0 .. count-1.
std::vector<std::string> NumberedPaths(const char* stem, int count);
