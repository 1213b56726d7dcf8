// The engine's answers against a plain search over the same made-up volumes: every name
// lowered and matched on its own, every path built by CVolume::BuildFullPath, a stable sort by
// score. The fast path (the pass over the names, resolved folders, result blocks, the
// counting sort) must post exactly the same hits in exactly the same order.
#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "IndexedPaths.h"
#include "LocalSearch.h"
#include "MatchWildcard.h"
#include "ScratchDirectory.h"
#include "SearchMessageSink.h"
#include "TextUtil.h"
#include "VolumeNameSearch.h"

namespace {

using Hits = std::vector<std::pair<std::string, uint16_t>>;

// Paths of a tree with shared folders, mixed letter case, Chinese names, long names and
// names of one byte.
std::vector<std::string> MadeUpPaths(const std::string& root, uint32_t seed, size_t count)
{
    static const char* const kParts[] = {"Windows", "system32", "Program Files", "Users",   "setup", "Data",
                                         "notepad", "s",        "文档",          "报告",    "a.DLL", "x.dll.bak",
                                         "Readme",  "SS",       "config.sys",    "日志.txt"};
    std::mt19937 random(seed);
    std::vector<std::string> folders{root};
    std::vector<std::string> paths;
    for (size_t index = 0; index < count; ++index) {
        const std::string& folder = folders[random() % folders.size()];
        std::string name = kParts[random() % (sizeof(kParts) / sizeof(kParts[0]))];
        if (random() % 3 == 0)
            name += std::to_string(index);
        if (random() % 50 == 0)
            name = std::string(300 + random() % 900, 's');
        const std::string path = folder + "\\" + name;
        paths.push_back(path);
        if (random() % 4 == 0)
            folders.push_back(path);
    }
    return paths;
}

Hits PlainSearch(const std::vector<CVolume*>& volumes, const std::string& typed)
{
    const SearchQuery query = ParseSearchQuery(typed);
    const std::string lowered = ToLower(query.keyword.substr(0, std::min<size_t>(query.keyword.size(), 1023)));
    Hits hits;
    for (CVolume* volume : volumes) {
        if (query.filterDrive && FoldAscii(volume->DriveLetter()) != query.filterDrive)
            continue;
        for (size_t index = 0; index < volume->Records().size(); ++index) {
            const std::string name = volume->NameAt(index);
            const std::string loweredName = ToLower(name.substr(0, std::min<size_t>(name.size(), 1023)));
            const bool matches = query.wildcard ? MatchWildcard(lowered.c_str(), loweredName.c_str()) == 0
                                                : loweredName.find(lowered) != std::string::npos;
            const std::string path = volume->BuildFullPath(index);
            if (matches && (query.folder.empty() || path.find(query.folder) != std::string::npos))
                hits.emplace_back(path, static_cast<uint16_t>(name.size() - lowered.size()));
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return hits;
}

// What the engine posts for the keyword, searched on this thread.
Hits PostedHits(CLocalSearch& engine, SearchMessageSink& sink, const std::string& keyword)
{
    sink.All().clear();
    engine.Search(keyword);
    sink.Drain();
    const SearchMessageSink::Received received = sink.Take(WM_SEARCH_RESULTS);
    REQUIRE(received.message == WM_SEARCH_RESULTS);
    Hits posted;
    for (const auto& result : received.results)
        posted.emplace_back(result.path, result.score);
    return posted;
}

}  // namespace

TEST_CASE("the engine posts exactly what a plain search finds, in the same order")
{
    ScratchDirectory scratch;  // an existing folder, for the folder filter
    const std::string scratchUtf8 = WideToUtf8(scratch.Path());
    REQUIRE(scratchUtf8.size() > 2);
    const char drive = scratchUtf8[0];
    const char other = drive == 'Q' ? 'R' : 'Q';

    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    CLocalSearch* engine = new CLocalSearch();
    std::vector<CVolume*> volumes = {
        NewVolumeOfPaths(drive, MadeUpPaths(scratchUtf8, 7, 2500)),
        NewVolumeOfPaths(other, MadeUpPaths(std::string(1, other) + ":", 11, 2500)),
    };
    // Lists of both sizes: below and above the one where the sort changes method.
    for (CVolume* volume : volumes)
        engine->AddVolume(volume);

    const std::string keywords[] = {
        "notepad",          "s",     "S",  "*.dll", "*s*s*", "s*", "文档", "ss", "", "setup", scratchUtf8 + ":s",
        scratchUtf8 + "::", "x:y:z", "sss",
        // Rare ones, whose few names are looked up by name instead of asking every record.
        "notepad12", "Setup7", "文档3", "readme1*", "*.bak12", scratchUtf8 + ":notepad12", "a.dll1"};
    for (const std::string& keyword : keywords) {
        CAPTURE(keyword);
        const Hits posted = PostedHits(*engine, sink, keyword);
        const Hits expected = PlainSearch(volumes, keyword);
        CHECK(posted.size() == expected.size());
        CHECK(posted == expected);
    }
    // Every keyword once more with both ways from the names to their records.
    for (const std::string& keyword : keywords) {
        CAPTURE(keyword);
        const SearchQuery query = ParseSearchQuery(keyword);
        for (CVolume* volume : volumes) {
            std::vector<uint32_t> byName, everyRecord;
            CHECK(FindMatchingRecords(*volume, query.lowered, query.wildcard, nullptr, &byName, RecordLookup::ByName));
            CHECK(FindMatchingRecords(*volume, query.lowered, query.wildcard, nullptr, &everyRecord,
                                      RecordLookup::EveryRecord));
            CHECK(byName == everyRecord);
        }
    }
    // The lookup by name asks once more after the pass over the names, and stops there.
    struct StopAt final : CVolume::CancelSearchDelegate
    {
        explicit StopAt(int at) : at(at) {}
        bool IsSearchCancelled() override { return ++asked >= at; }
        int at;
        int asked = 0;
    };
    std::vector<uint32_t> found;
    StopAt never(1 << 30);
    CHECK(FindMatchingRecords(*volumes[0], "notepad12", false, &never, &found, RecordLookup::ByName));
    StopAt atTheLast(never.asked);
    CHECK_FALSE(FindMatchingRecords(*volumes[0], "notepad12", false, &atTheLast, &found, RecordLookup::ByName));
    CHECK(atTheLast.asked == never.asked);
    delete engine;
}

TEST_CASE("wildcard keywords: the engine finds exactly the names the matcher accepts, in plain-search order")
{
    // Names and patterns over a few letters, so that most patterns find something and double
    // stars, repeated literals and leading or trailing stars all meet names they match.
    std::mt19937 random(22);
    const char kLetters[] = "abcx.t";
    std::vector<std::string> paths = {"W:\\axyz.txt", "W:\\readme.txt", "W:\\abcabc", "W:\\tt.t"};
    for (size_t index = 0; index < 1500; ++index) {
        std::string name;
        const size_t length = 1 + random() % 9;
        for (size_t at = 0; at < length; ++at)
            name += kLetters[random() % (sizeof(kLetters) - 1)];
        paths.push_back("W:\\" + (random() % 2 ? std::string("d") + kLetters[random() % 4] + "\\" : "") + name);
    }
    const char* const kPieces[] = {"*", "**", "***", "a", "bc", ".t", "x", "t", "abc", "a.", "c"};
    std::vector<std::string> patterns = {"a**bc", "*.t**exe", "**", "*a*", "a*a**", "*t", "t**t*", "***x"};
    while (patterns.size() < 400) {
        std::string pattern;
        const size_t pieces = 1 + random() % 5;
        for (size_t piece = 0; piece < pieces; ++piece)
            pattern += kPieces[random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
        if (pattern.find('*') != std::string::npos && pattern != "*")
            patterns.push_back(pattern);
    }

    SearchMessageSink sink;
    g_mainWindow = sink.Window();
    CLocalSearch* engine = new CLocalSearch();
    const std::vector<CVolume*> volumes = {NewVolumeOfPaths('W', paths)};
    engine->AddVolume(volumes[0]);
    for (const std::string& pattern : patterns) {
        CAPTURE(pattern);
        CHECK(PostedHits(*engine, sink, pattern) == PlainSearch(volumes, pattern));
    }
    // The two that lost their hits before.
    const Hits doubleStar = PostedHits(*engine, sink, "a**bc");
    CHECK(std::count_if(doubleStar.begin(), doubleStar.end(),
                        [](const auto& hit) { return hit.first == "W:\\axyz.txt"; }) == 1);
    const Hits extension = PostedHits(*engine, sink, "*.t**exe");
    CHECK(std::count_if(extension.begin(), extension.end(),
                        [](const auto& hit) { return hit.first == "W:\\readme.txt"; }) == 1);
    delete engine;
}
