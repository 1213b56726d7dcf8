#include <doctest/doctest.h>

#include <windows.h>
#include <winioctl.h>

#include <string>

#include "EmulatedVolume.h"
#include "JournalStandIn.h"
#include "LabelUI.h"
#include "ListUI.h"
#include "LocalSearch.h"
#include "MainWindowFixture.h"

// The whole road of a query on an emulated NTFS volume: the window's own indexing thread
// indexes it, the typed text goes to the real worker, and the hits come back in batches.

namespace {

// Pumps the window's messages until the condition holds or a generous limit passes.
template <class Condition>
bool PumpUntil(MainWindowFixture& f, Condition condition)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > 30000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT);
        f.Pump();
    }
    return true;
}

}  // namespace

TEST_CASE("a search on an emulated volume: hits under the files header, 50 at a time, more on scrolling")
{
    // Watcher threads read its journal until the process ends: it is never freed.
    CEmulatedVolume* volume = new CEmulatedVolume;
    const uint64_t folder = volume->AddEntryBeforeJournal(CEmulatedVolume::kRootReference, L"reports", true);
    for (int i = 0; i < 130; ++i)
        volume->AddEntryBeforeJournal(folder, L"quarterly" + std::to_wstring(i) + L".txt", false);
    volume->AddEntryBeforeJournal(folder, L"other.txt", false);
    InstallJournalStandIn();
    REQUIRE(AttachEmulatedVolume('Q', volume));

    CLocalSearch* previous = g_localSearch;
    g_localSearch = nullptr;
    MainWndServices services = MainWindowFixture::QuietServices();
    services.startIndexing = true;
    {
        MainWindowFixture f(false, services);
        REQUIRE(PumpUntil(f, [&] { return f.Window()->IsIndexReady(); }));
        f.Type(L"quarterly");
        REQUIRE(PumpUntil(f, [&] { return f.RowCount() > 0; }));
        REQUIRE(f.HeaderRow(0) != NULL);
        CHECK(f.HeaderRow(0)->GetTitle() == L"\u6587\u4ef6\u5217\u8868");
        CHECK(f.HeaderRow(0)->GetSummary().find(L"\u5171\u641c\u7d22\u5230130\u4e2a\u6587\u4ef6") == 0);
        CHECK(f.RowCount() == 51);
        CHECK(f.Selected() == 1);
        CHECK(f.ResultRow(1)->GetFilePath().rfind(L"Q:\\reports\\quarterly", 0) == 0);

        f.Window()->GetResultList()->ScrollToBottom();
        f.Pump();
        CHECK(f.RowCount() == 101);
        f.Window()->GetResultList()->ScrollToBottom();
        f.Pump();
        CHECK(f.RowCount() == 131);

        // A file made meanwhile reaches the index through the journal, which leaves it to save.
        volume->CreateEntry(folder, L"freshly-made.txt", false);
        bool found = false;
        for (int attempt = 0; attempt < 50 && !found; ++attempt) {
            f.Erase();
            f.Type(L"freshly");
            // Answered: a row, or the no-result hint while the watcher has not caught up yet.
            REQUIRE(PumpUntil(f, [&] {
                return f.RowCount() > 0 ||
                       std::wstring(f.Window()->GetSearchingLabel()->GetText()).find(L"\u5594") == 0;
            }));
            found = f.RowCount() == 2;
            if (!found)
                Sleep(100);
        }
        REQUIRE(found);
        // Log-off ends the process without a close: the index is saved when the session ends.
        DeleteFileW(L"cache\\Q_usninfo.dat");
        DeleteFileW(L"cache\\Q_buffer.dat");
        SendMessageW(f.Handle(), WM_ENDSESSION, TRUE, 0);
        CHECK(GetFileAttributesW(L"cache\\Q_usninfo.dat") != INVALID_FILE_ATTRIBUTES);
        CHECK(GetFileAttributesW(L"cache\\Q_buffer.dat") != INVALID_FILE_ATTRIBUTES);
    }
    CLocalSearch* engine = g_localSearch;
    REQUIRE(engine != nullptr);
    CHECK(engine->IsWorkerStarted());
    volume->Dismount();
    // The stopped engine stays with its watchers; later tests make their own.
    g_localSearch = previous;
}

TEST_CASE("closing while the volumes are still being indexed waits for the indexing thread")
{
    CEmulatedVolume* volume = new CEmulatedVolume;
    const uint64_t folder = volume->AddEntryBeforeJournal(CEmulatedVolume::kRootReference, L"many", true);
    for (int i = 0; i < 300000; ++i)
        volume->AddEntryBeforeJournal(folder, L"entry" + std::to_wstring(i) + L".dat", false);
    InstallJournalStandIn();
    REQUIRE(AttachEmulatedVolume('R', volume));
    DetachEmulatedVolume('Q');  // only this test's drive

    CLocalSearch* previous = g_localSearch;
    g_localSearch = nullptr;
    MainWndServices services = MainWindowFixture::QuietServices();
    services.startIndexing = true;
    {
        MainWindowFixture f(false, services);
        // Closed once the drive's indexing has begun: a close before that stops the thread
        // before the drive, with nothing opened.
        REQUIRE(PumpUntil(f, [&] {
            return f.Window()->IsIndexReady() ||
                   std::wstring(f.Window()->GetStatusLabel()->GetText()) == L"\u6b63\u5728\u626b\u63cfR\u76d8...";
        }));
        SendMessageW(f.Handle(), WM_CLOSE, 0, 0);
        // The window is gone only after the indexing thread ended: by then it made the engine,
        // opened the drive and started the worker, which the close then stopped.
        REQUIRE(f.Deleted());
        CLocalSearch* engine = g_localSearch;
        REQUIRE(engine != nullptr);
        CHECK(engine->VolumeCount() == 1);
        CHECK(engine->IsWorkerStarted());
    }
    volume->Dismount();
    g_localSearch = previous;
}

TEST_CASE("a start from the cache the last run saved: the drive is not enumerated again and the first search finds it")
{
    CEmulatedVolume* volume = new CEmulatedVolume;  // read by watchers until the process ends
    const uint64_t folder = volume->AddEntryBeforeJournal(CEmulatedVolume::kRootReference, L"plans", true);
    for (int i = 0; i < 12; ++i)
        volume->AddEntryBeforeJournal(folder, L"budget" + std::to_wstring(i) + L".xls", false);
    InstallJournalStandIn();
    REQUIRE(AttachEmulatedVolume('P', volume));
    DetachEmulatedVolume('Q');  // only this test's drive
    DetachEmulatedVolume('R');

    CLocalSearch* previous = g_localSearch;
    MainWndServices services = MainWindowFixture::QuietServices();
    services.startIndexing = true;
    unsigned long enumerations = 0;
    for (int start = 1; start <= 2; ++start) {
        CAPTURE(start);
        g_localSearch = nullptr;
        MainWindowFixture f(false, services);
        REQUIRE(PumpUntil(f, [&] { return f.Window()->IsIndexReady(); }));
        // The first start enumerates the drive and saves its cache; the second takes the cache.
        if (start == 1)
            CHECK(volume->ControlCount(FSCTL_ENUM_USN_DATA) > 0);
        else
            CHECK(volume->ControlCount(FSCTL_ENUM_USN_DATA) == enumerations);
        enumerations = volume->ControlCount(FSCTL_ENUM_USN_DATA);
        f.Type(L"budget");
        REQUIRE(PumpUntil(f, [&] { return f.RowCount() > 0; }));
        CHECK(f.RowCount() == 13);
        REQUIRE(f.ResultRow(1) != NULL);
        CHECK(f.ResultRow(1)->GetFilePath().rfind(L"P:\\plans\\budget", 0) == 0);
        SendMessageW(f.Handle(), WM_CLOSE, 0, 0);
        REQUIRE(f.Deleted());
    }
    volume->Dismount();
    // The stopped engines stay with their watchers, which the dismount ended.
    g_localSearch = previous;
}
