// The main window's life (creation, start-up, teardown), its two layouts, the typed text and
// the keys.
#include "MainWnd.h"

#include <process.h>
#include <wchar.h>

#include "CalculatorAnswer.h"
#include "Clipboard.h"
#include "FileListContainerElementUI.h"
#include "LabelUI.h"
#include "LauncherSettings.h"
#include "ListUI.h"
#include "MenuRecords.h"
#include "LocalSearch.h"
#include "RichEditUI.h"
#include "SearchResult.h"
#include "ShellOpen.h"
#include "TextUtil.h"
#include "ThemeSettings.h"
#include "WorkArea.h"

using namespace SkinUI;

SKINUI_BEGIN_MESSAGE_MAP(CMainWnd, WindowImplBase)
SKINUI_ON_NOTIFY(L"click", L"", &CMainWnd::OnClick)
SKINUI_ON_NOTIFY(L"textchanged", L"", &CMainWnd::OnTextChanged)
SKINUI_ON_NOTIFY(L"selectchanged", L"", &CMainWnd::OnSelectChanged)
SKINUI_ON_NOTIFY(L"setfocus", L"", &CMainWnd::OnControlSetFocus)
SKINUI_ON_NOTIFY(L"killfocus", L"", &CMainWnd::OnControlKillFocus)
SKINUI_ON_NOTIFY(L"itemactivate", L"", &CMainWnd::OnItemActivate)
SKINUI_ON_NOTIFY(L"itemspacekey", L"", &CMainWnd::OnItemSpaceKey)
SKINUI_ON_NOTIFY(L"itemclick", L"", &CMainWnd::OnItemClick)
SKINUI_ON_NOTIFY(L"itemselect", L"", &CMainWnd::OnItemSelect)
SKINUI_ON_NOTIFY(L"itemunselect", L"", &CMainWnd::OnItemUnselect)
SKINUI_ON_NOTIFY(L"tabselect", L"", &CMainWnd::OnTabSelect)
SKINUI_ON_NOTIFY(L"scroll", L"", &CMainWnd::OnScroll)
SKINUI_END_MESSAGE_MAP()

namespace {

const DWORD kMainWindowStyle = WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU;
const wchar_t kTrayTip[] = L"\u6709Pelko\u25cfLumoro";  // "有Pelko●Lumoro"

HWND g_mainWindowHandle = NULL;
bool g_startedElsewhere = false;

template <class Control>
Control* FindNamed(CPaintManagerUI& manager, const wchar_t* name, const wchar_t* interfaceName)
{
    CControlUI* control = manager.FindControlByName(name);
    return control != NULL ? static_cast<Control*>(control->GetInterface(interfaceName)) : NULL;
}

// Whether the current folder lies inside the program's path: a start at log-on runs
// somewhere else and stays in the tray.
bool CurrentFolderIsProgramFolder(const std::wstring& modulePath)
{
    const DWORD needed = GetCurrentDirectoryW(0, NULL);
    if (needed == 0)
        return false;
    std::wstring current(needed, L'\0');
    current.resize(GetCurrentDirectoryW(needed, &current[0]));
    return modulePath.find(current) != std::wstring::npos;
}

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(NULL, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

HANDLE StartThread(unsigned(__stdcall* entry)(void*), void* argument)
{
    return reinterpret_cast<HANDLE>(_beginthreadex(NULL, 0, entry, argument, 0, NULL));
}

}  // namespace

ResultItem ResultItem::FromPath(const std::string& path, Kind kind)
{
    ResultItem item;
    const size_t slash = path.rfind('\\');
    item.name = slash == std::string::npos ? path : path.substr(slash + 1);
    item.directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    item.fullPath = path;
    item.kind = kind;
    return item;
}

CMainWnd::CMainWnd(const MainWndServices& services)
    : m_services(services), m_searchEdit(NULL), m_miniSearchEdit(NULL), m_searchingLabel(NULL), m_statusLabel(NULL),
      m_miniBox(NULL), m_listBox(NULL), m_miniLogo(NULL), m_logo(NULL), m_resultList(NULL), m_listLayoutShown(false),
      m_changingText(false), m_appendPosted(false), m_shownResultCount(0), m_trayMenu(NULL), m_menuCheckMap(83),
      m_updateInfo(NULL), m_updateThread(NULL), m_indexingThread(NULL), m_queuedResults(NULL), m_nextQueuedResult(0),
      m_indexReady(false), m_expectedSequence(0)
{
}

CMainWnd::~CMainWnd()
{
    PostQuitMessage(0);
    ReleaseQueuedResults();
    FreeMenuCheckMap(&m_menuCheckMap);
    m_trayIcon.DeleteTrayIcon();
    // The update reply is never freed: an update thread still waiting on a slow server may
    // write into it after the window is gone, and the process ends soon after anyway.
}

HWND CMainWnd::CreateMainWindow()
{
    m_creating = true;
    m_creationFailure.clear();
    m_creationStep = L"made";
    SetLastError(ERROR_SUCCESS);
    const HWND made = Create(NULL, L"zqmainwnd", kMainWindowStyle, WS_EX_TOOLWINDOW, 0, 0, 487, 63);
    const DWORD error = GetLastError();
    // Placed and shown while the object is still the caller's: until the message loop runs, a
    // window that ends is a failed start for the caller to report, not a quit.
    if (made != NULL) {
        m_creationStep = L"centred";
        CenterWindow();
        // A start at log-on leaves the window in the notification area.
        const bool show = !StartedElsewhere();
        m_creationStep = show ? L"shown" : L"hidden";
        ShowWindow(show, true);
    }
    m_creating = false;
    m_creationMessages.clear();
    // A window that ended on the way has said how; the error tells only of one never made.
    if (m_hWnd == NULL && m_creationFailure.empty())
        m_creationFailure = L"the system made no window (error " + std::to_wstring(error) + L")";
    return m_hWnd;
}

LRESULT CMainWnd::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_creating)
        return WindowImplBase::HandleMessage(message, wParam, lParam);
    if (message == WM_DESTROY)
        m_creationFailure = EndedWhileMade(m_hWnd, true);
    // While it is being made the object outlives its window (OnFinalMessage leaves it to
    // CreateMainWindow), so it is still here after the call.
    m_creationMessages.push_back(message);
    const LRESULT result = WindowImplBase::HandleMessage(message, wParam, lParam);
    m_creationMessages.pop_back();
    return result;
}

std::wstring CMainWnd::EndedWhileMade(HWND window, bool destroyed) const
{
    std::wstring how = std::wstring(L"the window ended while it was being ") + m_creationStep + L": ";
    if (!destroyed) {
        // No WM_DESTROY: the system let the window go itself, as it does when WM_CREATE
        // fails or the display driver refuses the window after it.
        how += L"the system dropped it without destroying it";
    } else if (m_creationMessages.empty()) {
        how += L"destroyed outside any message of the window";
    } else {
        how += L"destroyed inside its message(s)";
        for (const UINT message : m_creationMessages) {
            wchar_t number[16];
            swprintf(number, 16, L" 0x%04X", message);
            how += number;
        }
    }
    // The start-up (InitWindow) publishes the window as the launcher's early on.
    const bool startedUp = g_mainWindowHandle != NULL && g_mainWindowHandle == window;
    return how + (startedUp ? L", after its start-up had begun" : L", before its start-up");
}

HWND CMainWnd::MainWindowHandle()
{
    return g_mainWindowHandle;
}

bool CMainWnd::StartedElsewhere()
{
    return g_startedElsewhere;
}

const wchar_t* CMainWnd::GetWindowClassName() const
{
    return L"MainWnd";
}

CUIString CMainWnd::GetSkinFile()
{
    return L"skin.xml";
}

CControlUI* CMainWnd::CreateControl(const wchar_t* className)
{
    if (className == NULL)
        return NULL;
    if (_wcsicmp(className, L"FileListContainerElement") == 0)
        return new CFileListContainerElementUI;
    if (_wcsicmp(className, L"FileHeaderListContainerElement") == 0)
        return new CFileHeaderListContainerElementUI;
    return NULL;
}

void CMainWnd::InitWindow()
{
    const std::wstring modulePath = ModulePath();
    g_startedElsewhere = !CurrentFolderIsProgramFolder(modulePath);
    const size_t slash = modulePath.rfind(L'\\');
    if (slash != std::wstring::npos)
        SetCurrentDirectoryW(modulePath.substr(0, slash).c_str());

    m_searchEdit = FindNamed<CRichEditUI>(m_pm, L"search_text", L"RichEdit");
    m_miniSearchEdit = FindNamed<CRichEditUI>(m_pm, L"search_text_mini", L"RichEdit");
    m_searchingLabel = FindNamed<CLabelUI>(m_pm, L"searching_text", L"Label");
    m_statusLabel = FindNamed<CLabelUI>(m_pm, L"search_status", L"Label");
    m_miniBox = m_pm.FindControlByName(L"searh_box_mini");
    m_listBox = m_pm.FindControlByName(L"searh_box");
    m_miniLogo = m_pm.FindControlByName(L"logo_mini");
    m_logo = m_pm.FindControlByName(L"logo");
    m_resultList = FindNamed<CListUI>(m_pm, L"file_list", L"List");
    if (m_searchingLabel != NULL)
        m_searchingLabel->SetVisible(false);
    if (m_statusLabel != NULL)
        m_statusLabel->SetVisible(false);
    m_pm.EnableTabNavigation(false);

    g_mainWindowHandle = m_hWnd;
    g_mainWindow = m_hWnd;
    if (m_services.addTrayIcon)
        m_trayIcon.CreateTrayIcon(m_hWnd, kTrayIconResource, kTrayTip, kTrayNotifyMessage);
    m_updateInfo = new UpdateInfo;
    if (m_services.startUpdateCheck)
        m_updateThread = StartUpdateCheck(m_updateInfo, LauncherSettings().UpdateHost(), m_hWnd);
    ApplyTheme();
    if (m_services.registerHotKeys) {
        // Another program may hold either combination; the launcher works without them.
        RegisterHotKey(m_hWnd, kShowHotKeyId, MOD_ALT, 'S');
        RegisterHotKey(m_hWnd, kCaptureHotKeyId, MOD_ALT, 'A');
    }
    if (m_services.startIndexing)
        m_indexingThread = StartThread(&IndexingThreadProc, NULL);
    FocusVisibleEdit();
    // Placed and shown only after this returns, so the first picture on screen is the
    // placed window's (scripts/run takes its picture on this line).
    TraceWhenPainted("lumoro Painted Window\n");
}

LRESULT CMainWnd::OnPaint(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!m_pm.HandleWindowMessage(message, wParam, lParam, result))
        result = CWindowWnd::HandleMessage(message, wParam, lParam);
    TracePaintedPicture();
    return result;
}

void CMainWnd::TraceWhenPainted(const std::string& line)
{
    // Written by the paint that follows what was just changed, not now.
    m_paintedTrace = line;
}

void CMainWnd::TracePaintedAnswer()
{
    TraceWhenPainted("lumoro Painted Results text:" + WideToUtf8(m_currentText) + "\n");
}

void CMainWnd::TracePaintedPicture()
{
    // A paint that leaves a layout pass or any area still to paint is not the finished
    // picture; a hidden window shows none.
    if (m_paintedTrace.empty() || m_hWnd == NULL || !IsWindowVisible(m_hWnd) || m_pm.IsLayoutDirty() ||
        GetUpdateRect(m_hWnd, NULL, FALSE))
        return;
    OutputDebugStringA(m_paintedTrace.c_str());
    m_paintedTrace.clear();
}

void CMainWnd::OnFinalMessage(HWND window)
{
    CloseTrayMenu();
    m_trayIcon.DeleteTrayIcon();
    UnregisterHotKey(window, kShowHotKeyId);
    UnregisterHotKey(window, kCaptureHotKeyId);
    StopSearchSide();
    if (m_updateThread != NULL) {
        // Not waited for: a slow update server must not hold the quit up.
        CloseHandle(m_updateThread);
        m_updateThread = NULL;
    }
    if (m_creating && m_creationFailure.empty())
        m_creationFailure = EndedWhileMade(window, false);
    if (g_mainWindowHandle == window)
        g_mainWindowHandle = NULL;
    WindowImplBase::OnFinalMessage(window);
    if (!m_creating)
        delete this;
}

void CMainWnd::StopSearchSide()
{
    if (CLocalSearch* engine = g_localSearch)
        engine->Stop();
    if (m_indexingThread != NULL) {
        // The indexing thread stops between drives once the engine is told to stop; a worker
        // it started meanwhile ends at once and saves its caches on the second Stop.
        WaitForSingleObject(m_indexingThread, INFINITE);
        CloseHandle(m_indexingThread);
        m_indexingThread = NULL;
        if (CLocalSearch* engine = g_localSearch)
            engine->Stop();
    }
}

void CMainWnd::OnEndSession()
{
    // Log-off or shutdown: the process ends without a close, so the index is saved now.
    StopSearchSide();
}

void CMainWnd::OnClick(NotifyMessage&) {}

LRESULT CMainWnd::OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        Close(1);
        handled = true;
        return 0;
    }
    handled = true;
    return CWindowWnd::HandleMessage(message, wParam, lParam);
}

// ---- layouts and typing

std::wstring CMainWnd::GetSearchText() const
{
    CRichEditUI* edit = m_listLayoutShown ? m_searchEdit : m_miniSearchEdit;
    return edit != NULL ? std::wstring(edit->GetText().GetData()) : std::wstring();
}

void CMainWnd::SetEditText(CRichEditUI* edit, const std::wstring& text)
{
    if (edit == NULL)
        return;
    // The edit announces its new text; the switch that put it there is already done.
    const bool wasChanging = m_changingText;
    m_changingText = true;
    edit->SetText(text.c_str());
    edit->SetSel(static_cast<LONG>(text.size()), static_cast<LONG>(text.size()));
    m_changingText = wasChanging;
}

void CMainWnd::OnTextChanged(NotifyMessage&)
{
    if (m_changingText)
        return;
    m_changingText = true;
    m_currentText = GetSearchText();
    if (m_currentText.empty())
        CollapseToSearchBox();
    else
        ExpandToResultList();
    if (!TryCalculate())
        SearchCurrentText();
    m_changingText = false;
}

void CMainWnd::ResizeHeight(int height)
{
    RECT rect;
    GetWindowRect(m_hWnd, &rect);
    const int scaled = m_pm.GetDPIScaler() != NULL ? m_pm.GetDPIScaler()->Scale(height) : height;
    const bool grows = scaled > rect.bottom - rect.top;
    rect.bottom = rect.top + scaled;
    // Grown downwards from a box centred on a small screen, the list would run off its
    // bottom: it moves up as far as needed, and is cut to the work area when taller than
    // it. Shrinking back, it stays where it is.
    if (grows)
        rect = KeptInsideWorkArea(rect, CurrentWorkArea());
    SetWindowPos(m_hWnd, NULL, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT CMainWnd::CurrentWorkArea() const
{
    return m_services.workAreaOf != nullptr ? m_services.workAreaOf(m_hWnd) : WorkAreaOf(m_hWnd);
}

LRESULT CMainWnd::OnDpiChanged(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT result = WindowImplBase::OnDpiChanged(message, wParam, lParam, handled);
    // The grown box scaled up (moved to a denser monitor) may no longer fit its work area.
    if (m_listLayoutShown) {
        RECT rect;
        GetWindowRect(m_hWnd, &rect);
        const RECT kept = KeptInsideWorkArea(rect, CurrentWorkArea());
        if (!EqualRect(&kept, &rect))
            SetWindowPos(m_hWnd, NULL, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

void CMainWnd::ClearResults()
{
    EmptyResultList();
    m_lastKeyword.clear();
    m_applicationPaths.clear();
    DropQueuedResults();
    // Whatever the engine still posts answers a text that is no longer shown.
    m_expectedSequence = 0;
    if (CLocalSearch* engine = g_localSearch)
        engine->Cancel();
}

void CMainWnd::CollapseToSearchBox()
{
    if (!m_listLayoutShown)
        return;
    ClearResults();
    if (m_resultList != NULL)
        m_resultList->SetBkImage(L"");
    if (m_searchingLabel != NULL)
        m_searchingLabel->SetVisible(false);
    const std::wstring text = GetSearchText();
    m_listLayoutShown = false;
    ResizeHeight(kMiniHeight);
    if (m_listBox != NULL)
        m_listBox->SetVisible(false);
    if (m_miniBox != NULL)
        m_miniBox->SetVisible(true);
    if (m_miniLogo != NULL) {
        m_miniLogo->SetBkImage(ThemeSettings::Instance().LogoImage().c_str());
        m_miniLogo->RequestLayout();
    }
    SetEditText(m_miniSearchEdit, text);
    FocusVisibleEdit();
}

void CMainWnd::ExpandToResultList()
{
    if (m_listLayoutShown)
        return;
    const std::wstring text = GetSearchText();
    m_listLayoutShown = true;
    ResizeHeight(kListHeight);
    if (m_miniBox != NULL)
        m_miniBox->SetVisible(false);
    if (m_listBox != NULL)
        m_listBox->SetVisible(true);
    if (m_logo != NULL) {
        m_logo->SetBkImage(ThemeSettings::Instance().LogoImage().c_str());
        m_logo->RequestLayout();
    }
    SetEditText(m_searchEdit, text);
    FocusVisibleEdit();
}

bool CMainWnd::TryCalculate()
{
    std::string line;
    if (!CalculateTypedText(m_currentText, line))
        return false;
    OutputDebugStringA(line.c_str());
    if (m_resultList != NULL)
        m_resultList->SetBkImage(L"");
    if (m_searchingLabel != NULL)
        m_searchingLabel->SetVisible(false);
    ClearResults();
    AddHeaderItem(L"\u8ba1\u7b97\u5668", L"");  // "计算器"
    ResultItem answer;
    answer.fullPath = line;
    answer.kind = ResultItem::kCalculator;
    AddFileItem(answer);
    TracePaintedAnswer();
    return true;
}

void CMainWnd::SearchCurrentText()
{
    if (!m_indexReady || m_currentText.empty() || m_currentText == m_lastKeyword)
        return;
    ShowSearching();
    m_lastKeyword = m_currentText;
    if (CLocalSearch* engine = g_localSearch)
        m_expectedSequence = engine->QueueKeyword(WideToUtf8(m_currentText));
}

// ---- keys and actions

LRESULT CMainWnd::OnKeyDown(UINT, WPARAM wParam, LPARAM, bool& handled)
{
    switch (wParam) {
    case VK_RETURN:
        handled = ActivateSelection();
        break;
    case VK_ESCAPE:
        ::ShowWindow(m_hWnd, SW_HIDE);
        handled = true;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        handled = m_resultList != NULL;
        if (handled && wParam == VK_PRIOR)
            m_resultList->ScrollPageUp();
        else if (handled)
            m_resultList->ScrollPageDown();
        break;
    case VK_HOME:
        handled = SelectFirstItem();
        break;
    case VK_UP:
        handled = SelectPreviousItem();
        break;
    case VK_DOWN:
        handled = SelectNextItem();
        break;
    default:
        handled = false;
        break;
    }
    return 0;
}

CControlUI* CMainWnd::RowAt(int index) const
{
    if (m_resultList == NULL || index < 0 || index >= m_resultList->GetChildCount())
        return NULL;
    return m_resultList->GetChildAt(index);
}

void CMainWnd::SelectRow(int index)
{
    // The rows that lose and gain the selection set their own colours; no other row changes.
    m_resultList->SelectItem(index, false);
    // A list cut at its row budget ends with a row saying so, which takes no selection:
    // reaching the last file above it shows it too, so the user sees where the list stops.
    const int last = m_resultList->GetChildCount() - 1;
    if (index == last - 1 && IsHeaderRow(RowAt(last)))
        m_resultList->EnsureVisible(last);
}

bool CMainWnd::SelectFirstItem()
{
    if (m_resultList == NULL || m_resultList->GetCurSel() < 2)
        return false;
    if (m_resultList->GetChildCount() > 1)
        SelectRow(1);
    m_resultList->ScrollToTop();
    return true;
}

bool CMainWnd::SelectPreviousItem()
{
    if (m_resultList == NULL)
        return false;
    const int current = m_resultList->GetCurSel();
    if (current <= 0)
        return true;
    CControlUI* previous = RowAt(current - 1);
    if (previous == NULL)
        return true;
    if (IsHeaderRow(previous)) {
        if (current < 3) {
            m_resultList->UnSelectAllItems();
            m_resultList->ScrollToTop();
        } else {
            SelectRow(current - 2);
        }
    } else {
        SelectRow(current - 1);
    }
    return true;
}

bool CMainWnd::SelectNextItem()
{
    if (m_resultList == NULL)
        return false;
    const int count = m_resultList->GetChildCount();
    const int current = m_resultList->GetCurSel();
    if (current >= count - 1)
        return true;
    CControlUI* next = RowAt(current + 1);
    if (next == NULL)
        return true;
    if (!IsHeaderRow(next))
        SelectRow(current + 1);
    else if (current + 2 <= count - 1)
        SelectRow(current + 2);
    return true;
}

void CMainWnd::CopyCalculatorValue(CFileListContainerElementUI* row)
{
    std::string value;
    if (CalculatorAnswerValue(WideToUtf8(row->GetFileName()), value))
        CopyTextToClipboard(value);
}

bool CMainWnd::ActivateRow(CControlUI* row, bool openFolder)
{
    CFileListContainerElementUI* result = AsResultRow(row);
    if (result == NULL)
        return false;  // a header is no file
    if (result->GetKind() == CFileListContainerElementUI::kCalculatorKind) {
        CopyCalculatorValue(result);
        return true;
    }
    // The row shows System32 where a 32-bit process has to open Sysnative; the opening maps it.
    if (openFolder)
        OpenContainingFolder(result->GetFilePath());
    else
        ShellOpenPath(result->GetFilePath());
    return true;
}

bool CMainWnd::ActivateSelection()
{
    const int current = m_resultList != NULL ? m_resultList->GetCurSel() : -1;
    if (current >= 0) {
        CControlUI* row = RowAt(current);
        if (row == NULL)
            return false;
        ActivateRow(row, GetKeyState(VK_CONTROL) < 0);
        return true;
    }
    OpenWebSearch(GetSearchText());
    return true;
}

void CMainWnd::FocusVisibleEdit()
{
    CRichEditUI* edit = m_listLayoutShown ? m_searchEdit : m_miniSearchEdit;
    if (edit != NULL && m_pm.GetFocus() != edit)
        edit->SetFocus();
}

void CMainWnd::OnItemClick(NotifyMessage& message)
{
    if (!IsHeaderRow(message.sender))
        ActivateRow(message.sender, false);
    FocusVisibleEdit();
}

void CMainWnd::OnItemActivate(NotifyMessage& message)
{
    OnItemClick(message);
}

void CMainWnd::OnItemSpaceKey(NotifyMessage& message)
{
    CFileListContainerElementUI* row = AsResultRow(message.sender);
    if (row != NULL && row->GetKind() != CFileListContainerElementUI::kCalculatorKind)
        OpenContainingFolder(row->GetFilePath());
    FocusVisibleEdit();
}

void CMainWnd::OnControlSetFocus(NotifyMessage& message)
{
    // A row or the list that takes the keyboard would swallow what the user types next.
    if (message.sender == NULL || m_resultList == NULL || message.sender == m_searchEdit ||
        message.sender == m_miniSearchEdit)
        return;
    for (CControlUI* control = message.sender; control != NULL; control = control->GetParent()) {
        if (control == m_resultList) {
            FocusVisibleEdit();
            return;
        }
    }
}

void CMainWnd::OnItemSelect(NotifyMessage&) {}
void CMainWnd::OnItemUnselect(NotifyMessage&) {}
void CMainWnd::OnSelectChanged(NotifyMessage&) {}
void CMainWnd::OnControlKillFocus(NotifyMessage&) {}
void CMainWnd::OnTabSelect(NotifyMessage&) {}

void CMainWnd::ApplyRowColors()
{
    if (m_resultList == NULL)
        return;
    for (int i = 0; i < m_resultList->GetChildCount(); ++i) {
        CControlUI* row = m_resultList->GetChildAt(i);
        if (CFileListContainerElementUI* result = AsResultRow(row))
            result->UpdateColors();
        else if (IsHeaderRow(row))
            static_cast<CFileHeaderListContainerElementUI*>(row)->UpdateColors();
    }
}
