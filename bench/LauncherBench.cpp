// launcher_bench: the real main window over an emulated volume of synthetic entries. For each
// keyword it times the way from the text arriving in the search box to the first rows
// painted, beside the engine's own time for the same keyword, and where the time between the
// engine's answer and the painted rows goes; it also reports the process's private bytes per
// indexed entry with the window up. Run under Wine by scripts/bench.
//   launcher_bench [ENTRIES] [REPEAT]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "BenchPump.h"
#include "CalculatorAnswer.h"
#include "Clock.h"
#include "FileIconCache.h"
#include "CriticalSectionLock.h"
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
#include "PrivateBytes.h"
#include "Samples.h"
#include "SearchResult.h"
#include "SearchMessages.h"
#include "SyntheticTree.h"
#include "TextUtil.h"

using namespace SkinUI;

namespace {

const char kDrive = 'C';

// Pumps until the condition holds; false after a minute.
template <class Condition>
bool PumpUntil(Condition condition)
{
    const double start = Now();
    while (!condition()) {
        if (Now() - start > 60000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
        BenchPump();
    }
    return true;
}

// Messages other than the engine's answer, which the bench takes itself to time its handling.
void PumpAllButAnswers()
{
    SkinTest::PumpOptions allButAnswers;
    allButAnswers.leaveInQueue = WM_SEARCH_RESULTS;
    BenchPump(allButAnswers);
}

// One keystroke's way to painted rows, in its steps.
struct TypedSteps
{
    double painted = -1;  // text set in the box to the end of the first paint that shows rows
    double typing = 0;    // the text change handled: the searching hint shown, the keyword queued
    double answer = 0;    // text set to the engine's answer taken off the queue (the engine's work)
    double handler = 0;   // the window's handling of the answer up to that paint: rows made
    double paint = 0;     // that paint, layout included
    double after = 0;     // the handling after that paint: the rest of the batch, the old answer freed
};

// Notes when the window's paints begin and end, so that the first paint showing file rows is
// timed wherever it happens (inside the answer's handling or after it).
class PaintClock
{
public:
    static void Attach(HWND window, CListUI* list)
    {
        s_list = list;
        s_original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintClock::WindowProc)));
    }
    static void Reset()
    {
        s_start = -1;
        s_end = -1;
    }
    static bool Painted() { return s_end >= 0; }
    static double Start() { return s_start; }
    static double End() { return s_end; }
    static bool ShowsFileRows()
    {
        for (int i = 0; i < s_list->GetChildCount(); ++i) {
            if (IsHeaderRow(s_list->GetChildAt(i)) &&
                static_cast<CFileHeaderListContainerElementUI*>(s_list->GetChildAt(i))->GetTitle() ==
                    L"\u6587\u4ef6\u5217\u8868")
                return true;
        }
        return false;
    }
    static bool ShowsRows() { return s_list->GetChildCount() > 0; }

    static bool s_calculator;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message != WM_PAINT || s_end >= 0 || !(s_calculator ? ShowsRows() : ShowsFileRows()))
            return CallWindowProcW(s_original, window, message, wParam, lParam);
        s_start = Now();
        const LRESULT result = CallWindowProcW(s_original, window, message, wParam, lParam);
        GdiFlush();
        s_end = Now();
        return result;
    }

    static CListUI* s_list;
    static WNDPROC s_original;
    static double s_start;
    static double s_end;
};

CListUI* PaintClock::s_list = NULL;
WNDPROC PaintClock::s_original = NULL;
double PaintClock::s_start = -1;
double PaintClock::s_end = -1;
bool PaintClock::s_calculator = false;

// Parts of the handling, timed again on their own with the same answer.
struct HandlerParts
{
    double rows = 0;   // the shown rows made and added, icons and colours included
    double icons = 0;  // of which the icons
    double free = 0;   // freeing an answer of this size, as the next answer does
};

class Bench
{
public:
    Bench(CMainWnd* window, CLocalSearch* engine) : m_window(window), m_engine(engine) {}

    void EmptyBox()
    {
        CRichEditUI* edit = m_window->IsListLayoutShown() ? m_window->GetSearchEdit() : m_window->GetMiniSearchEdit();
        edit->SetText(L"");
        BenchPump();
    }

    // From the text set in the box to its first rows painted. `fromEmpty`: the box was empty,
    // so the window also grows into its list layout; otherwise it shows the answer to another
    // text already, as it does while the user types on.
    TypedSteps TypedToPainted(const std::wstring& text, bool calculator, bool fromEmpty)
    {
        EmptyBox();
        if (!fromEmpty) {
            m_window->GetMiniSearchEdit()->SetText(L"zq#");
            PumpUntil([&] { return m_window->GetSearchingLabel()->GetText().Find(L"\u5594") >= 0; });
        }
        CRichEditUI* edit = m_window->IsListLayoutShown() ? m_window->GetSearchEdit() : m_window->GetMiniSearchEdit();
        TypedSteps steps;
        PaintClock::s_calculator = calculator;
        PaintClock::Reset();
        const double start = Now();
        edit->SetText(text.c_str());
        steps.typing = Now() - start;
        double handled = Now();
        if (calculator) {
            // The answer row is made inside the text change.
            steps.answer = steps.typing;
        } else {
            // The answer is taken off the queue here and handed to the window, so that its
            // arrival and its handling are timed apart. An answer to an older text is handled
            // (and dropped by the window) the same way.
            for (;;) {
                MSG message;
                if (PeekMessageW(&message, m_window->GetHWND(), WM_SEARCH_RESULTS, WM_SEARCH_RESULTS, PM_REMOVE)) {
                    const double arrived = Now();
                    DispatchMessageW(&message);
                    handled = Now();
                    if (PaintClock::ShowsFileRows()) {
                        steps.answer = arrived - start;
                        steps.handler = (PaintClock::Painted() ? PaintClock::Start() : handled) - arrived;
                        break;
                    }
                    continue;
                }
                if (Now() - start > 60000)
                    return steps;
                MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
                PumpAllButAnswers();
            }
        }
        if (PaintClock::Painted()) {
            steps.after = handled - PaintClock::End();
        } else {
            UpdateWindow(m_window->GetHWND());
            if (!PaintClock::Painted())
                return steps;
        }
        steps.paint = PaintClock::End() - PaintClock::Start();
        steps.painted = PaintClock::End() - start;
        return steps;
    }

    // The window's handling of an answer, in parts: the rows it shows made again from the
    // answer's first paths (each part timed on its own), and the answer freed.
    HandlerParts TimeHandlerParts(SearchResultList* answer)
    {
        HandlerParts parts;
        CListUI* list = m_window->GetResultList();
        const size_t shown = std::min<size_t>(answer->size(), CMainWnd::kRowsPerBatch);
        std::vector<std::wstring> paths;
        for (size_t i = 0; i < shown; ++i)
            paths.push_back(Utf8ToWide((*answer)[i].Path()));
        const double iconsStart = Now();
        for (const std::wstring& path : paths)
            FileIconCache::Instance().ImageFor(path);
        parts.icons = Now() - iconsStart;
        const double rowsStart = Now();
        for (size_t i = 0; i < shown; ++i)
            m_window->AddFileItem(ResultItem::FromPath((*answer)[i].Path(), ResultItem::kFile));
        parts.rows = Now() - rowsStart;
        list->RemoveAllChildren();
        const double freeStart = Now();
        DeleteSearchResults(answer);
        parts.free = Now() - freeStart;
        return parts;
    }

    // The engine alone: the same keyword queued on the worker with the box empty, timed to
    // its answer's arrival, which is taken here before the window sees it.
    double EngineMilliseconds(const std::string& keyword, HandlerParts* parts)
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
        *parts = TimeHandlerParts(reinterpret_cast<SearchResultList*>(message.wParam));
        BenchPump();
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
    BenchPump();
    UpdateWindow(window->GetHWND());
}

// Shows the answer to a keyword in an empty box, as typed.
bool ShowAnswer(CMainWnd* window, const wchar_t* typed)
{
    Bench bench(window, NULL);
    return bench.TypedToPainted(typed, false, true).painted >= 0;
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
    Samples perKey;
    for (int run = 0; run < repeat; ++run) {
        // From a row some way above the end, so each Down moves inside what is shown.
        const int from = std::max(1, shown - 2 - presses - 5);
        list->SelectItem(from, false);
        PressAndPaint(window, VK_UP);
        PressAndPaint(window, VK_DOWN);
        const double start = Now();
        for (int i = 0; i < presses; ++i)
            PressAndPaint(window, VK_DOWN);
        perKey.Add((Now() - start) / presses);
    }
    printf("down rows=%d median_ms=%.2f spread=%s runs=%d keys_per_run=%d\n", shown, perKey.Median(),
           perKey.Spread(2).c_str(), repeat, presses);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const size_t entries = argc > 1 ? wcstoul(argv[1], NULL, 10) : 1000000;
    const int repeat = argc > 2 ? std::max(1, _wtoi(argv[2])) : 11;
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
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
    const bool memoryMet = double(withWindow - baseline) / entries <= 64;
    int missed = memoryMet ? 0 : 1;
    printf("entries=%u index_ms=%.0f private_bytes=%u launcher_bytes_per_entry=%.1f target<=64 %s\n", unsigned(entries),
           indexMs, unsigned(withWindow), double(withWindow - baseline) / entries, memoryMet ? "met" : "MISSED");

    struct Query
    {
        const wchar_t* typed;
        bool calculator;
    };
    const Query queries[] = {{L"notepad", false}, {L"s", false}, {L"*.dll", false}, {L"12*(3+4)/5=", true}};
    PaintClock::Attach(window->GetHWND(), window->GetResultList());
    Bench bench(window, engine);
    printf("%-14s %10s %14s %10s %14s %10s %5s %10s %7s %7s %7s %7s %7s %7s %7s %7s %6s\n", "typed", "painted_ms",
           "spread", "engine_ms", "spread", "target_ms", "met", "from_empty", "typing", "answer", "handler", "paint",
           "after", "rows", "icons", "free", "shell");
    for (const Query& query : queries) {
        Samples painted, fromEmpty, engineTimes, typing, answer, handler, paint, after, rows, icons, frees;
        const int lookupsBefore = FileIconCache::Instance().ShellLookups();
        const std::string keyword(query.typed, query.typed + wcslen(query.typed));
        for (int i = 0; i < repeat; ++i) {
            const TypedSteps steps = bench.TypedToPainted(query.typed, query.calculator, false);
            painted.Add(steps.painted);
            typing.Add(steps.typing);
            answer.Add(steps.answer);
            handler.Add(steps.handler);
            paint.Add(steps.paint);
            after.Add(steps.after);
            fromEmpty.Add(bench.TypedToPainted(query.typed, query.calculator, true).painted);
            if (query.calculator) {
                std::string line;
                const double start = Now();
                CalculateTypedText(query.typed, line);
                engineTimes.Add(Now() - start);
            } else {
                HandlerParts parts;
                engineTimes.Add(bench.EngineMilliseconds(keyword, &parts));
                rows.Add(parts.rows);
                icons.Add(parts.icons);
                frees.Add(parts.free);
            }
        }
        const double paintedMs = painted.Median();
        const double engineMs = engineTimes.Median();
        const bool met = painted.Min() >= 0 && paintedMs <= engineMs + 30;
        missed += met ? 0 : 1;
        printf("%-14s %10.1f %14s %10.1f %14s %10.1f %5s %10.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6d\n",
               keyword.c_str(), paintedMs, painted.Spread().c_str(), engineMs, engineTimes.Spread().c_str(),
               engineMs + 30, met ? "yes" : "NO", fromEmpty.Median(), typing.Median(), answer.Median(),
               handler.Median(), paint.Median(), after.Median(), rows.Median(), icons.Median(), frees.Median(),
               FileIconCache::Instance().ShellLookups() - lookupsBefore);
    }
    // The folder texts the searches made stay with the index: the memory figure again, with them.
    BenchPump();
    const size_t searched = PrivateBytes();
    const bool searchedMet = double(searched - baseline) / entries <= 64;
    missed += searchedMet ? 0 : 1;
    size_t folderTextBytes = 0;
    {
        CCriticalSectionLock lock(volume->IndexLock());
        folderTextBytes = volume->FolderTexts().MemoryBytes();
    }
    printf("after the searches: private_bytes=%u launcher_bytes_per_entry=%.1f target<=64 %s "
           "(folder texts %.1f per entry)\n",
           unsigned(searched), double(searched - baseline) / entries, searchedMet ? "met" : "MISSED",
           double(folderTextBytes) / entries);
    // Memory first of these, while no long list has grown the heap before.
    PageDownMemory(window, L"s", 10000);
    DownAtRows(window, L"s", 50, repeat);
    DownAtRows(window, L"s", ResultRowBudget::kDefaultRows, repeat);
    printf("launcher targets missed: %d\n", missed);
    printf("painted_ms: median of %d runs of the time from the text set in the box (which showed the answer to\n"
           "another text) to the window painted with its first rows, spread: lowest..highest; from_empty: the\n"
           "same from an empty box, the window growing into its list layout on the way;\n"
           "engine_ms: CLocalSearch::Search for the same keyword on its own (the calculator's evaluation for an\n"
           "expression), run between the painted runs; target: painted_ms <= engine_ms + 30.\n"
           "The painted time in steps (medians): typing: the text change handled (the searching hint shown,\n"
           "the keyword queued; for the calculator, its row made); answer: the text set to the engine's answer\n"
           "taken off the queue; handler: the window's handling of the answer up to the first paint with rows;\n"
           "paint: that paint, layout included; after: what the handling does after it (the rest of the batch\n"
           "of rows, the replaced answer freed), which the next keystroke waits for. Timed again on their own\n"
           "with the same answer: rows: a whole batch of rows made and added (icons, texts, colours); icons:\n"
           "of which the icons; free: freeing an answer of this size; shell: icons asked of the shell over\n"
           "all runs (the first time a type is met, or every time for a type whose icon cannot be stored).\n"
           "launcher_bytes_per_entry: private bytes with the index and the window up, less those of the\n"
           "emulated volume, per entry; after the searches: the same with the folder texts they made and the\n"
           "answer shown.\n"
           "down: the time from a Down key to the window painted, the selection moving inside the view, on a list\n"
           "of that many rows; pagedown: private bytes before and after that many PageDown keys through the\n"
           "answer, each painted, the list stopping at its row budget.\n",
           repeat);
    engine->Stop();
    ExitProcess(0);
}
