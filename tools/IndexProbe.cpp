// lumoro_probe: opens one drive's index the way the search engine does and prints what it
// holds, so the index can be tried on a real folder before the launcher window exists.
//
//   lumoro_probe LETTER [WORD] [--watch [SECONDS]] [--paths N]
//
// With LUMORO_JOURNAL_MIRROR naming the drive (scripts/run sets it), the drive's folder tree
// is mirrored into an emulated NTFS volume with a change journal; otherwise the real device
// is opened, as on Windows (which needs administrator rights). The cache files go to
// "cache" under the current directory, as they would next to the program.
//   WORD            lists the records whose name contains WORD (ASCII case folded)
//   --watch         runs the journal watcher and reports each change of the index, for
//                   SECONDS (default: until interrupted), then saves the cache
//   --paths N       how many sample paths to print (default 5)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CriticalSectionLock.h"
#include "FileTimeValue.h"
#include "JournalMirrorSetting.h"
#include "TextUtil.h"
#include "Volume.h"

namespace {

const size_t kMaxListedHits = 20;

struct ProbeOptions
{
    char letter = 0;
    std::string word;  // UTF-8, lower-cased
    bool watch = false;
    unsigned long watchSeconds = 0;  // 0: until interrupted
    unsigned long samplePaths = 5;
};

bool IsNumber(const wchar_t* text)
{
    if (!*text)
        return false;
    for (; *text; ++text) {
        if (*text < L'0' || *text > L'9')
            return false;
    }
    return true;
}

bool ParseOptions(int argc, wchar_t** argv, ProbeOptions* options)
{
    if (argc < 2 || !iswalpha(argv[1][0]) || (argv[1][1] && argv[1][1] != L':'))
        return false;
    options->letter = static_cast<char>(towupper(argv[1][0]));
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        if (argument == L"--watch") {
            options->watch = true;
            if (i + 1 < argc && IsNumber(argv[i + 1]))
                options->watchSeconds = wcstoul(argv[++i], nullptr, 10);
        } else if (argument == L"--paths" && i + 1 < argc && IsNumber(argv[i + 1])) {
            options->samplePaths = wcstoul(argv[++i], nullptr, 10);
        } else if (argument.compare(0, 2, L"--") == 0 || !options->word.empty()) {
            return false;
        } else {
            options->word = ToLower(WideToUtf8(argument));
        }
    }
    return true;
}

double SecondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

// The record file's last write time, or 0 when it does not exist: an enumeration saved
// rewrites it, a load from the cache does not.
int64_t CacheWriteTime(char letter)
{
    const wchar_t path[] = {L'c', L'a', L'c', L'h', L'e', L'\\', static_cast<wchar_t>(letter),
                            L'_', L'u', L's', L'n', L'i', L'n',  L'f',
                            L'o', L'.', L'd', L'a', L't', L'\0'};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data))
        return 0;
    return FileTimeValue(data.ftLastWriteTime);
}

size_t LiveRecordCount(CVolume& volume)
{
    CCriticalSectionLock lock(volume.IndexLock());
    size_t live = 0;
    for (const IndexRecord& record : volume.Records())
        live += record.deleted ? 0 : 1;
    return live;
}

void PrintSamplePaths(CVolume& volume, unsigned long count)
{
    CCriticalSectionLock lock(volume.IndexLock());
    const size_t total = volume.Records().size();
    if (count == 0 || total == 0)
        return;
    printf("sample paths:\n");
    const size_t step = total > count ? total / count : 1;
    for (size_t i = step / 2, printed = 0; i < total && printed < count; i += step) {
        if (volume.Records()[i].deleted)
            continue;
        printf("  %s\n", volume.BuildFullPath(i).c_str());
        ++printed;
    }
}

void PrintHits(CVolume& volume, const std::string& word)
{
    CCriticalSectionLock lock(volume.IndexLock());
    size_t hits = 0;
    for (size_t i = 0; i < volume.Records().size(); ++i) {
        if (volume.Records()[i].deleted || ToLower(volume.NameAt(i)).find(word) == std::string::npos)
            continue;
        if (++hits <= kMaxListedHits)
            printf("  %s\n", volume.BuildFullPath(i).c_str());
    }
    printf("%u records named like \"%s\"%s\n", static_cast<unsigned>(hits), word.c_str(),
           hits > kMaxListedHits ? " (first 20 shown)" : "");
}

void Watch(CVolume& volume, const ProbeOptions& options)
{
    HANDLE watcher = CreateThread(nullptr, 0, CVolume::WatchThreadProc, &volume, 0, nullptr);
    if (!watcher) {
        printf("the journal watcher could not start\n");
        return;
    }
    if (options.watchSeconds)
        printf("watching the journal for %lu s...\n", options.watchSeconds);
    else
        printf("watching the journal until interrupted...\n");
    fflush(stdout);
    int64_t seenUsn = volume.NextUsn();
    const ULONGLONG end = GetTickCount64() + options.watchSeconds * 1000ULL;
    while (!options.watchSeconds || GetTickCount64() < end) {
        if (WaitForSingleObject(watcher, 1000) == WAIT_OBJECT_0) {
            printf("the journal can no longer be read\n");
            break;
        }
        int64_t nextUsn;
        {
            CCriticalSectionLock lock(volume.IndexLock());
            nextUsn = volume.NextUsn();
        }
        if (nextUsn == seenUsn)
            continue;
        seenUsn = nextUsn;
        printf("changed: %u live records, next USN %lld\n", static_cast<unsigned>(LiveRecordCount(volume)),
               static_cast<long long>(nextUsn));
        if (!options.word.empty())
            PrintHits(volume, options.word);
        fflush(stdout);
    }
    volume.SaveCache();
    // Dismounting the mirrored volumes ends the watcher's blocked read.
    StopJournalMirrors();
    WaitForSingleObject(watcher, 5000);
    CloseHandle(watcher);
    printf("after watching: %u live records\n", static_cast<unsigned>(LiveRecordCount(volume)));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    ProbeOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: lumoro_probe LETTER [WORD] [--watch [SECONDS]] [--paths N]\n");
        return 2;
    }
    if (InstallJournalStandInFromEnvironment())
        printf("journal stand-in: mirroring the drives named in LUMORO_JOURNAL_MIRROR\n");
    else
        printf("journal stand-in: not installed (LUMORO_JOURNAL_MIRROR unset); using the real device\n");
    if (!IsNtfsDrive(options.letter)) {
        printf("%c: is not an NTFS drive with a change journal\n", options.letter);
        return 1;
    }

    CVolume* volume = new CVolume(options.letter);  // outlives a watcher that might not end
    const int64_t cacheBefore = CacheWriteTime(options.letter);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!volume->Open(nullptr)) {
        printf("%c: could not be opened (error %lu)\n", options.letter, GetLastError());
        return 1;
    }
    const double seconds = SecondsSince(start);
    // A load leaves the volume clean; an enumeration whose save failed leaves it dirty and the
    // record file as it was.
    const bool enumerated = volume->IsDirty() || CacheWriteTime(options.letter) != cacheBefore;
    printf("%c: %u records (%u live), %s in %.3f s\n", options.letter, static_cast<unsigned>(volume->Records().size()),
           static_cast<unsigned>(LiveRecordCount(*volume)),
           enumerated ? "enumerated from the journal" : "loaded from the cache", seconds);
    printf("journal id %016llx, next USN %lld, %u bytes of names\n",
           static_cast<unsigned long long>(volume->JournalData().UsnJournalID),
           static_cast<long long>(volume->NextUsn()), static_cast<unsigned>(volume->NameBuffer().size()));
    PrintSamplePaths(*volume, options.samplePaths);
    if (!options.word.empty())
        PrintHits(*volume, options.word);
    fflush(stdout);
    if (options.watch)
        Watch(*volume, options);
    return 0;
}
