// launcher_bench: the real main window over an emulated volume of synthetic entries. For each
// keyword it times the way from the text arriving in the search box to the first rows
// painted, beside the engine's own time for the same keyword, and it reports the process's
// private bytes per indexed entry with the window up. Run under Wine by scripts/bench.
//   launcher_bench [ENTRIES] [REPEAT]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "CalculatorAnswer.h"
#include "EmulatedVolume.h"
#include "FileListContainerElementUI.h"
#include "JournalStandIn.h"
#include "LabelUI.h"
#include "ListUI.h"
#include "LocalSearch.h"
#include "MainWnd.h"
#include "PaintManagerUI.h"
#include "ResultRowBudget.h"
#include "RichEditUI.h"
#include "SearchResult.h"
#include "SearchMessages.h"
#include "SyntheticTree.h"

using namespace SkinUI;

namespace {

const char kDrive = 'C';

double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1000.0 / frequency.QuadPart;
}

size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    // Wine leaves the newer field empty; the page-file figure is the same count there.
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

void PumpOnce()
{
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        if (!CPaintManagerUI::PreTranslateForAllManagers(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Pumps until the condition holds; false after a minute.
template <class Condition>
bool PumpUntil(Condition condition)
{
    const double start = Now();
    while (!condition()) {
        if (Now() - start > 60000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
        PumpOnce();
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Bench
{
public:
    Bench(CMainWnd* window, CLocalSearch* engine) : m_window(window), m_engine(engine) {}

    void EmptyBox()
    {
        CRichEditUI* edit = m_window->IsListLayoutShown() ? m_window->GetSearchEdit() : m_window->GetMiniSearchEdit();
        edit->SetText(L"");
        PumpOnce();
    }

    // From the text set in the box to its first rows painted. `fromEmpty`: the box was empty,
    // so the window also grows into its list layout; otherwise it shows the answer to another
    // text already, as it does while the user types on.
    double TypedToPainted(const std::wstring& text, bool calculator, bool fromEmpty)
    {
        EmptyBox();
        CListUI* list = m_window->GetResultList();
        if (!fromEmpty) {
            m_window->GetMiniSearchEdit()->SetText(L"zq#");
            PumpUntil([&] { return m_window->GetSearchingLabel()->GetText().Find(L"\u5594") >= 0; });
        }
        CRichEditUI* edit = m_window->IsListLayoutShown() ? m_window->GetSearchEdit() : m_window->GetMiniSearchEdit();
        const double start = Now();
        edit->SetText(text.c_str());
        const bool shown = PumpUntil([&] {
            if (list->GetChildCount() == 0)
                return false;
            if (calculator)
                return true;
            CFileHeaderListContainerElementUI* header = NULL;
            for (int i = 0; i < list->GetChildCount(); ++i) {
                if (IsHeaderRow(list->GetChildAt(i)))
                    header = static_cast<CFileHeaderListContainerElementUI*>(list->GetChildAt(i));
            }
            return header != NULL && header->GetTitle() == L"\u6587\u4ef6\u5217\u8868";
        });
        UpdateWindow(m_window->GetHWND());
        return shown ? Now() - start : -1;
    }

    // The engine alone: the same keyword queued on the worker with the box empty, timed to
    // its answer's arrival, which is taken here before the window sees it.
    double EngineMilliseconds(const std::string& keyword)
    {
        EmptyBox();
        const double start = Now();
        m_engine->QueueKeyword(keyword);
        MSG message;
        while (!PeekMessageW(&message, m_window->GetHWND(), WM_SEARCH_RESULTS, WM_SEARCH_RESULTS, PM_REMOVE)) {
            if (Now() - start > 60000)
                return -1;
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_POSTMESSAGE);
        }
        const double elapsed = Now() - start;
        DeleteSearchResults(reinterpret_cast<SearchResultList*>(message.wParam));
        PumpOnce();
        return elapsed;
    }

private:
    CMainWnd* m_window;
    CLocalSearch* m_engine;
};

// A key pressed on the main window as the user presses it, then the window painted.
void PressAndPaint(CMainWnd* window, UINT key)
{
    PostMessageW(window->GetHWND(), WM_KEYDOWN, key, 1);
    PostMessageW(window->GetHWND(), WM_KEYUP, key, 0xC0000001);
    PumpOnce();
    UpdateWindow(window->GetHWND());
}

// Shows the answer to a keyword in an empty box, as typed.
bool ShowAnswer(CMainWnd* window, const wchar_t* typed)
{
    Bench bench(window, NULL);
    return bench.TypedToPainted(typed, false, true) >= 0;
}

// Memory while PageDown is held through an answer of hundreds of thousands of hits: the list
// stops at its row budget, so memory stops growing with it.
void PageDownMemory(CMainWnd* window, const wchar_t* typed, int presses)
{
    if (!ShowAnswer(window, typed)) {
        printf("pagedown: no answer for %ls\n", typed);
        return;
    }
    CListUI* list = window->GetResultList();
    const size_t before = PrivateBytes();
    const double start = Now();
    double slowest = 0;
    for (int i = 0; i < presses; ++i) {
        const double keyStart = Now();
        PressAndPaint(window, VK_NEXT);
        slowest = std::max(slowest, Now() - keyStart);
    }
    const double elapsed = Now() - start;
    const size_t after = PrivateBytes();
    printf("pagedown typed=%ls hits=%lld presses=%d rows=%d private_mb_before=%.1f private_mb_after=%.1f "
           "growth_mb=%.1f total_s=%.1f slowest_key_ms=%.1f\n",
           typed, window->GetShownResultCount(), presses, list->GetChildCount(), before / 1048576.0, after / 1048576.0,
           (double(after) - double(before)) / 1048576.0, elapsed / 1000.0, slowest);
}

// One Down on a list of `rows` rows, the selection moving inside the view: the time from the
// key to the window painted, `repeat` runs of `presses` keys each.
void DownAtRows(CMainWnd* window, const wchar_t* typed, int rows, int repeat)
{
    if (!ShowAnswer(window, typed))
        return;
    CListUI* list = window->GetResultList();
    for (int i = 0; i < 100000 && list->GetChildCount() < rows; ++i) {
        const int before = list->GetChildCount();
        PressAndPaint(window, VK_NEXT);
        if (list->GetChildCount() == before && window->QueuedResultCount() == 0)
            break;
    }
    const int shown = list->GetChildCount();
    const int presses = 20;
    std::vector<double> perKey;
    for (int run = 0; run < repeat; ++run) {
        // From a row some way above the end, so each Down moves inside what is shown.
        const int from = std::max(1, shown - 2 - presses - 5);
        list->SelectItem(from, false);
        PressAndPaint(window, VK_UP);
        PressAndPaint(window, VK_DOWN);
        const double start = Now();
        for (int i = 0; i < presses; ++i)
            PressAndPaint(window, VK_DOWN);
        perKey.push_back((Now() - start) / presses);
    }
    std::vector<double> sorted = perKey;
    std::sort(sorted.begin(), sorted.end());
    printf("down rows=%d median_ms=%.2f min_ms=%.2f max_ms=%.2f runs=%d keys_per_run=%d\n", shown, Median(perKey),
           sorted.front(), sorted.back(), repeat, presses);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const size_t entries = argc > 1 ? wcstoul(argv[1], NULL, 10) : 1000000;
    const int repeat = argc > 2 ? _wtoi(argv[2]) : 5;
    setvbuf(stdout, NULL, _IONBF, 0);

    CEmulatedVolume* emulated = new CEmulatedVolume;
    BuildSyntheticTree(*emulated, entries, 1);
    InstallJournalStandIn();
    AttachEmulatedVolume(kDrive, emulated);
    const size_t baseline = PrivateBytes();

    CPaintManagerUI::SetModuleInstance(GetModuleHandleW(NULL));
    CPaintManagerUI::SetSkinFolder(LUMORO_LAUNCHER_SKIN_DIR);
    MainWndServices services;
    services.startIndexing = false;
    services.startUpdateCheck = false;
    services.addTrayIcon = false;
    services.registerHotKeys = false;
    CMainWnd* window = new CMainWnd(services);
    if (window->CreateMainWindow() == NULL) {
        fprintf(stderr, "no window\n");
        return 1;
    }
    window->CenterWindow();
    window->ShowWindow(true, true);

    // The start-up as the indexing thread does it, on this thread so it is timed alone.
    CLocalSearch* engine = new CLocalSearch();
    g_localSearch = engine;
    CVolume* volume = new CVolume(kDrive);
    const double indexStart = Now();
    if (!volume->Open(engine)) {
        fprintf(stderr, "the emulated volume did not open\n");
        return 1;
    }
    const double indexMs = Now() - indexStart;
    engine->AddVolume(volume);
    engine->StartWorker();
    PostStatusText(window->GetHWND(), L"\u521d\u59cb\u5316\u5b8c\u6210");
    PumpUntil([&] { return window->IsIndexReady(); });
    const size_t withWindow = PrivateBytes();
    printf("entries=%u index_ms=%.0f private_bytes=%u launcher_bytes_per_entry=%.1f target<=64 %s\n", unsigned(entries),
           indexMs, unsigned(withWindow), double(withWindow - baseline) / entries,
           double(withWindow - baseline) / entries <= 64 ? "met" : "MISSED");

    struct Query
    {
        const wchar_t* typed;
        bool calculator;
    };
    const Query queries[] = {{L"notepad", false}, {L"s", false}, {L"*.dll", false}, {L"12*(3+4)/5=", true}};
    Bench bench(window, engine);
    int missed = 0;
    printf("%-14s %10s %10s %10s %6s %14s\n", "typed", "painted_ms", "engine_ms", "target_ms", "met", "from_empty_ms");
    for (const Query& query : queries) {
        std::vector<double> painted, fromEmpty, engineTimes;
        const std::string keyword(query.typed, query.typed + wcslen(query.typed));
        for (int i = 0; i < repeat; ++i) {
            painted.push_back(bench.TypedToPainted(query.typed, query.calculator, false));
            fromEmpty.push_back(bench.TypedToPainted(query.typed, query.calculator, true));
            if (query.calculator) {
                std::string line;
                const double start = Now();
                CalculateTypedText(query.typed, line);
                engineTimes.push_back(Now() - start);
            } else {
                engineTimes.push_back(bench.EngineMilliseconds(keyword));
            }
        }
        const double paintedMs = Median(painted);
        const double engineMs = Median(engineTimes);
        const bool met = paintedMs >= 0 && paintedMs <= engineMs + 30;
        missed += met ? 0 : 1;
        printf("%-14s %10.1f %10.1f %10.1f %6s %14.1f\n", keyword.c_str(), paintedMs, engineMs, engineMs + 30,
               met ? "yes" : "NO", Median(fromEmpty));
    }
    // Memory first, while no long list has grown the heap before.
    PageDownMemory(window, L"s", 10000);
    DownAtRows(window, L"s", 50, repeat);
    DownAtRows(window, L"s", ResultRowBudget::kDefaultRows, repeat);
    printf("launcher targets missed: %d\n", missed);
    printf("painted_ms: median time from the text set in the box (which showed the answer to another text) to\n"
           "the window painted with its first rows; from_empty_ms: the same from an empty box, the window\n"
           "growing into its list layout on the way;\n"
           "engine_ms: CLocalSearch::Search for the same keyword on its own (the calculator's evaluation for an\n"
           "expression); launcher_bytes_per_entry: private bytes with the index and the window up, less those of\n"
           "the emulated volume, per entry.\n"
           "down: the time from a Down key to the window painted, the selection moving inside the view, on a list\n"
           "of that many rows; pagedown: private bytes before and after that many PageDown keys through the\n"
           "answer, each painted, the list stopping at its row budget.\n");
    engine->Stop();
    ExitProcess(0);
}
