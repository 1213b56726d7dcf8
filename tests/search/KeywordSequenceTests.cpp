// Every list the worker posts carries the sequence number that QueueKeyword gave its keyword,
// so the window can tell an answer to an older keyword from the one it waits for.
#include <doctest/doctest.h>

#include <windows.h>

#include "EmulatedVolume.h"
#include "JournalStandIn.h"
#include "LocalSearch.h"
#include "SearchMessageSink.h"

TEST_CASE("posted results and applications carry their keyword's sequence number")
{
    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    CLocalSearch* engine = new CLocalSearch();
    CEmulatedVolume emulated;
    emulated.AddEntryBeforeJournal(CEmulatedVolume::kRootReference, L"alpha.txt", false);
    InstallJournalStandIn();
    AttachEmulatedVolume('P', &emulated);
    CVolume* volume = new CVolume('P');
    REQUIRE(volume->Open(engine));
    engine->AddVolume(volume);
    engine->SetSystemFolders({"C:\\Windows\\alpha.exe"});
    REQUIRE(engine->StartWorker());

    const uint32_t first = engine->QueueKeyword("alpha");
    CHECK(first != 0);
    REQUIRE(sink.WaitFor(WM_SEARCH_RESULTS));
    CHECK(sink.Take(WM_APP_RESULTS).sequence == first);
    SearchMessageSink::Received results = sink.Take(WM_SEARCH_RESULTS);
    CHECK(results.sequence == first);
    CHECK_FALSE(results.results.empty());

    // The same text typed again is a new keyword with a new number.
    const uint32_t second = engine->QueueKeyword("alpha");
    CHECK(second == first + 1);
    REQUIRE(sink.WaitFor(WM_SEARCH_RESULTS));
    CHECK(sink.Take(WM_SEARCH_RESULTS).sequence == second);

    engine->Stop();
    sink.Drain();
    delete engine;
    DetachEmulatedVolume('P');
    RemoveJournalStandIn();
}
