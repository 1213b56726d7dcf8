/*
 * Runs CLocalSearch::Search on the test thread over volumes built from path lists, and reads what
 * it posts to a sink window. WM_APP_RESULTS carries the system-folder applications and
 * WM_SEARCH_RESULTS all hits. The tests cover the keyword queue and cancel flag, a folder filter
 * written before a colon, scores and their order, and the system-folder stage. The last test
 * checks that a list whose post fails is freed. Doctest reruns a test case for each subcase, so
 * every subcase gets a fresh fixture.
 */
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "IndexedPaths.h"
#include "LocalSearch.h"
#include "ScratchDirectory.h"
#include "SearchMessageSink.h"
#include "TextUtil.h"

namespace {

// An engine posting to a sink window; searches run on the test thread, so everything a
// search posts is in the sink's queue when Search returns.
struct EngineOnSink
{
    EngineOnSink()
    {
        // g_mainWindow is global, so each fixture points it at its own sink before creating the
        // engine.
        g_mainWindow = sink.Window();
        engine = new CLocalSearch();
    }
    ~EngineOnSink() { delete engine; }

    std::multiset<std::string> Paths(UINT message)
    {
        // Drains first so the posts made by Search are recorded before a message of that kind is
        // taken. A multiset keeps the doubled hit that the first folder subcase checks.
        sink.Drain();
        std::multiset<std::string> paths;
        for (const SearchMessageSink::Result& result : sink.Take(message).results) {
            paths.insert(result.path);
        }
        return paths;
    }
    size_t Count(UINT message)
    {
        const auto& all = sink.All();
        return static_cast<size_t>(std::count_if(
            all.begin(), all.end(), [&](const SearchMessageSink::Received& r) { return r.message == message; }));
    }

    SearchMessageSink sink;
    CLocalSearch* engine;
};

// The index also holds the implied folders Windows, Windows\System32 and Users, which become hits
// when a keyword or filter reaches them.
const std::vector<std::string> kDriveC = {
    "C:\\Windows\\notepad.exe",
    "C:\\Windows\\System32\\notepad.exe",
    "C:\\Users\\note.txt",
};

}  // namespace

TEST_CASE("the keyword queue: newest wins, a queued keyword or the cancel flag stops a search")
{
    EngineOnSink fixture;
    CLocalSearch& engine = *fixture.engine;
    CHECK_FALSE(engine.IsSearchCancelled());
    CHECK(engine.TakeLatestKeyword().empty());
    engine.QueueKeyword("a");
    engine.QueueKeyword("ab");
    // A queued keyword alone counts as a cancel.
    CHECK(engine.IsSearchCancelled());
    CHECK(engine.TakeLatestKeyword() == "ab");
    CHECK(engine.TakeLatestKeyword().empty());
    CHECK_FALSE(engine.IsSearchCancelled());
    engine.Cancel();  // a calculator answer took the list's place
    CHECK(engine.IsSearchCancelled());
    engine.QueueKeyword("abc");  // clears the cancel flag
    CHECK(engine.TakeLatestKeyword() == "abc");
    // Had queueing left the Cancel flag set, this would still read true after the keyword was
    // taken.
    CHECK_FALSE(engine.IsSearchCancelled());
}

TEST_CASE("Search: a folder before the keyword limits drive, system stage and paths")
{
    EngineOnSink fixture;
    fixture.engine->AddVolume(NewVolumeOfPaths('C', kDriveC));
    fixture.engine->AddVolume(NewVolumeOfPaths('D', {"D:\\note.txt", "D:\\Windows\\notes.txt"}));
    fixture.engine->SetSystemFolders({"C:\\Windows\\notepad.exe", "C:\\Windows\\write.exe"});
    using Paths = std::multiset<std::string>;

    SUBCASE("an existing folder: drive C only, paths holding it in that letter case")
    {
        fixture.engine->Search("C:\\Windows:note");
        // Of the two system entries only notepad.exe holds "note". C:\Users\note.txt lies outside
        // the filter, and drive D is not searched.
        CHECK(fixture.Paths(WM_APP_RESULTS) == Paths{"C:\\Windows\\notepad.exe"});
        // The system hit is also a file of the volume: doubles are not removed.
        CHECK(fixture.Paths(WM_SEARCH_RESULTS) ==
              Paths{"C:\\Windows\\notepad.exe", "C:\\Windows\\notepad.exe", "C:\\Windows\\System32\\notepad.exe"});
    }
    SUBCASE("the same folder typed in lower case selects drive C but no path holds it")
    {
        fixture.engine->Search("c:\\Windows:note");
        // The filter keeps its typed case, so "c:\Windows" is held by no path and yields no
        // application either.
        CHECK(fixture.Count(WM_APP_RESULTS) == 0);
        CHECK(fixture.Paths(WM_SEARCH_RESULTS).empty());
    }
    SUBCASE("x:y:z is no folder: the whole text is the keyword, and nothing holds it")
    {
        fixture.engine->Search("x:y:z");
        // Even with no hit, one empty WM_SEARCH_RESULTS list is posted, unlike the lone star
        // below, which posts nothing.
        REQUIRE(fixture.Count(WM_SEARCH_RESULTS) == 1);
        CHECK(fixture.Paths(WM_SEARCH_RESULTS).empty());
    }
    SUBCASE("two colons at the end leave an empty keyword: everything under the folder")
    {
        fixture.engine->Search("C:\\Windows::");
        CHECK(fixture.Paths(WM_APP_RESULTS) == Paths{"C:\\Windows\\notepad.exe", "C:\\Windows\\write.exe"});
        // With the empty keyword every entry under the filter is a hit, the folders Windows and
        // System32 themselves included. write.exe comes only from the system list.
        CHECK(fixture.Paths(WM_SEARCH_RESULTS) == Paths{"C:\\Windows\\notepad.exe", "C:\\Windows\\write.exe",
                                                        "C:\\Windows", "C:\\Windows\\notepad.exe",
                                                        "C:\\Windows\\System32", "C:\\Windows\\System32\\notepad.exe"});
    }
    SUBCASE("system folders on another drive are not searched for a filter on C")
    {
        fixture.engine->SetSystemFolders({"D:\\Windows\\notepad.exe"});
        fixture.engine->Search("C:\\Windows:note");
        CHECK(fixture.Count(WM_APP_RESULTS) == 0);
        CHECK(fixture.Paths(WM_SEARCH_RESULTS).size() == 2);
    }
    SUBCASE("an active filter with no system-folder entry yet")
    {
        fixture.engine->SetSystemFolders({});
        fixture.engine->Search("C:\\Windows:note");
        CHECK(fixture.Count(WM_APP_RESULTS) == 0);
        CHECK(fixture.Paths(WM_SEARCH_RESULTS).size() == 2);
    }
}

TEST_CASE("Search: a folder with non-ASCII characters filters like any other")
{
    ScratchDirectory scratch;
    // The folder is made on disk, so the filter names an existing folder, as C:\Windows does
    // above.
    const std::wstring folder = scratch.Path() + L"\\资料 ü";
    REQUIRE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::string folderUtf8 = WideToUtf8(folder);
    REQUIRE(folderUtf8.size() > 2);
    REQUIRE(folderUtf8[1] == ':');

    EngineOnSink fixture;
    // The note.md in the drive root holds the keyword but lies outside the folder.
    fixture.engine->AddVolume(NewVolumeOfPaths(
        folderUtf8[0], {folderUtf8 + "\\note.txt", folderUtf8 + "\\other.txt", folderUtf8.substr(0, 2) + "\\note.md"}));
    fixture.engine->Search(folderUtf8 + ":note");
    CHECK(fixture.Paths(WM_SEARCH_RESULTS) == std::multiset<std::string>{folderUtf8 + "\\note.txt"});
}

TEST_CASE("Search: keywords, wildcards and scores")
{
    struct Hit
    {
        const char* path;
        uint16_t score;
    };
    struct Case
    {
        const char* keyword;
        // In index order: the engine posts them by score, equal scores in this order.
        std::vector<Hit> expected;
    };
    // Setup.EXE has 9 bytes and "*.EXE" has 5, so its score is 4. "我的文档.txt" is 16 bytes, twelve
    // of them for its four three-byte characters, and "文档" is 6, giving 10. "s1" against "s*****"
    // gives 2 - 6, which wraps to 65532 in 16 bits.
    const Case cases[] = {
        // Names whose first .exe ends them, in any ASCII case.
        {"*.EXE", {{"C:\\Tools\\a.exe", 0}, {"C:\\Tools\\Setup.EXE", 9 - 5}}},
        // A name shorter than a wildcard keyword wraps its score and sorts last.
        {"s*****",
         {{"C:\\Tools\\Setup.EXE", 9 - 6},
          {"C:\\Tools\\setup.exe.bak", 13 - 6},
          {"E:\\s1", uint16_t(2 - 6)},
          {"E:\\s2", uint16_t(2 - 6)},
          {"E:\\s.1", uint16_t(3 - 6)}}},
        // A substring in any ASCII case, by name length.
        {"SETUP", {{"C:\\Tools\\Setup.EXE", 9 - 5}, {"C:\\Tools\\setup.exe.bak", 13 - 5}}},
        {"文档", {{"C:\\Docs\\我的文档.txt", 16 - 6}}},
        {".",
         {{"C:\\Tools\\Setup.EXE", 9 - 1},
          {"C:\\Tools\\setup.exe.bak", 13 - 1},
          {"C:\\Tools\\a.exe", 5 - 1},
          {"C:\\Docs\\我的文档.txt", 16 - 1},
          {"E:\\s.1", 3 - 1}}},
    };
    for (const Case& c : cases) {
        const std::string keyword = c.keyword;
        CAPTURE(keyword);
        EngineOnSink fixture;
        fixture.engine->AddVolume(NewVolumeOfPaths(
            'C', {"C:\\Tools\\Setup.EXE", "C:\\Tools\\setup.exe.bak", "C:\\Tools\\a.exe", "C:\\Docs\\我的文档.txt"}));
        fixture.engine->AddVolume(NewVolumeOfPaths('E', {"E:\\s1", "E:\\s2", "E:\\s.1"}));
        fixture.engine->Search(c.keyword);
        const auto results = (fixture.sink.Drain(), fixture.sink.Take(WM_SEARCH_RESULTS).results);
        std::vector<std::pair<std::string, uint16_t>> posted, expected;
        for (const auto& result : results)
            posted.emplace_back(result.path, result.score);
        for (const Hit& hit : c.expected)
            expected.emplace_back(hit.path, hit.score);
        // A stable sort by score keeps equal scores in index order, as E:\s1 before E:\s2.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        CHECK(posted == expected);
    }

    EngineOnSink fixture;
    fixture.engine->AddVolume(NewVolumeOfPaths('C', {"C:\\Tools\\a.exe"}));
    fixture.engine->Search("*");  // a lone star posts nothing
    CHECK(fixture.sink.All().empty());
}

TEST_CASE("Search: system stage, applications and tool descriptions")
{
    EngineOnSink fixture;
    fixture.engine->AddVolume(NewVolumeOfPaths('C', {"C:\\Windows\\x.txt"}));

    SUBCASE("more than 10 application hits: the 10 best are posted, all are results")
    {
        std::vector<std::string> entries;
        for (int length = 1; length <= 14; ++length) {
            // "app" plus L x's plus ".exe" is L + 7 bytes, so against "app" the score is L + 4.
            // The ten shortest, L 1 to 10, score 5 to 14, which is index + 1 + 4 in the check
            // below.
            entries.push_back("C:\\Windows\\app" + std::string(static_cast<size_t>(length), 'x') + ".exe");
        }
        entries.push_back("C:\\Windows\\app.txt");  // a hit but not an application
        // Reversed so the longest names come first, and the posted order must come from sorting.
        std::reverse(entries.begin(), entries.end());
        fixture.engine->SetSystemFolders(entries);
        fixture.engine->Search("app");
        const auto applications = (fixture.sink.Drain(), fixture.sink.Take(WM_APP_RESULTS).results);
        REQUIRE(applications.size() == 10);
        for (size_t index = 0; index < applications.size(); ++index) {
            CHECK(applications[index].score == index + 1 + 4);
        }
        CHECK(fixture.Paths(WM_SEARCH_RESULTS).size() == 15);
    }
    SUBCASE("a single letter still finds names holding it, not only the tool it happens to describe")
    {
        fixture.engine->SetSystemFolders({"C:\\Windows\\netstat.exe", "C:\\Windows\\abc.exe", "C:\\Windows\\xyz.exe"});
        // abc.exe and netstat.exe hold 'a' in their names; xyz.exe does not and is left out.
        fixture.engine->Search("a");  // 'a' is in netstat's description
        CHECK(fixture.Paths(WM_APP_RESULTS) ==
              std::multiset<std::string>{"C:\\Windows\\abc.exe", "C:\\Windows\\netstat.exe"});
    }
    SUBCASE("a description finds the tool's program")
    {
        fixture.engine->SetSystemFolders({"C:\\Windows\\NOTEPAD.EXE", "C:\\Windows\\regedit.exe"});
        // NOTEPAD.EXE holds none of the keyword's characters, so it can only be found through its
        // description; regedit.exe is not found.
        fixture.engine->Search("记事本");
        CHECK(fixture.Paths(WM_APP_RESULTS) == std::multiset<std::string>{"C:\\Windows\\NOTEPAD.EXE"});
    }
}

TEST_CASE("payloads of failed posts are freed by the sender")
{
    // A message-only window destroyed at once, so every post to its handle fails.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    REQUIRE(gone);
    DestroyWindow(gone);
    const size_t listBytes = SearchResultList::LiveBytes();
    auto* one = new SearchResultList();
    one->AddPath("C:\\a", 1);
    CHECK_FALSE(PostSearchResults(gone, WM_SEARCH_RESULTS, one, 0));
    CHECK_FALSE(PostStatusText(gone, L"初始化完成"));
    // Lists of 200 MB that nobody frees would use up a 32-bit address space long before the
    // last one (the room is reserved, never touched, so this costs no time).
    for (int post = 0; post < 40; ++post) {
        auto* results = new SearchResultList();
        // Forty of these reserve 8 GB in all, twice what a 32-bit address space holds.
        results->Reserve(200 * 1000 * 1000 / sizeof(SearchResult));
        REQUIRE_FALSE(PostSearchResults(gone, WM_APP_RESULTS, results, 0));
    }
    // Back at the baseline: the failed posts freed every list, the first one with its path
    // included.
    CHECK(SearchResultList::LiveBytes() == listBytes);
}
