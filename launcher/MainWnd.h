// The launcher's main window: a one-line search box that grows into a result list while
// there is text. Typing searches the file index (or answers an expression ending in "="),
// the keys move through the results and open them, and the window lives on in the
// notification area with its menu and two global hot keys.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Autorun.h"
#include "ResultRowBudget.h"
#include "TrayIcon.h"
#include "UIStringMap.h"
#include "UpdateInfo.h"
#include "WindowImplBase.h"

namespace SkinUI {
class CControlUI;
class CLabelUI;
class CListUI;
class CMenuWnd;
class CRichEditUI;
}  // namespace SkinUI

class SearchResultList;
class CFileListContainerElementUI;
class CountdownProcess;

// One row to show: a file or folder (0), an application (1) or a calculator answer (2).
struct ResultItem
{
    enum Kind {
        kFile = 0,
        kApplication = 1,
        kCalculator = 2
    };

    // A file or application row from its UTF-8 full path.
    static ResultItem FromPath(const std::string& path, Kind kind);

    std::string name;
    std::string directory;
    std::string fullPath;  // for a calculator answer, the answer line
    int kind;
};

// What the window starts besides itself; tests leave out what they drive by hand.
struct MainWndServices
{
    bool startIndexing = true;
    bool startUpdateCheck = true;
    bool addTrayIcon = true;
    bool registerHotKeys = true;
    // Where the log-on start is registered and which countdown program the menu controls;
    // null: the launcher's own.
    const AutorunPlaces* autorun = nullptr;
    CountdownProcess* countdown = nullptr;
    // The most rows the result list holds (see ResultRowBudget).
    int resultRowBudget = ResultRowBudget::kDefaultRows;
    // The work area of the window's monitor; null: the system's.
    RECT (*workAreaOf)(HWND window) = nullptr;
};

class CMainWnd : public SkinUI::WindowImplBase
{
public:
    static constexpr int kShowHotKeyId = 1277;     // Alt+S
    static constexpr int kCaptureHotKeyId = 1278;  // Alt+A
    static constexpr UINT kTrayNotifyMessage = WM_USER + 1;
    // Posted to itself when scrolling neared the end of the shown rows.
    static constexpr UINT kAppendRowsMessage = WM_USER + 301;
    static constexpr int kRowsPerBatch = 50;
    static constexpr int kRowsLeftBeforeMore = 20;
    static constexpr int kMiniHeight = 50;
    static constexpr int kListHeight = 520;
    static constexpr UINT kTrayIconResource = 107;

    explicit CMainWnd(const MainWndServices& services = MainWndServices());
    ~CMainWnd() override;

    // "zqmainwnd", a bordered pop-up tool window (the skin gives it its size), centred on the
    // screen and shown with the focus, or hidden when the program was started elsewhere (at
    // log-on). Null when the window could not be made or ended on the way: the object is then
    // still the caller's, to delete, and CreationFailure says why.
    HWND CreateMainWindow();
    // Why the last CreateMainWindow gave no window, in words for the log; empty when it gave one.
    const std::wstring& CreationFailure() const { return m_creationFailure; }

    // The window of the running launcher (what the worker threads post to); null before
    // one exists.
    static HWND MainWindowHandle();
    // Whether the program was started from somewhere else than its own folder (log-on).
    static bool StartedElsewhere();

    const wchar_t* GetWindowClassName() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND window) override;
    void InitWindow() override;
    void OnClick(SkinUI::NotifyMessage& message) override;
    SkinUI::CUIString GetSkinFile() override;
    LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDpiChanged(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    SkinUI::CControlUI* CreateControl(const wchar_t* className) override;

    virtual void OnTextChanged(SkinUI::NotifyMessage& message);
    virtual void OnSelectChanged(SkinUI::NotifyMessage& message);
    virtual void OnControlSetFocus(SkinUI::NotifyMessage& message);
    virtual void OnControlKillFocus(SkinUI::NotifyMessage& message);
    virtual void OnItemActivate(SkinUI::NotifyMessage& message);
    virtual void OnItemSpaceKey(SkinUI::NotifyMessage& message);
    virtual void OnItemClick(SkinUI::NotifyMessage& message);
    virtual void OnItemSelect(SkinUI::NotifyMessage& message);
    virtual void OnItemUnselect(SkinUI::NotifyMessage& message);
    virtual void OnTabSelect(SkinUI::NotifyMessage& message);
    virtual void OnScroll(SkinUI::NotifyMessage& message);

    // ---- layouts and typing
    bool IsListLayoutShown() const { return m_listLayoutShown; }
    std::wstring GetSearchText() const;
    void CollapseToSearchBox();
    void ExpandToResultList();
    // Calculates the current text when it is an expression ending in "="; true when an
    // answer row was shown.
    bool TryCalculate();
    // Searches the current text when the index is ready and the text is new.
    void SearchCurrentText();

    // ---- keys and actions
    bool ActivateSelection();
    bool SelectFirstItem();
    bool SelectPreviousItem();
    bool SelectNextItem();
    // Gives the keyboard to the edit of the layout in view.
    void FocusVisibleEdit();

    // ---- results
    void AddHeaderItem(const wchar_t* title, const wchar_t* summary);
    int AddFileItem(const ResultItem& item);
    // Shows up to one more batch of the hits not shown yet, at most `limit` rows of it;
    // returns how many rows were added.
    int AppendQueuedResults(int limit = kRowsPerBatch);
    void ShowSearching();
    void ShowNoResult();
    size_t QueuedResultCount() const;
    long long GetShownResultCount() const { return m_shownResultCount; }
    bool IsIndexReady() const { return m_indexReady; }
    // The sequence number of the keyword whose answers are shown now (0: none).
    uint32_t GetExpectedSequence() const { return m_expectedSequence; }

    // ---- tray, menu, hot keys, themes
    void ShowAndFocus();
    void OpenTrayMenu();
    void RunMenuCommand(const wchar_t* name);
    void ApplyTheme();
    SkinUI::CUIStringMap& GetMenuCheckMap() { return m_menuCheckMap; }
    SkinUI::CMenuWnd* GetTrayMenu() const { return m_trayMenu; }

    SkinUI::CListUI* GetResultList() const { return m_resultList; }
    SkinUI::CRichEditUI* GetSearchEdit() const { return m_searchEdit; }
    SkinUI::CRichEditUI* GetMiniSearchEdit() const { return m_miniSearchEdit; }
    SkinUI::CLabelUI* GetSearchingLabel() const { return m_searchingLabel; }
    SkinUI::CLabelUI* GetStatusLabel() const { return m_statusLabel; }
    UpdateInfo* GetUpdateInfo() const { return m_updateInfo; }

    SKINUI_DECLARE_MESSAGE_MAP()

private:
    void OnSearchResults(SearchResultList* results, LPARAM milliseconds);
    void OnApplicationResults(SearchResultList* results);
    void OnSearchStatus(wchar_t* text);
    void OnUpdateChecked();
    void OnEndSession();
    void CloseTrayMenu();
    Autorun LogOnStart() const;
    CountdownProcess& Countdown() const;
    // Puts the text into an edit without running the text handler for it again.
    void SetEditText(SkinUI::CRichEditUI* edit, const std::wstring& text);
    void ResizeHeight(int height);
    // The work area of the window's monitor (the services' stand-in when a test gives one).
    RECT CurrentWorkArea() const;
    void ClearResults();
    // Removes every row; the next answer shows from the list's top.
    void EmptyResultList();
    // The closing row of a list that shows fewer hits than the answer has.
    void AddMoreHitsRow(long long notShown);
    // Names, icon and colours of a result row already in the list.
    void FillFileItem(CFileListContainerElementUI* row, const ResultItem& item);
    // True when the rows reach the bottom of the list's visible height.
    bool ResultListFilled();
    void DropQueuedResults();
    void ReleaseQueuedResults();
    // Ends the search side and the indexing thread; caches are saved by the worker.
    void StopSearchSide();
    bool ActivateRow(SkinUI::CControlUI* row, bool openFolder);
    void CopyCalculatorValue(CFileListContainerElementUI* row);
    SkinUI::CControlUI* RowAt(int index) const;
    void SelectRow(int index);
    void ApplyRowColors();
    // Paints as the framework does, then writes the pending "painted" debug line once the
    // window is shown with nothing of it left to paint.
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam);
    // The line to write once what the window shows now is on screen (start-up, an answer).
    void TraceWhenPainted(const std::string& line);
    // The answer to the current text: "lumoro Painted Results text:" and the text.
    void TracePaintedAnswer();
    void TracePaintedPicture();
    // The reason CreationFailure gives for a window that ended inside CreateMainWindow
    // (`destroyed`: it got WM_DESTROY): in which step, how, in which of its messages, and
    // whether its start-up had begun.
    std::wstring EndedWhileMade(HWND window, bool destroyed) const;

    MainWndServices m_services;
    SkinUI::CDialogBuilder m_rowBuilder;
    SkinUI::CDialogBuilder m_headerBuilder;
    SkinUI::CRichEditUI* m_searchEdit;
    SkinUI::CRichEditUI* m_miniSearchEdit;
    SkinUI::CLabelUI* m_searchingLabel;
    SkinUI::CLabelUI* m_statusLabel;
    SkinUI::CControlUI* m_miniBox;
    SkinUI::CControlUI* m_listBox;
    SkinUI::CControlUI* m_miniLogo;
    SkinUI::CControlUI* m_logo;
    SkinUI::CListUI* m_resultList;
    std::wstring m_currentText;
    std::wstring m_lastKeyword;
    bool m_listLayoutShown;
    bool m_changingText;
    bool m_appendPosted;
    long long m_shownResultCount;
    SkinUI::CTrayIcon m_trayIcon;
    SkinUI::CMenuWnd* m_trayMenu;
    SkinUI::CUIStringMap m_menuCheckMap;
    UpdateInfo* m_updateInfo;
    HANDLE m_updateThread;
    HANDLE m_indexingThread;
    std::vector<std::string> m_applicationPaths;
    // The hits not shown yet: the engine's list itself and the first one not shown.
    SearchResultList* m_queuedResults;
    size_t m_nextQueuedResult;
    bool m_indexReady;
    // Inside CreateMainWindow: a window that ends meanwhile leaves the object to its creator.
    bool m_creating = false;
    // What CreateMainWindow is doing with the window: "made", "centred", "shown" or "hidden".
    const wchar_t* m_creationStep = L"made";
    // Inside CreateMainWindow: the messages being handled, outermost first, so a window that
    // ends meanwhile can tell in which of them it was destroyed.
    std::vector<UINT> m_creationMessages;
    std::wstring m_creationFailure;
    uint32_t m_expectedSequence;
    std::string m_paintedTrace;
};
