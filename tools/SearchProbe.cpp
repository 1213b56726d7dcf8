// lumoro_search_probe: the search engine end to end without the launcher window. It runs the
// real start-up (the indexing thread, its status messages, the journal watchers, the worker),
// then searches WORD and prints what the launcher will show, in its order: the applications
// found in the system folders, then every hit by score.
//
//   lumoro_search_probe LETTER WORD [--watch]
//
// With LUMORO_JOURNAL_MIRROR naming drives (scripts/run maps a folder to M: and sets it),
// those drives are mirrored into emulated NTFS volumes and are the only ones indexed;
// otherwise every real NTFS drive is (which needs administrator rights on Windows). LETTER
// names the drive the caller expects among them. With --watch, further words are read from
// standard input, one per line, so that a file made meanwhile is found by a later query.
#include <windows.h>
#include <process.h>

#include <cstdio>
#include <string>
#include <vector>

#include "JournalMirrorSetting.h"
#include "LocalSearch.h"
#include "SearchMessages.h"
#include "TextUtil.h"

namespace {

// Pumps the window's messages until one of `until` arrives; payloads are printed and freed.
class ProbeWindow
{
public:
    ProbeWindow()
        : m_window(CreateWindowExW(0, L"STATIC", L"lumoro_search_probe", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr))
    {
    }
    HWND Handle() const { return m_window; }

    // Start-up ends with the "初始化完成" status.
    void WaitForStartup()
    {
        for (MSG msg; GetMessageW(&msg, m_window, 0, 0) > 0;) {
            if (msg.message != WM_SEARCH_STATUS) {
                continue;
            }
            wchar_t* text = reinterpret_cast<wchar_t*>(msg.wParam);
            const std::wstring status = text;
            FreeStatusText(text);
            printf("status: %s\n", WideToUtf8(status).c_str());
            fflush(stdout);
            if (status == L"初始化完成") {
                return;
            }
        }
    }

    // Every search that is not cancelled ends with WM_SEARCH_RESULTS; applications come first.
    void PrintAnswer()
    {
        for (MSG msg; GetMessageW(&msg, m_window, 0, 0) > 0;) {
            if (msg.message == WM_SEARCH_STATUS) {
                FreeStatusText(reinterpret_cast<wchar_t*>(msg.wParam));
                continue;
            }
            if (msg.message != WM_APP_RESULTS && msg.message != WM_SEARCH_RESULTS) {
                continue;
            }
            auto* results = reinterpret_cast<SearchResultList*>(msg.wParam);
            if (msg.message == WM_APP_RESULTS) {
                printf("applications (%u):\n", unsigned(results->size()));
            } else {
                printf("files (%u, %ld ms):\n", unsigned(results->size()), static_cast<long>(msg.lParam));
            }
            for (const SearchResult& result : *results) {
                printf("  %s\n", result.Path().c_str());
            }
            DeleteSearchResults(results);
            fflush(stdout);
            if (msg.message == WM_SEARCH_RESULTS) {
                return;
            }
        }
    }

private:
    HWND m_window;
};

void Search(CLocalSearch& engine, ProbeWindow& window, const std::string& word)
{
    // Neither is answered by the engine: the empty text is never searched, "*" ends at once.
    if (word.empty() || word == "*") {
        printf("nothing to search for \"%s\"\n", word.c_str());
        return;
    }
    printf("query: %s\n", word.c_str());
    engine.QueueKeyword(word);
    window.PrintAnswer();
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3 || (argc == 4 && std::wstring(argv[3]) != L"--watch") || argc > 4) {
        fprintf(stderr, "usage: lumoro_search_probe LETTER WORD [--watch]\n");
        return 2;
    }
    const char letter = static_cast<char>(towupper(argv[1][0]));
    const bool watch = argc == 4;
    const bool mirrored = InstallJournalStandInFromEnvironment();
    printf("journal stand-in: %s\n", mirrored ? "mirroring the drives named in LUMORO_JOURNAL_MIRROR"
                                              : "not installed; indexing the real NTFS drives");
    if (!IsNtfsDrive(letter)) {
        printf("%c: is not an NTFS drive with a change journal\n", letter);
    }

    ProbeWindow window;
    g_mainWindow = window.Handle();
    const uintptr_t indexing = _beginthreadex(nullptr, 0, &IndexingThreadProc, nullptr, 0, nullptr);
    if (!indexing) {
        printf("the indexing thread did not start\n");
        return 1;
    }
    CloseHandle(reinterpret_cast<HANDLE>(indexing));
    window.WaitForStartup();
    CLocalSearch* engine = g_localSearch;
    if (!engine || !engine->IsWorkerStarted()) {
        printf("no volume could be indexed\n");
        return 1;
    }
    printf("indexed %u volume(s)\n", unsigned(engine->VolumeCount()));

    Search(*engine, window, WideToUtf8(argv[2]));
    if (watch) {
        printf("type further words, one per line (end with Ctrl+D)\n");
        fflush(stdout);
        char line[4096];
        while (fgets(line, sizeof(line), stdin)) {
            std::string word = line;
            while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) {
                word.pop_back();
            }
            Search(*engine, window, word);
        }
    }
    // The worker saves the changed caches as it ends; the mirrors' journal reads end after.
    engine->Stop();
    StopJournalMirrors();
    return 0;
}
