// search_bench: the search engine's speed on a large made-up or listed volume, measured
// through the real path: the emulated journal feeds CVolume::BuildIndex, CLocalSearch::Search
// answers, and results are taken from the messages it posts.
//
//   search_bench (--synthetic N [--seed S] | --list FILE) [--dump-names FILE] [--dump-paths FILE]
//                [--query Q]... [--repeat R] [--print Q]
//
// Prints one line of index figures, then one line per query (medians of R runs):
//   records=N bytes_per_record=B build_ms=X sort_ms=X save_ms=X load_ms=X cache_bytes=N
//   query=Q hits=H scan_ms=X total_ms=Y
// scan_ms is the engine's own figure for its volume stage (the lParam of WM_SEARCH_RESULTS,
// from GetTickCount, so in steps of the system tick); total_ms is timed here around
// CLocalSearch::Search with the performance counter and includes sorting and posting.
// The volume is attached as drive C:, so that a folder filter such as C:\Windows:dll finds
// its folder on the real drive. The cache files go to "cache" under the current directory.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "EmulatedVolume.h"
#include "HitPathBuilder.h"
#include "JournalStandIn.h"
#include "CriticalSectionLock.h"
#include "LocalSearch.h"
#include "PathListTree.h"
#include "SearchMessages.h"
#include "SyntheticTree.h"
#include "TextUtil.h"

namespace {

const char kDrive = 'C';

struct BenchOptions {
    size_t syntheticEntries = 0;
    uint32_t seed = 1;
    std::wstring listFile;
    std::wstring namesDump;
    std::wstring pathsDump;
    std::vector<std::string> queries;  // UTF-8
    std::vector<std::string> printed;
    unsigned repeat = 5;
};

bool ParseOptions(int argc, wchar_t** argv, BenchOptions* options) {
    for (int index = 1; index < argc; ++index) {
        const std::wstring name = argv[index];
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

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceCounter(&m_start); }
    double Milliseconds() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return 1000.0 * double(now.QuadPart - m_start.QuadPart) / double(frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_start;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

uint64_t FileBytes(const wchar_t* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        return 0;
    }
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// What reading the file costs with no parsing at all: the yardstick for the cache load.
bool ReadWholeFile(const wchar_t* path, std::vector<char>* bytes) {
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
class LineWriter {
public:
    explicit LineWriter(const std::wstring& path) : m_file(_wfopen(path.c_str(), L"wb")) {
        if (m_file) {
            setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
        }
    }
    ~LineWriter() {
        if (m_file) {
            fclose(m_file);
        }
    }
    bool Ok() const { return m_file != nullptr; }
    void Line(const char* text, size_t length) {
        fwrite(text, 1, length, m_file);
        fputc('\n', m_file);
    }

private:
    FILE* m_file;
};

bool DumpIndex(CVolume& volume, const BenchOptions& options) {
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
        CHitPathBuilder builder(volume);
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
double EnumerationSortMilliseconds(const CVolume& volume) {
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

// Runs one search on this thread and takes its WM_SEARCH_RESULTS from the window's queue.
struct QueryRun {
    bool answered = false;
    std::vector<SearchResult> results;
    double totalMs = 0;
    double scanMs = 0;
};

QueryRun RunQuery(CLocalSearch& engine, HWND window, const std::string& keyword, bool keepResults) {
    QueryRun run;
    const Stopwatch stopwatch;
    engine.Search(keyword);
    run.totalMs = stopwatch.Milliseconds();
    MSG msg;
    while (PeekMessageW(&msg, window, WM_SEARCH_RESULTS, WM_SEARCH_STATUS, PM_REMOVE)) {
        if (msg.message == WM_SEARCH_STATUS) {
            FreeStatusText(reinterpret_cast<wchar_t*>(msg.wParam));
            continue;
        }
        auto* results = reinterpret_cast<std::vector<SearchResult>*>(msg.wParam);
        if (msg.message == WM_SEARCH_RESULTS) {
            run.answered = true;
            run.scanMs = double(msg.lParam);
            if (keepResults) {
                run.results.swap(*results);
            } else {
                run.results.resize(results->size());
            }
        }
        DeleteSearchResults(results);
    }
    return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    BenchOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr,
                "usage: search_bench (--synthetic N [--seed S] | --list FILE) [--dump-names FILE]\n"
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
    DeleteFileW(kRecordFile);  // a fresh enumeration, not last run's cache
    DeleteFileW(kNameFile);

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
    CVolume reloaded(kDrive);
    reloaded.SetJournalData(volume->JournalData());
    const Stopwatch loading;
    const bool loaded = reloaded.LoadCache();
    const double loadMs = loading.Milliseconds();
    std::vector<char> recordBytes, nameBytes;
    const Stopwatch plainReading;
    ReadWholeFile(kRecordFile, &recordBytes);
    ReadWholeFile(kNameFile, &nameBytes);
    const double plainReadMs = plainReading.Milliseconds();

    const size_t records = volume->Records().size();
    const size_t memory = volume->Records().capacity() * sizeof(IndexRecord) + volume->NameBuffer().capacity();
    printf("records=%u bytes_per_record=%.1f build_ms=%.0f sort_ms=%.1f save_ms=%.1f load_ms=%.1f cache_bytes=%llu\n",
           unsigned(records), double(memory) / records, buildMs, sortMs, saveMs, loaded ? loadMs : -1.0,
           static_cast<unsigned long long>(recordBytes.size() + nameBytes.size()));
    // After a start from the cache the vectors are sized from the files, without growth slack.
    const size_t loadedMemory =
        reloaded.Records().capacity() * sizeof(IndexRecord) + reloaded.NameBuffer().capacity();
    printf("record_bytes=%u name_bytes_per_record=%.1f loaded_bytes_per_record=%.1f plain_read_ms=%.1f "
           "load_vs_plain_read=%.2f\n",
           unsigned(sizeof(IndexRecord)), double(volume->NameBuffer().size()) / records,
           double(loadedMemory) / records, plainReadMs, loadMs / plainReadMs);
    fflush(stdout);

    if (!DumpIndex(*volume, options)) {
        fprintf(stderr, "cannot write a dump file\n");
        return 1;
    }
    engine->AddVolume(volume);
    for (const std::string& query : options.queries) {
        std::vector<double> scans, totals;
        size_t hits = 0;
        for (unsigned run = 0; run < options.repeat; ++run) {
            const QueryRun result = RunQuery(*engine, window, query, false);
            scans.push_back(result.scanMs);
            totals.push_back(result.totalMs);
            hits = result.answered ? result.results.size() : 0;
        }
        printf("query=%s hits=%u scan_ms=%.1f total_ms=%.1f\n", query.c_str(), unsigned(hits), Median(scans),
               Median(totals));
        fflush(stdout);
    }
    for (const std::string& query : options.printed) {
        for (const SearchResult& result : RunQuery(*engine, window, query, true).results) {
            printf("%s\n", result.path.c_str());
        }
    }
    fflush(stdout);
    // The engine and its volume stay: the process ends here, as the launcher's would.
    return 0;
}
