// What the worker threads post to the main window, turned into rows: applications under
// one header, files under another with a summary, 50 rows at a time as the user scrolls.
#include "MainWnd.h"

#include <stdio.h>

#include <new>

#include "CaptureLibrary.h"
#include "DebugTrace.h"
#include "DialogBuilder.h"
#include "FileListContainerElementUI.h"
#include "LabelUI.h"
#include "ListUI.h"
#include "MenuRecords.h"
#include "LocalSearch.h"
#include "RichEditUI.h"
#include "ScrollBarUI.h"
#include "SearchMessages.h"
#include "SearchResult.h"
#include "SystemToolTable.h"
#include "TextUtil.h"
#include "ThemeSettings.h"

using namespace SkinUI;

namespace {

const wchar_t kIndexReadyStatus[] = L"\u521d\u59cb\u5316\u5b8c\u6210";  // "初始化完成"

// What an answer showed, for whoever watches the debug output (scripts/run waits for the
// typed text and reports the count and time the summary shows).
void TraceShownAnswer(const std::wstring& typed, long long count, double seconds)
{
    DebugTrace("lumoro Shown Results text:%s count:%lld seconds:%.2f\n", WideToUtf8(typed).c_str(), count, seconds);
}

// A row built from its skin file, the window making the launcher's row classes. The file is
// read and parsed once; every later row is built from the parsed markup.
template <class Row>
Row* BuildRow(CDialogBuilder& builder, const wchar_t* skinFile, IDialogBuilderCallback* callback,
              CPaintManagerUI* manager)
{
    CControlUI* control = builder.GetMarkup()->GetRoot().IsValid()
                              ? builder.BuildFromMarkup(callback, manager)
                              : builder.BuildFromXml(skinFile, NULL, callback, manager);
    if (control == NULL)
        return NULL;
    Row* row = dynamic_cast<Row*>(control);
    if (row == NULL)
        delete control;
    return row;
}

// A row whose building ran out of memory half-way: taken out of the list, which frees it,
// or freed here when it never got there.
void DiscardUnfinishedRow(CListUI* list, CControlUI* row)
{
    if (row == NULL)
        return;
    if (list->GetChildIndex(row) >= 0)
        list->RemoveChild(row);
    else
        delete row;
}

}  // namespace

size_t CMainWnd::QueuedResultCount() const
{
    return m_queuedResults != NULL ? m_queuedResults->size() - m_nextQueuedResult : 0;
}

void CMainWnd::ReleaseQueuedResults()
{
    if (m_queuedResults != NULL)
        DeleteSearchResults(m_queuedResults);
    m_queuedResults = NULL;
    m_nextQueuedResult = 0;
}

void CMainWnd::DropQueuedResults()
{
    ReleaseQueuedResults();
}

LRESULT CMainWnd::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    switch (message) {
    case WM_SEARCH_RESULTS:
        OnSearchResults(reinterpret_cast<SearchResultList*>(wParam), lParam);
        break;
    case WM_APP_RESULTS:
        OnApplicationResults(reinterpret_cast<SearchResultList*>(wParam));
        break;
    case WM_SEARCH_STATUS:
        OnSearchStatus(reinterpret_cast<wchar_t*>(wParam));
        break;
    case kAppendRowsMessage: {
        m_appendPosted = false;
        CScrollBarUI* bar = m_resultList != NULL ? m_resultList->GetVScrollBar() : NULL;
        if (bar != NULL && bar->GetScrollRange() - bar->GetScrollPos() < kRowsLeftBeforeMore)
            AppendQueuedResults();
        handled = true;
        break;
    }
    case WM_UPDATE_CHECKED:
        OnUpdateChecked();
        handled = true;
        break;
    case WM_HOTKEY:
        if (wParam == kShowHotKeyId) {
            ShowAndFocus();
            handled = true;
        } else if (wParam == kCaptureHotKeyId) {
            CaptureLibrary::Instance().StartCapture();
            handled = true;
        }
        break;
    case kTrayNotifyMessage:
        if (lParam == WM_LBUTTONUP)
            ShowAndFocus();
        else if (lParam == WM_RBUTTONUP)
            OpenTrayMenu();
        break;
    case kMenuCommandMessage: {
        MenuItemCommand command;
        if (TakeMenuItemCommand(wParam, &command))
            RunMenuCommand(command.name);
        handled = true;
        break;
    }
    case WM_PAINT:
        handled = true;
        return OnPaint(message, wParam, lParam);
    case WM_QUERYENDSESSION:
        handled = true;
        return TRUE;
    case WM_ENDSESSION:
        if (wParam != FALSE)
            OnEndSession();
        handled = true;
        break;
    default:
        break;
    }
    return 0;
}

void CMainWnd::OnApplicationResults(SearchResultList* results)
{
    if (results == NULL)
        return;
    if (results->KeywordSequence() != m_expectedSequence || m_expectedSequence == 0 || m_resultList == NULL) {
        DeleteSearchResults(results);  // answers a text that is no longer shown
        return;
    }
    m_resultList->SetBkImage(L"");
    if (m_searchingLabel != NULL)
        m_searchingLabel->SetVisible(false);
    EmptyResultList();
    m_applicationPaths.clear();
    for (const SearchResult& hit : *results)
        m_applicationPaths.push_back(hit.Path());
    DeleteSearchResults(results);
    if (!m_applicationPaths.empty()) {
        AddHeaderItem(L"\u684c\u9762\u5e94\u7528", L"");  // "桌面应用"
        for (const std::string& path : m_applicationPaths)
            AddFileItem(ResultItem::FromPath(path, ResultItem::kApplication));
    }
    if (m_resultList->GetChildCount() > 1)
        SelectRow(1);
}

void CMainWnd::OnSearchResults(SearchResultList* results, LPARAM milliseconds)
{
    if (results == NULL)
        return;
    if (results->KeywordSequence() != m_expectedSequence || m_expectedSequence == 0 || m_resultList == NULL) {
        DeleteSearchResults(results);
        return;
    }
    if (m_resultList->GetChildCount() == 0) {
        m_resultList->SetBkImage(L"");
        if (m_searchingLabel != NULL)
            m_searchingLabel->SetVisible(false);
    }
    if (results->empty()) {
        DeleteSearchResults(results);
        ShowNoResult();
        TraceShownAnswer(m_currentText, 0, static_cast<int>(milliseconds) / 1000.0);
        TracePaintedAnswer();
        return;
    }
    // The answer replaced is freed once the new rows are painted.
    SearchResultList* replaced = m_queuedResults;
    // The list itself is the queue: no copy of half a million paths on the window thread.
    m_queuedResults = results;
    m_nextQueuedResult = 0;
    const long long applications =
        m_resultList->GetChildCount() > 0 ? static_cast<long long>(m_applicationPaths.size()) : 0;
    m_shownResultCount = applications + static_cast<long long>(results->size());
    const double seconds = static_cast<int>(milliseconds) / 1000.0;
    wchar_t summary[128];
    // "共搜索到%lld个文件，耗时%.2f秒"
    swprintf(summary, sizeof(summary) / sizeof(summary[0]),
             L"\u5171\u641c\u7d22\u5230%lld\u4e2a\u6587\u4ef6\uff0c\u8017\u65f6%.2f\u79d2", m_shownResultCount,
             seconds);
    AddHeaderItem(L"\u6587\u4ef6\u5217\u8868", summary);  // "文件列表"
    TraceShownAnswer(m_currentText, m_shownResultCount, seconds);
    // The rows in view are made and painted first, the rest of the batch right after: the
    // user sees the answer without waiting for rows below the list's edge, their icons and
    // the freeing of the answer replaced.
    int added = 0;
    while (added < kRowsPerBatch && !ResultListFilled() && AppendQueuedResults(1) == 1)
        ++added;
    if (m_resultList->GetChildCount() > 1)
        SelectRow(1);
    if (added < kRowsPerBatch && QueuedResultCount() > 0) {
        ::UpdateWindow(m_hWnd);
        AppendQueuedResults(kRowsPerBatch - added);
    }
    TracePaintedAnswer();
    if (replaced != NULL)
        DeleteSearchResults(replaced);
}

bool CMainWnd::ResultListFilled()
{
    const RECT list = m_resultList->GetPos();
    int height = list.bottom - list.top;
    // Not placed yet (the window has just grown): the list is at most the window's height.
    if (height <= 0)
        height = m_pm.GetDPIScaler() != NULL ? m_pm.GetDPIScaler()->Scale(kListHeight) : kListHeight;
    int rows = 0;
    for (int i = 0; i < m_resultList->GetChildCount() && rows < height; ++i)
        rows += m_resultList->GetChildAt(i)->GetFixedHeight();
    return rows >= height;
}

void CMainWnd::OnSearchStatus(wchar_t* text)
{
    if (text == NULL)
        return;
    if (m_statusLabel != NULL) {
        if (wcscmp(text, kIndexReadyStatus) == 0) {
            m_indexReady = true;
            m_statusLabel->SetVisible(false);
        } else {
            m_statusLabel->SetText(text);
            m_statusLabel->SetVisible(true);
        }
    } else if (wcscmp(text, kIndexReadyStatus) == 0) {
        m_indexReady = true;
    }
    FreeStatusText(text);
    // What was typed while the index was built is searched now, as if typed again.
    if (m_indexReady && !m_changingText) {
        m_currentText = GetSearchText();
        if (!m_currentText.empty() && m_resultList != NULL && m_resultList->GetChildCount() == 0)
            SearchCurrentText();
    }
}

int CMainWnd::AppendQueuedResults(int limit)
{
    if (m_queuedResults == NULL || m_resultList == NULL)
        return 0;
    const size_t fit =
        ResultRowBudget(m_services.resultRowBudget).HitsThatFit(m_resultList->GetChildCount(), QueuedResultCount());
    const size_t wanted = limit > 0 ? static_cast<size_t>(limit) : 0;
    const size_t batch = fit < wanted ? fit : wanted;
    size_t added = 0;
    bool failed = false;
    while (added < batch && !failed) {
        try {
            failed =
                AddFileItem(ResultItem::FromPath((*m_queuedResults)[m_nextQueuedResult].Path(), ResultItem::kFile)) < 0;
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        if (!failed) {
            ++m_nextQueuedResult;
            ++added;
        }
    }
    const size_t left = QueuedResultCount();
    if (left == 0) {
        ReleaseQueuedResults();
    } else if (failed || (batch == fit && fit < left + added)) {
        // The budget is spent, or the heap is: the rest is let go of, and the list says so.
        ReleaseQueuedResults();
        AddMoreHitsRow(static_cast<long long>(left));
    }
    return static_cast<int>(added);
}

void CMainWnd::AddMoreHitsRow(long long notShown)
{
    AddHeaderItem(ResultRowBudget::MoreHitsTitle().c_str(), ResultRowBudget::MoreHitsText(notShown).c_str());
}

void CMainWnd::OnScroll(NotifyMessage&)
{
    // The scroll bar reports from inside its own position change: rows are added after it.
    if (m_appendPosted || QueuedResultCount() == 0)
        return;
    m_appendPosted = ::PostMessageW(m_hWnd, kAppendRowsMessage, 0, 0) != FALSE;
}

void CMainWnd::AddHeaderItem(const wchar_t* title, const wchar_t* summary)
{
    if (m_resultList == NULL)
        return;
    CFileHeaderListContainerElementUI* header = NULL;
    try {
        header = BuildRow<CFileHeaderListContainerElementUI>(m_headerBuilder, L"file_header.xml", this, &m_pm);
        if (header == NULL)
            return;
        if (!m_resultList->AddChild(header)) {
            delete header;
            return;
        }
        header->BindChildren();
        header->SetTexts(title, summary);
        header->UpdateColors();
    } catch (const std::bad_alloc&) {
        DiscardUnfinishedRow(m_resultList, header);
    }
}

int CMainWnd::AddFileItem(const ResultItem& item)
{
    if (m_resultList == NULL)
        return -1;
    CFileListContainerElementUI* row = NULL;
    try {
        row = BuildRow<CFileListContainerElementUI>(m_rowBuilder, L"file_item.xml", this, &m_pm);
        if (row == NULL)
            return -1;
        if (!m_resultList->AddChild(row)) {
            delete row;
            return -1;
        }
        FillFileItem(row, item);
    } catch (const std::bad_alloc&) {
        // A 32-bit process can run out of address space in a long list: the row is not
        // shown, and the caller stops adding more.
        DiscardUnfinishedRow(m_resultList, row);
        return -1;
    }
    return m_resultList->GetChildCount() - 1;
}

void CMainWnd::FillFileItem(CFileListContainerElementUI* row, const ResultItem& item)
{
    row->BindChildren();
    if (item.kind == ResultItem::kCalculator) {
        row->SetKind(CFileListContainerElementUI::kCalculatorKind);
        row->SetFileName(Utf8ToWide(item.fullPath).c_str());
        row->SetFile(L"\u70b9\u51fb\u590d\u5236\u8ba1\u7b97\u7ed3\u679c");  // "点击复制计算结果"
    } else {
        std::wstring shown = Utf8ToWide(item.name);
        if (item.kind == ResultItem::kApplication) {
            const size_t dot = shown.find(L'.');
            if (dot != std::wstring::npos)
                shown.resize(dot);
            const std::wstring description = SystemToolTable::DescriptionOf(shown);
            if (!description.empty())
                shown += L"\uff08" + description + L"\uff09";
        }
        row->SetFileName(shown.c_str());
        row->SetFile(Utf8ToWide(item.fullPath));
    }
    row->UpdateColors();
}

void CMainWnd::EmptyResultList()
{
    if (m_resultList == NULL)
        return;
    m_resultList->RemoveAllChildren();
    // The scroll bar keeps its place until the next layout; the rows of the next answer
    // may come before it, and would be shown scrolled as far as the last answer was.
    const SIZE top = {m_resultList->GetScrollPos().cx, 0};
    m_resultList->SetScrollPos(top, false);
}

void CMainWnd::ShowSearching()
{
    if (m_resultList == NULL)
        return;
    EmptyResultList();
    m_resultList->SetBkImage(ThemeSettings::Instance().SearchingImage().c_str());
    if (m_searchingLabel != NULL) {
        // "正在搜索名字“" + text + "”的文件"
        const std::wstring text =
            L"\u6b63\u5728\u641c\u7d22\u540d\u5b57\u201c" + GetSearchText() + L"\u201d\u7684\u6587\u4ef6";
        m_searchingLabel->SetText(text.c_str());
        m_searchingLabel->SetVisible(true);
    }
}

void CMainWnd::ShowNoResult()
{
    if (m_resultList == NULL)
        return;
    m_resultList->SetBkImage(ThemeSettings::Instance().EmptyListImage().c_str());
    if (m_searchingLabel != NULL) {
        m_searchingLabel->SetText(L"\u5594\u5537\uff0c\u6ca1\u6709\u641c\u7d22\u5230\u76f8\u5173\u6587\u4ef6");
        m_searchingLabel->SetVisible(true);
    }
}
