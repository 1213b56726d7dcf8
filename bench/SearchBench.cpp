// search_bench: the search engine's speed on a large made-up or listed volume, measured
// through the real path: the emulated journal feeds CVolume::BuildIndex, CLocalSearch::Search
// answers, and results are taken from the messages it posts.
//
//   search_bench (--synthetic N [--seed S] | --list FILE) [--dump-names FILE] [--dump-paths FILE]
//                [--query Q]... [--repeat R] [--check] [--print Q]...
//
// Prints one line of index figures, then one line per query (medians of R runs):
//   records=N bytes_per_record=B build_ms=X sort_ms=X save_ms=X load_ms=X cache_bytes=N
//   query=Q hits=H total_ms=T min_ms=M spread_ms=L..H scan_ms=A names_ms=A1 records_ms=A2 paths_ms=B
//      sort_ms=C free_ms=D bytes_per_hit=E [check=same]
// build_ms is CVolume::Open, sort_ms the sort of the records as an enumeration leaves them and
// load_ms a cache load (the median of R); the last two include making the name owners, which
// both do. Then the load beside a plain read of the two cache files, R rounds of each taken in
// turn, the fastest of each with its spread, against the target of three times the read:
//   cache load: load_ms=X (L..H) plain_read_ms=X (L..H) load_vs_plain_read=F target<=3 met|MISSED
// total_ms is one whole CLocalSearch::Search (both stages, sort, post), min_ms the fastest of
// the runs and spread_ms the fastest and slowest; the parts are the
// same steps run on their own: scan_ms which records match (names_ms the pass over the names,
// records_ms the way from the marked names to their records), paths_ms their full paths into
// the result list, sort_ms the sort, free_ms DeleteSearchResults of the posted list. All
// times come from the performance counter. bytes_per_hit is what the posted list holds,
// results and path text, per hit. --check compares every query's posted list with a plain
// search (each name lowered and matched on its own, each path built by
// CVolume::BuildFullPath, a stable sort by score) and says same or DIFFERENT.
// --print writes the paths of each printed query as posted, one per line.
// Then the memory the index holds, as private bytes per entry beyond those of the emulated
// volume: after the searches, and again after journal creations have grown the name buffer
// (new names for 3.9% of the entries; what the emulated volume takes for them is not
// counted) and the queries were searched once more; each against the target of 64 bytes per
// entry:
//   after the searches: private_bytes=N bytes_per_entry=B target<=64 met|MISSED
//   after the name buffer grew: new_names=N grew=yes|no private_bytes=N bytes_per_entry=B ...
//   search_bench targets missed: N
// The volume is attached as drive C:, so that a folder filter such as C:\Windows:dll finds
// its folder on the real drive. The cache files go to a temporary folder of their own,
// removed at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Clock.h"
#include "CriticalSectionLock.h"
#include "EmulatedVolume.h"
#include "HitPathBuilder.h"
#include "JournalStandIn.h"
#include "KeywordMatcher.h"
#include "LocalSearch.h"
#include "MatchWildcard.h"
#include "PathListTree.h"
#include "PrivateBytes.h"
#include "Samples.h"
#include "SearchMessages.h"
#include "SyntheticTree.h"
#include "TextUtil.h"
#include "VolumeNameSearch.h"

namespace {

const char kDrive = 'C';

struct BenchOptions
{
    size_t syntheticEntries = 0;
    uint32_t seed = 1;
    std::wstring listFile;
    std::wstring namesDump;
    std::wstring pathsDump;
    std::vector<std::string> queries;  // UTF-8
    std::vector<std::string> printed;
    unsigned repeat = 5;
    bool check = false;
};

bool ParseOptions(int argc, wchar_t** argv, BenchOptions* options)
{
    for (int index = 1; index < argc; ++index) {
        const std::wstring name = argv[index];
        if (name == L"--check") {
            options->check = true;
            continue;
        }
        if (index + 1 >= argc) {
            return false;
        }
        const std::wstring value = argv[++index];
        if (name == L"--synthetic") {
            options->syntheticEntries = wcstoul(value.c_str(), nullptr, 10);
        } else if (name == L"--seed") {
            options->seed = static_cast<uint32_t>(wcstoul(value.c_str(), nullptr, 10));
        } else if (name == L"--list") {
            options->listFile = value;
        } else if (name == L"--dump-names") {
            options->namesDump = value;
        } else if (name == L"--dump-paths") {
            options->pathsDump = value;
        } else if (name == L"--query") {
            options->queries.push_back(WideToUtf8(value));
        } else if (name == L"--print") {
            options->printed.push_back(WideToUtf8(value));
        } else if (name == L"--repeat") {
            options->repeat = std::max(1ul, wcstoul(value.c_str(), nullptr, 10));
        } else {
            return false;
        }
    }
    return (options->syntheticEntries != 0) != !options->listFile.empty();
}


uint64_t FileBytes(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What reading the file costs with no parsing at all: the yardstick for the cache load.
bool ReadWholeFile(const wchar_t* path, std::vector<char>* bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes->resize(static_cast<size_t>(FileBytes(path)));
    DWORD read = 0;
    const BOOL ok = bytes->empty() || ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr);
    CloseHandle(file);
    return ok && read == bytes->size();
}

const wchar_t kRecordFile[] = L"cache\\C_usninfo.dat";
const wchar_t kNameFile[] = L"cache\\C_buffer.dat";

// Writes lines to a file in large blocks.
class LineWriter
{
public:
    explicit LineWriter(const std::wstring& path) : m_file(_wfopen(path.c_str(), L"wb"))
    {
        if (m_file) {
            setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
        }
    }
    ~LineWriter()
    {
        if (m_file) {
            fclose(m_file);
        }
    }
    bool Ok() const { return m_file != nullptr; }
    void Line(const char* text, size_t length)
    {
        fwrite(text, 1, length, m_file);
        fputc('\n', m_file);
    }

private:
    FILE* m_file;
};

bool DumpIndex(CVolume& volume, const BenchOptions& options)
{
    CCriticalSectionLock lock(volume.IndexLock());
    if (!options.namesDump.empty()) {
        LineWriter names(options.namesDump);
        if (!names.Ok()) {
            return false;
        }
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            if (!volume.Records()[index].deleted) {
                const char* name = volume.NameAt(index);
                names.Line(name, strlen(name));
            }
        }
    }
    if (!options.pathsDump.empty()) {
        LineWriter paths(options.pathsDump);
        if (!paths.Ok()) {
            return false;
        }
        SearchResultList texts;
        CHitPathBuilder builder(volume, &texts);
        for (size_t index = 0; index < volume.Records().size(); ++index) {
            if (!volume.Records()[index].deleted) {
                const std::string path = builder.FullPath(index);
                paths.Line(path.c_str(), path.size());
            }
        }
    }
    return true;
}

// The sort that BuildIndex runs (inside build_ms) on its own: the records as the enumeration
// delivers them, in ascending MFT record number (the low 48 bits of the reference), sorted
// into record order in a volume of their own. The opened volume is sorted already, and a
// sorted index is not sorted again.
double EnumerationSortMilliseconds(const CVolume& volume)
{
    std::vector<size_t> enumerationOrder(volume.Records().size());
    for (size_t index = 0; index < enumerationOrder.size(); ++index) {
        enumerationOrder[index] = index;
    }
    const auto mftNumber = [&](size_t index) { return volume.Records()[index].fileReference & 0xFFFFFFFFFFFFull; };
    std::sort(enumerationOrder.begin(), enumerationOrder.end(),
              [&](size_t a, size_t b) { return mftNumber(a) < mftNumber(b); });
    CVolume enumerated(volume.DriveLetter());
    for (const size_t index : enumerationOrder) {
        const IndexRecord& record = volume.Records()[index];
        enumerated.AddRecord(record.fileReference, record.parentReference, volume.NameAt(index));
    }
    const Stopwatch sorting;
    enumerated.SortRecords();
    return sorting.Milliseconds();
}

// Runs one search on this thread and takes its WM_SEARCH_RESULTS from the window's queue;
// the caller owns (and frees) the list, null when nothing was posted.
SearchResultList* RunQuery(CLocalSearch& engine, HWND window, const std::string& keyword, double* totalMs)
{
    SearchResultList* answer = nullptr;
    const Stopwatch stopwatch;
    engine.Search(keyword);
    *totalMs = stopwatch.Milliseconds();
    MSG msg;
    while (PeekMessageW(&msg, window, WM_SEARCH_RESULTS, WM_SEARCH_STATUS, PM_REMOVE)) {
        if (msg.message == WM_SEARCH_STATUS) {
            FreeStatusText(reinterpret_cast<wchar_t*>(msg.wParam));
            continue;
        }
        auto* results = reinterpret_cast<SearchResultList*>(msg.wParam);
        if (msg.message == WM_SEARCH_RESULTS && !answer) {
            answer = results;
        } else {
            DeleteSearchResults(results);
        }
    }
    return answer;
}

// The volume stage's steps on their own, as SearchVolumeNames runs them, and the sort.
struct StepTimes
{
    double scanMs = 0;
    double namesMs = 0;    // the pass over the names
    double recordsMs = 0;  // from the marked names to their records
    double pathsMs = 0;
    double sortMs = 0;
};

StepTimes TimeSteps(CVolume& volume, const std::string& typed)
{
    const SearchQuery query = ParseSearchQuery(typed);
    const std::string& lowered = query.lowered;
    CCriticalSectionLock lock(volume.IndexLock());
    StepTimes times;
    std::vector<uint32_t> hits;
    CMatchedNames marked;
    const Stopwatch naming;
    MarkMatchingNames(volume, lowered, query.wildcard, nullptr, RecordLookup::Automatic, &marked);
    times.namesMs = naming.Milliseconds();
    const Stopwatch recording;
    RecordsOfMarkedNames(volume, lowered, query.wildcard, nullptr, marked, &hits);
    times.recordsMs = recording.Milliseconds();
    times.scanMs = times.namesMs + times.recordsMs;
    SearchResultList results;
    CHitPathBuilder paths(volume, &results);
    const Stopwatch building;
    paths.AppendResults(hits, lowered.size(), query.folder, nullptr);
    times.pathsMs = building.Milliseconds();
    const Stopwatch sorting;
    results.SortByScore();
    times.sortMs = sorting.Milliseconds();
    return times;
}

// The search done the plain way: every name lowered and matched on its own, every path built
// by CVolume::BuildFullPath, a stable sort by score. The engine must post exactly this.
std::vector<std::pair<std::string, uint16_t>> PlainSearch(CVolume& volume, const std::string& typed)
{
    const SearchQuery query = ParseSearchQuery(typed);
    const std::string lowered = ToLower(query.keyword.substr(0, std::min<size_t>(strlen(query.keyword.c_str()), 1023)));
    CCriticalSectionLock lock(volume.IndexLock());
    std::vector<std::pair<std::string, uint16_t>> hits;
    for (size_t index = 0; index < volume.Records().size(); ++index) {
        if (volume.Records()[index].deleted) {
            continue;
        }
        const std::string name = volume.NameAt(index);
        const std::string loweredName = ToLower(name.substr(0, std::min<size_t>(name.size(), 1023)));
        const bool matches = query.wildcard ? MatchWildcard(lowered.c_str(), loweredName.c_str()) == 0
                                            : loweredName.find(lowered) != std::string::npos;
        if (!matches) {
            continue;
        }
        const std::string path = volume.BuildFullPath(index);
        if (query.folder.empty() || path.find(query.folder) != std::string::npos) {
            hits.emplace_back(path, static_cast<uint16_t>(name.size() - lowered.size()));
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return hits;
}

bool SameResults(const SearchResultList* posted, const std::vector<std::pair<std::string, uint16_t>>& expected)
{
    if (!posted || posted->size() != expected.size()) {
        return false;
    }
    for (size_t at = 0; at < expected.size(); ++at) {
        if ((*posted)[at].score != expected[at].second || expected[at].first != (*posted)[at].Path()) {
            return false;
        }
    }
    return true;
}

// Creates `count` files in the emulated volume, each a journal record.
bool CreateFiles(CEmulatedVolume& emulated, size_t count)
{
    for (size_t made = 0; made < count; ++made) {
        if (!emulated.CreateEntry(CEmulatedVolume::kRootReference, L"journal file " + std::to_wstring(made) + L".txt",
                                  false))
            return false;
    }
    return true;
}

// Hands the journal's records to the index as the watcher does, batch by batch, up to the
// journal's end; false when a read failed.
bool ApplyJournal(CEmulatedVolume& emulated, CVolume& volume)
{
    CEmulatedVolume::JournalData journal;
    if (!emulated.QueryJournal(&journal))
        return false;
    std::vector<BYTE> output(65536);
    while (volume.NextUsn() < journal.nextUsn) {
        READ_USN_JOURNAL_DATA request = {};
        request.StartUsn = volume.NextUsn();
        request.ReasonMask = 0xFFFFFFFF;
        request.UsnJournalID = journal.usnJournalId;
        DWORD returned = 0;
        if (!emulated.DeviceControl(FSCTL_READ_USN_JOURNAL, &request, sizeof(request), output.data(),
                                    static_cast<DWORD>(output.size()), &returned))
            return false;
        volume.ApplyJournalBatch(output.data(), returned);
    }
    return true;
}

// Private bytes per entry over the baseline, printed after `when` against the target;
// true when met.
bool PrintMemoryPerEntry(const char* when, const std::string& detail, size_t baseline, size_t entries)
{
    const size_t bytes = PrivateBytes();
    const double perEntry = double(bytes - baseline) / entries;
    const bool met = perEntry <= 64;
    printf("%s:%s private_bytes=%u bytes_per_entry=%.1f target<=64 %s\n", when, detail.c_str(), unsigned(bytes),
           perEntry, met ? "met" : "MISSED");
    fflush(stdout);
    return met;
}

// The cache files go to a folder of their own, so that a run leaves no trace where it started.
class TemporaryCurrentDirectory
{
public:
    TemporaryCurrentDirectory()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path = std::wstring(temp) + L"lumoro_search_bench_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_path.c_str(), nullptr);
        SetCurrentDirectoryW(m_path.c_str());
    }
    ~TemporaryCurrentDirectory()
    {
        SetCurrentDirectoryW(L"\\");
        DeleteFileW((m_path + L"\\cache\\C_usninfo.dat").c_str());
        DeleteFileW((m_path + L"\\cache\\C_buffer.dat").c_str());
        RemoveDirectoryW((m_path + L"\\cache").c_str());
        RemoveDirectoryW(m_path.c_str());
    }

private:
    std::wstring m_path;
};

std::wstring FullPathName(const std::wstring& path)
{
    if (path.empty()) {
        return path;
    }
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    return length && length < MAX_PATH * 4 ? std::wstring(full) : path;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // Every line as soon as it is printed: scripts/bench shows the figures while they come.
    setvbuf(stdout, NULL, _IONBF, 0);
    BenchOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: search_bench (--synthetic N [--seed S] | --list FILE) [--dump-names FILE]\n"
                        "                    [--dump-paths FILE] [--query Q]... [--repeat R] [--print Q]...\n");
        return 2;
    }

    CEmulatedVolume* emulated = new CEmulatedVolume();  // lives as long as the process
    const Stopwatch generation;
    if (options.syntheticEntries) {
        const SyntheticTreeFigures tree = BuildSyntheticTree(*emulated, options.syntheticEntries, options.seed);
        printf("synthetic entries=%u directories=%u cjk_percent=%.1f avg_depth=%.1f max_depth=%u "
               "avg_name_bytes=%.1f generate_ms=%.0f\n",
               unsigned(tree.entries), unsigned(tree.directories), 100.0 * tree.cjkNames / tree.entries,
               double(tree.depthSum) / tree.entries, unsigned(tree.maxDepth), double(tree.nameBytes) / tree.entries,
               generation.Milliseconds());
    } else {
        size_t entries = 0;
        if (!BuildTreeFromPathList(*emulated, options.listFile, &entries)) {
            fprintf(stderr, "cannot read %ls\n", options.listFile.c_str());
            return 1;
        }
        printf("list entries=%u generate_ms=%.0f\n", unsigned(entries), generation.Milliseconds());
    }

    InstallJournalStandIn();
    AttachEmulatedVolume(kDrive, emulated);
    options.namesDump = FullPathName(options.namesDump);
    options.pathsDump = FullPathName(options.pathsDump);
    const TemporaryCurrentDirectory cacheFolder;
    // What the emulated volume and the process hold before the index: not the index's.
    size_t baseline = PrivateBytes();

    HWND window = CreateWindowExW(0, L"STATIC", L"search_bench", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    g_mainWindow = window;
    CLocalSearch* engine = new CLocalSearch();

    CVolume* volume = new CVolume(kDrive);
    const Stopwatch building;
    if (!volume->Open(engine)) {
        fprintf(stderr, "the emulated volume did not open\n");
        return 1;
    }
    const double buildMs = building.Milliseconds();
    const double sortMs = EnumerationSortMilliseconds(*volume);
    double saveMs;
    {
        CCriticalSectionLock lock(volume->IndexLock());
        volume->MarkDirty();
        const Stopwatch saving;
        volume->SaveCache();
        saveMs = saving.Milliseconds();
    }
    // The load beside a plain read of the same two files, interleaved round by round; the
    // verdict takes the fastest of each, the rounds least disturbed by other work.
    std::unique_ptr<CVolume> reloaded;
    std::vector<char> recordBytes, nameBytes;
    Samples loads, plainReads;
    bool loaded = true;
    for (unsigned round = 0; round < options.repeat; ++round) {
        reloaded.reset(new CVolume(kDrive));
        reloaded->SetJournalData(volume->JournalData());
        const Stopwatch loading;
        loaded = reloaded->LoadCache() && loaded;
        loads.Add(loading.Milliseconds());
        // Into new memory, as the load reads into new vectors: a reused buffer would spare
        // the read the page faults that the load cannot avoid.
        std::vector<char>().swap(recordBytes);
        std::vector<char>().swap(nameBytes);
        const Stopwatch plainReading;
        ReadWholeFile(kRecordFile, &recordBytes);
        ReadWholeFile(kNameFile, &nameBytes);
        plainReads.Add(plainReading.Milliseconds());
    }

    const size_t records = volume->Records().size();
    const size_t memory = volume->Records().capacity() * sizeof(IndexRecord) + volume->NameBuffer().capacity();
    printf("records=%u bytes_per_record=%.1f build_ms=%.0f sort_ms=%.1f save_ms=%.1f load_ms=%.1f cache_bytes=%llu\n",
           unsigned(records), double(memory) / records, buildMs, sortMs, saveMs, loaded ? loads.Median() : -1.0,
           static_cast<unsigned long long>(recordBytes.size() + nameBytes.size()));
    // After a start from the cache the vectors are sized from the files, without growth slack.
    const size_t loadedMemory =
        reloaded->Records().capacity() * sizeof(IndexRecord) + reloaded->NameBuffer().capacity();
    printf("record_bytes=%u name_bytes_per_record=%.1f loaded_bytes_per_record=%.1f\n", unsigned(sizeof(IndexRecord)),
           double(volume->NameBuffer().size()) / records, double(loadedMemory) / records);
    const double loadOverPlainRead = loads.Min() / std::max(plainReads.Min(), 0.001);
    const bool loadMet = loaded && loadOverPlainRead <= 3.0;
    printf("cache load: load_ms=%.1f (%s) plain_read_ms=%.1f (%s) load_vs_plain_read=%.2f target<=3 %s\n",
           loads.Min(), loads.Spread().c_str(), plainReads.Min(), plainReads.Spread().c_str(), loadOverPlainRead,
           loadMet ? "met" : "MISSED");
    fflush(stdout);
    // Let go of the copies, so that the memory figures below count the searched index alone.
    reloaded.reset();
    std::vector<char>().swap(recordBytes);
    std::vector<char>().swap(nameBytes);

    if (!DumpIndex(*volume, options)) {
        fprintf(stderr, "cannot write a dump file\n");
        return 1;
    }
    engine->AddVolume(volume);
    for (const std::string& query : options.queries) {
        Samples totals, scans, namePasses, recordSteps, paths, sorts, frees;
        size_t hits = 0;
        double bytesPerHit = 0;
        bool same = true;
        for (unsigned run = 0; run < options.repeat; ++run) {
            double totalMs = 0;
            SearchResultList* results = RunQuery(*engine, window, query, &totalMs);
            totals.Add(totalMs);
            hits = results ? results->size() : 0;
            bytesPerHit = hits ? double(results->MemoryBytes()) / hits : 0;
            if (options.check && run == 0) {
                same = SameResults(results, PlainSearch(*volume, query));
            }
            const Stopwatch freeing;
            DeleteSearchResults(results);
            frees.Add(freeing.Milliseconds());
            const StepTimes steps = TimeSteps(*volume, query);
            scans.Add(steps.scanMs);
            namePasses.Add(steps.namesMs);
            recordSteps.Add(steps.recordsMs);
            paths.Add(steps.pathsMs);
            sorts.Add(steps.sortMs);
        }
        printf("query=%s hits=%u total_ms=%.1f min_ms=%.1f spread_ms=%s scan_ms=%.2f names_ms=%.2f records_ms=%.2f "
               "paths_ms=%.2f sort_ms=%.2f free_ms=%.2f bytes_per_hit=%.1f%s\n",
               query.c_str(), unsigned(hits), totals.Median(), totals.Min(), totals.Spread(1).c_str(), scans.Median(),
               namePasses.Median(), recordSteps.Median(), paths.Median(), sorts.Median(), frees.Median(), bytesPerHit,
               options.check ? (same ? " check=same" : " check=DIFFERENT") : "");
        fflush(stdout);
    }
    {
        CCriticalSectionLock lock(volume->IndexLock());
        const size_t folderBytes = volume->FolderTexts().MemoryBytes();
        printf("folder_texts=%u folder_text_bytes=%u folder_text_bytes_per_record=%.1f\n",
               unsigned(volume->FolderTexts().PrefixCount()), unsigned(folderBytes), double(folderBytes) / records);
        // What the index holds once searches made what they keep with it.
        const size_t ownerBytes = volume->NameOwners() ? volume->NameOwners()->Bytes() : 0;
        const size_t indexBytes = volume->Records().capacity() * sizeof(IndexRecord) +
                                  volume->NameBuffer().capacity() + folderBytes + ownerBytes;
        // What the indexing thread pays once to make them (again after a full sort).
        Samples builds;
        for (unsigned run = 0; run < 3; ++run) {
            CNameOwners made;
            const Stopwatch making;
            made.Build(volume->Records(), volume->NameBuffer().size());
            builds.Add(making.Milliseconds());
        }
        printf("name_owner_bytes=%u name_owner_bytes_per_record=%.1f name_owner_build_ms=%.1f "
               "index_bytes_per_record_after_searches=%.1f target<=64\n",
               unsigned(ownerBytes), double(ownerBytes) / records, builds.Min(), double(indexBytes) / records);
    }
    // Memory with the index and the folder texts the searches made, the lists freed; then
    // again once journal creations have grown the name buffer, which the folder texts made
    // anew by the same searches point into.
    int missed = loadMet ? 0 : 1;
    missed += PrintMemoryPerEntry("after the searches", "", baseline, records) ? 0 : 1;
    {
        const size_t newNames = static_cast<size_t>(uint64_t(records) * 38796 / 1000000);
        const void* const namesBefore = volume->SharedNames().get();
        // What the emulated volume takes for the new files and their journal records is its
        // own, not the index's.
        const size_t beforeCreations = PrivateBytes();
        if (!CreateFiles(*emulated, newNames)) {
            fprintf(stderr, "the emulated volume refused a file\n");
            return 1;
        }
        const size_t afterCreations = PrivateBytes();
        baseline += afterCreations > beforeCreations ? afterCreations - beforeCreations : 0;
        if (!ApplyJournal(*emulated, *volume)) {
            fprintf(stderr, "the journal could not be read\n");
            return 1;
        }
        // The old buffer lives until the new one is made, so a new one has another address.
        const bool grew = volume->SharedNames().get() != namesBefore;
        for (const std::string& query : options.queries) {
            double totalMs = 0;
            DeleteSearchResults(RunQuery(*engine, window, query, &totalMs));
        }
        const std::string detail = " new_names=" + std::to_string(newNames) + " grew=" + (grew ? "yes" : "no");
        missed += PrintMemoryPerEntry("after the name buffer grew", detail, baseline, volume->Records().size()) ? 0 : 1;
    }
    printf("search_bench targets missed: %d\n", missed);
    for (const std::string& query : options.printed) {
        double totalMs = 0;
        SearchResultList* results = RunQuery(*engine, window, query, &totalMs);
        if (results) {
            for (const SearchResult& result : *results) {
                printf("%s\n", result.Path().c_str());
            }
        }
        DeleteSearchResults(results);
    }
    fflush(stdout);
    // The engine and its volume stay: the process ends here, as the launcher's would.
    return 0;
}
