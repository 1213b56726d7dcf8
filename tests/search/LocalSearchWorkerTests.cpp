// The engine with its worker thread and the indexing start-up, on emulated and mirrored NTFS
// volumes behind the journal stand-in. Every wait is on a condition with a generous limit.
#include <doctest/doctest.h>

#include <windows.h>
#include <process.h>

#include <set>
#include <string>
#include <vector>

#include "EmulatedVolume.h"
#include "IndexedPaths.h"
#include "JournalStandIn.h"
#include "MirroredVolume.h"
#include "LocalSearch.h"
#include "ScratchDirectory.h"
#include "SearchMessageSink.h"
#include "StandInTestSupport.h"
#include "TextUtil.h"
#include "WriteFileText.h"

namespace {

const uint64_t kRoot = CEmulatedVolume::kRootReference;

// The result paths on emulated drives (the system stage adds the real system folders' hits).
std::set<std::string> PathsOf(const std::vector<SearchMessageSink::Result>& results)
{
    std::set<std::string> paths;
    for (const SearchMessageSink::Result& result : results) {
        if (result.path.rfind("P:", 0) == 0 || result.path.rfind("Q:", 0) == 0) {
            paths.insert(result.path);
        }
    }
    return paths;
}

std::vector<std::wstring> StatusTexts(SearchMessageSink& sink)
{
    std::vector<std::wstring> texts;
    for (const auto& received : sink.All()) {
        if (received.message == WM_SEARCH_STATUS) {
            texts.push_back(received.status);
        }
    }
    return texts;
}

// The stand-in with several volumes attached, for one test.
class StandInWithVolumes
{
public:
    explicit StandInWithVolumes(std::vector<std::pair<char, CEmulatedVolume*>> volumes) : m_volumes(std::move(volumes))
    {
        InstallJournalStandIn();
        for (const auto& [letter, volume] : m_volumes) {
            AttachEmulatedVolume(letter, volume);
        }
    }
    ~StandInWithVolumes()
    {
        for (const auto& [letter, volume] : m_volumes) {
            DetachEmulatedVolume(letter);
        }
        RemoveJournalStandIn();
    }

private:
    std::vector<std::pair<char, CEmulatedVolume*>> m_volumes;
};

}  // namespace

TEST_CASE("a newer keyword during the volume stage: the old search posts nothing, the new one runs next")
{
    ScratchDirectory scratch;
    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    CLocalSearch* engine = new CLocalSearch();
    CEmulatedVolume emulated;
    emulated.AddEntryBeforeJournal(kRoot, L"alpha.txt", false);
    emulated.AddEntryBeforeJournal(kRoot, L"beta.txt", false);
    {
        StandInWithVolumes standIn({{'P', &emulated}});
        CVolume* volume = new CVolume('P');
        REQUIRE(volume->Open(engine));
        engine->AddVolume(volume);
        // A system hit makes the worker post once it is through the system stage, which
        // tells the test that the volume stage is next.
        engine->SetSystemFolders({"C:\\Windows\\alpha.exe"});
        REQUIRE(engine->StartWorker());

        SUBCASE("a new keyword")
        {
            // The worker will wait at the volume, inside its volume stage.
            EnterCriticalSection(&volume->IndexLock());
            engine->QueueKeyword("alpha");
            REQUIRE(sink.WaitFor(WM_APP_RESULTS));
            engine->QueueKeyword("beta");
            LeaveCriticalSection(&volume->IndexLock());
        }
        SUBCASE("an empty keyword, which then searches nothing")
        {
            EnterCriticalSection(&volume->IndexLock());
            engine->QueueKeyword("alpha");
            REQUIRE(sink.WaitFor(WM_APP_RESULTS));
            engine->QueueKeyword("");
            LeaveCriticalSection(&volume->IndexLock());
            engine->QueueKeyword("beta");
        }
        // Searches run one after another, so the first results are those of "beta".
        REQUIRE(sink.WaitFor(WM_SEARCH_RESULTS));
        CHECK(PathsOf(sink.Take(WM_SEARCH_RESULTS).results) == std::set<std::string>{"P:\\beta.txt"});
        engine->Stop();
        sink.Drain();
        CHECK(sink.Take(WM_SEARCH_RESULTS).message == 0);
        delete engine;
    }
}

TEST_CASE("start-up with two mirrored NTFS drives and one other drive: statuses, watchers, worker")
{
    ScratchDirectory scratch;  // the cache files, and the two mirrored folders
    const std::wstring firstFolder = scratch.Path() + L"\\first";
    const std::wstring secondFolder = scratch.Path() + L"\\second";
    REQUIRE(CreateDirectoryW(firstFolder.c_str(), nullptr));
    REQUIRE(CreateDirectoryW((firstFolder + L"\\Docs").c_str(), nullptr));
    REQUIRE(WriteFileText(firstFolder + L"\\Docs\\plan.doc", "x"));
    REQUIRE(CreateDirectoryW(secondFolder.c_str(), nullptr));
    REQUIRE(WriteFileText(secondFolder + L"\\photo.jpg", "x"));
    // Like the program's, the engine and the volumes live to the end of the process: the
    // watcher threads hold on to them.
    CMirroredVolume* first = new CMirroredVolume(firstFolder);
    CMirroredVolume* second = new CMirroredVolume(secondFolder);
    REQUIRE(first->Start(50));
    REQUIRE(second->Start(50));
    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    StandInWithVolumes standIn({{'P', &first->Volume()}, {'Q', &second->Volume()}});
    CHECK_FALSE(IsNtfsDrive('C'));

    g_localSearch = nullptr;
    const uintptr_t thread = _beginthreadex(nullptr, 0, &IndexingThreadProc, nullptr, 0, nullptr);
    REQUIRE(thread != 0);
    REQUIRE(WaitForSingleObject(reinterpret_cast<HANDLE>(thread), 60000) == WAIT_OBJECT_0);
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    CLocalSearch* engine = g_localSearch;
    REQUIRE(engine != nullptr);

    CHECK(StatusTexts(sink) == std::vector<std::wstring>{L"正在扫描P盘...", L"正在扫描Q盘...", L"初始化完成"});
    CHECK(engine->VolumeCount() == 2);
    CHECK(engine->IsWorkerStarted());

    engine->QueueKeyword("PLAN");
    REQUIRE(sink.WaitFor(WM_SEARCH_RESULTS));
    CHECK(PathsOf(sink.Take(WM_SEARCH_RESULTS).results) == std::set<std::string>{"P:\\Docs\\plan.doc"});

    // A file made after start-up reaches the index through the mirror's journal and the
    // watcher, at their own pace.
    REQUIRE(WriteFileText(secondFolder + L"\\new photo.png", "x"));
    CHECK(WaitUntil(
        [&] {
            engine->QueueKeyword("photo");
            return sink.WaitFor(WM_SEARCH_RESULTS) && PathsOf(sink.Take(WM_SEARCH_RESULTS).results) ==
                                                          std::set<std::string>{"Q:\\photo.jpg", "Q:\\new photo.png"};
        },
        60000));

    CHECK(WaitUntil([&] { return !engine->SystemFolders()->empty(); }, 60000));
    engine->Stop();
    for (CMirroredVolume* mirror : {first, second}) {
        mirror->Stop();
        mirror->Volume().Dismount();  // ends the watcher's read
    }
    g_localSearch = nullptr;
}

TEST_CASE("start-up without any NTFS volume: only the final status, no worker")
{
    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    StandInWithVolumes standIn({});
    CLocalSearch* engine = new CLocalSearch();
    CHECK_FALSE(engine->InitializeVolumes());
    CHECK(StatusTexts(sink) == std::vector<std::wstring>{L"初始化完成"});
    CHECK_FALSE(engine->IsWorkerStarted());
    CHECK(engine->VolumeCount() == 0);

    // The system-folder list starts with the Windows folder's entries.
    REQUIRE(WaitUntil([&] { return !engine->SystemFolders()->empty(); }, 60000));
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::string first = engine->SystemFolders()->front();
    CHECK(first.rfind(WideToUtf8(windows) + "\\", 0) == 0);
    engine->Stop();  // returns at once: no worker
    delete engine;
}

TEST_CASE("Stop: the worker saves the cache of every changed volume before it ends, and no other")
{
    ScratchDirectory scratch;
    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    CLocalSearch* engine = new CLocalSearch();
    USN_JOURNAL_DATA journal = {};
    journal.UsnJournalID = 0x5157;
    journal.NextUsn = 4096;
    struct Drive
    {
        char letter;
        std::vector<std::string> paths;
        bool changed;
    };
    const Drive drives[] = {
        {'C', {"C:\\Windows\\notepad.exe", "C:\\Users\\文档\\plan.doc"}, true},
        {'D', {"D:\\photos\\2024\\beach.jpg"}, true},
        {'E', {"E:\\untouched.txt"}, false},
    };
    std::vector<CVolume*> volumes;
    for (const Drive& drive : drives) {
        CVolume* volume = NewVolumeOfPaths(drive.letter, drive.paths);
        volume->SetJournalData(journal);
        volume->SetNextUsn(1000 + drive.letter);
        if (drive.changed) {
            volume->MarkDirty();
        }
        engine->AddVolume(volume);
        volumes.push_back(volume);
    }
    REQUIRE(engine->StartWorker());
    engine->Stop();

    for (size_t index = 0; index < volumes.size(); ++index) {
        const Drive& drive = drives[index];
        CAPTURE(drive.letter);
        CHECK_FALSE(volumes[index]->IsDirty());
        CVolume loaded(drive.letter);
        loaded.SetJournalData(journal);
        CHECK(loaded.LoadCache() == drive.changed);
        if (drive.changed) {
            CHECK(LivePaths(loaded) == LivePaths(*volumes[index]));
            CHECK(loaded.NextUsn() == 1000 + drive.letter);
        }
    }
    delete engine;
}
