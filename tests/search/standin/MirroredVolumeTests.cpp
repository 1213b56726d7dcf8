// Mirror mode on a real folder: what changes on disk reaches a running index through the
// emulated journal. Every wait is on a condition with a generous limit.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "JournalMirrorSetting.h"
#include "MirroredVolume.h"
#include "../ScratchDirectory.h"
#include "../StandInTestSupport.h"
#include "Volume.h"
#include "../WriteFileText.h"

namespace {

const char kLetter = 'R';

// Sets a directory's last write time to one fixed moment in the past (2020-01-01).
bool MakeLongUnwritten(const std::wstring& path)
{
    HANDLE handle = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // The constant is split below into the low and high 32-bit halves a FILETIME holds.
    const ULONGLONG past = 132223104000000000ULL;
    const FILETIME time = {static_cast<DWORD>(past), static_cast<DWORD>(past >> 32)};
    // Only the last write time is set; creation and access times are passed as null and stay as
    // they were.
    const BOOL ok = SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
    return ok != FALSE;
}

// Gives the emulated journal's next USN, which the tests compare before and after a rescan to tell
// whether the walk wrote any record.
int64_t JournalEnd(CMirroredVolume& mirror)
{
    CEmulatedVolume::JournalData journal = {};
    mirror.Volume().QueryJournal(&journal);
    return journal.nextUsn;
}

// Sets an environment variable for one scope and, on destruction, puts back its earlier value or
// removes it if it had none.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const wchar_t* name, const wchar_t* value) : m_name(name)
    {
        wchar_t previous[256];
        const DWORD length = GetEnvironmentVariableW(name, previous, 256);
        // GetEnvironmentVariableW returns 0 when the variable is unset or empty, and the size it
        // needs when the value does not fit in 256 characters; both count as no value here, so the
        // destructor then removes the variable.
        m_hadValue = length > 0 && length < 256;
        if (m_hadValue)
            m_previous = previous;
        // A nullptr value removes the variable for the scope.
        SetEnvironmentVariableW(name, value);
    }
    // Only the pointer to the name is kept, so the name must outlive this object, as the string
    // literals passed in the tests do.
    ~ScopedEnvironmentVariable() { SetEnvironmentVariableW(m_name, m_hadValue ? m_previous.c_str() : nullptr); }

private:
    const wchar_t* m_name;
    bool m_hadValue;
    std::wstring m_previous;
};

}  // namespace

TEST_CASE("the mirror setting names distinct drive letters")
{
    // Each setting is paired with the letters expected from it: upper-cased, each kept once in
    // first-seen order ("E,D,E" gives "ED"), and a token that is not a single letter with an
    // optional colon adds nothing ("DE", "xyz", "1,2").
    const struct
    {
        const wchar_t* setting;
        const char* letters;
    } cases[] = {
        {L"M", "M"}, {L"d,e", "DE"}, {L"D: ; E:", "DE"}, {L"E,D,E", "ED"},
        {L"", ""},   {L"DE", ""},    {L"1,2", ""},       {L" m ,xyz, n", "MN"},
    };
    for (const auto& c : cases) {
        CAPTURE(c.letters);
        CHECK(ParseMirrorDriveLetters(c.setting) == c.letters);
    }
}

TEST_CASE("without a mirror setting, or with no drive to mirror, nothing is installed")
{
    const DWORD drives = GetLogicalDrives();
    wchar_t absent[2] = {0, 0};
    // Bit i of GetLogicalDrives stands for the letter 'A' + i; the loop looks from Z down to D and
    // stops at the first letter with no drive.
    for (int i = 25; i >= 3 && !absent[0]; --i) {
        if (!(drives & (1u << i)))
            absent[0] = static_cast<wchar_t>(L'A' + i);
    }
    REQUIRE(absent[0] != 0);
    {
        ScopedEnvironmentVariable unset(L"LUMORO_JOURNAL_MIRROR", nullptr);
        CHECK_FALSE(InstallJournalStandInFromEnvironment());
    }
    {
        // absent is a one-letter, null-terminated string naming a drive that does not exist, so
        // there is nothing to mirror.
        ScopedEnvironmentVariable missing(L"LUMORO_JOURNAL_MIRROR", absent);
        CHECK_FALSE(InstallJournalStandInFromEnvironment());
    }
    // Neither attempt attached that letter, so it is not taken for an NTFS drive once both scopes
    // have ended.
    CHECK_FALSE(IsNtfsDrive(static_cast<char>(absent[0])));
}

TEST_CASE("a mirrored folder's creations, renames, moves and deletions reach a running index")
{
    ScratchDirectory scratch;  // the cache files go here, outside the mirrored tree
    const std::wstring tree = scratch.Path() + L"\\tree";
    REQUIRE(CreateDirectoryW(tree.c_str(), nullptr));
    REQUIRE(CreateDirectoryW((tree + L"\\sub").c_str(), nullptr));
    REQUIRE(WriteFileText(tree + L"\\sub\\a.txt", "a"));

    CMirroredVolume mirror(tree);
    REQUIRE(mirror.Start(100));
    StandInScope standIn(kLetter, mirror.Volume());
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    CHECK(LivePaths(volume) == std::set<std::string>{"R:", "R:\\sub", "R:\\sub\\a.txt"});
    WatcherThread watcher(volume);
    REQUIRE(watcher.Started());
    // Each change is awaited on a condition, because it reaches the index only after the mirror
    // has written its record and the watcher has read it.
    auto indexed = [&](const char* path) { return LivePaths(volume).count(path) == 1; };

    REQUIRE(WriteFileText(tree + L"\\new.txt", "new"));
    CHECK(WaitUntil([&] { return indexed("R:\\new.txt"); }));

    REQUIRE(MoveFileW((tree + L"\\sub\\a.txt").c_str(), (tree + L"\\sub\\b.txt").c_str()));
    CHECK(WaitUntil([&] { return indexed("R:\\sub\\b.txt") && !indexed("R:\\sub\\a.txt"); }));

    // Renaming the folder must also change its child's path: b.txt is looked for under the new
    // name, and the old folder path must be gone.
    REQUIRE(MoveFileW((tree + L"\\sub").c_str(), (tree + L"\\目录").c_str()));
    CHECK(WaitUntil([&] { return indexed(u8"R:\\目录\\b.txt") && !indexed("R:\\sub"); }));

    REQUIRE(MoveFileW((tree + L"\\new.txt").c_str(), (tree + L"\\目录\\moved.txt").c_str()));
    CHECK(WaitUntil([&] { return indexed(u8"R:\\目录\\moved.txt") && !indexed("R:\\new.txt"); }));

    REQUIRE(DeleteFileW((tree + L"\\目录\\moved.txt").c_str()));
    CHECK(WaitUntil([&] { return !indexed(u8"R:\\目录\\moved.txt"); }));
    // The full set shows that no stale path remains, not only that the checked paths moved.
    CHECK(LivePaths(volume) == std::set<std::string>{"R:", u8"R:\\目录", u8"R:\\目录\\b.txt"});

    mirror.Stop();
    mirror.Volume().Dismount();
    CHECK(watcher.HasEnded());
}

TEST_CASE("a mirror replays a whole subtree's removal, children first")
{
    ScratchDirectory scratch;
    const std::wstring tree = scratch.Path() + L"\\tree";
    REQUIRE(CreateDirectoryW(tree.c_str(), nullptr));
    REQUIRE(CreateDirectoryW((tree + L"\\a").c_str(), nullptr));
    REQUIRE(CreateDirectoryW((tree + L"\\a\\b").c_str(), nullptr));
    REQUIRE(WriteFileText(tree + L"\\a\\b\\c.txt", "c"));

    CMirroredVolume mirror(tree);
    REQUIRE(mirror.Rescan());  // by hand: no thread
    // The three entries are a, a\b and c.txt; the root is not counted.
    CHECK(mirror.Volume().EntryCount() == 3);
    // The journal is created only after the first walk, so the deletions below are the only
    // records it can hold.
    REQUIRE(mirror.Volume().CreateJournal());

    REQUIRE(DeleteFileW((tree + L"\\a\\b\\c.txt").c_str()));
    REQUIRE(RemoveDirectoryW((tree + L"\\a\\b").c_str()));
    REQUIRE(RemoveDirectoryW((tree + L"\\a").c_str()));
    REQUIRE(mirror.Rescan());
    CHECK(mirror.Volume().EntryCount() == 0);
    CEmulatedVolume::JournalData journal;
    REQUIRE(mirror.Volume().QueryJournal(&journal));
    CHECK(journal.nextUsn > 0);  // three delete records
}

TEST_CASE("a mirror lists again only directories written since, and still descends through the others")
{
    ScratchDirectory scratch;
    const std::wstring tree = scratch.Path() + L"\\tree";
    const std::wstring inner = tree + L"\\aged\\inner";
    REQUIRE(CreateDirectoryW(tree.c_str(), nullptr));
    REQUIRE(CreateDirectoryW((tree + L"\\aged").c_str(), nullptr));
    REQUIRE(CreateDirectoryW(inner.c_str(), nullptr));
    REQUIRE(WriteFileText(inner + L"\\x.txt", "x"));
    // All three write times are set after their contents exist, since creating x.txt would
    // otherwise have moved inner's time.
    for (const std::wstring& directory : {tree, tree + L"\\aged", inner})
        REQUIRE(MakeLongUnwritten(directory));

    CMirroredVolume mirror(tree);
    REQUIRE(mirror.Rescan());
    REQUIRE(mirror.Volume().CreateJournal());
    CHECK(mirror.Volume().EntryCount() == 3);
    // With every write time unchanged, this walk lists no directory again and appends nothing to
    // the new journal.
    REQUIRE(mirror.Rescan());
    CHECK(JournalEnd(mirror) == 0);  // nothing changed, nothing written

    SUBCASE("an entry made in a directory below unchanged ones is found")
    {
        // Writing y.txt moves inner's write time while tree and aged keep theirs; the walk must
        // still descend through those two to reach inner.
        REQUIRE(WriteFileText(inner + L"\\y.txt", "y"));
        REQUIRE(mirror.Rescan());
        CHECK(mirror.Volume().EntryCount() == 4);
        CHECK(JournalEnd(mirror) > 0);
    }
    SUBCASE("a directory whose write time did not move is not read again")
    {
        // hidden.txt exists, but putting inner's time back makes the walk take inner as unchanged,
        // so the count stays at 3.
        REQUIRE(WriteFileText(inner + L"\\hidden.txt", "h"));
        REQUIRE(MakeLongUnwritten(inner));
        REQUIRE(mirror.Rescan());
        CHECK(mirror.Volume().EntryCount() == 3);
    }
}

TEST_CASE("a mirror keeps the files and folders that symbolic links beside them point to")
{
    const wchar_t* fixtures = _wgetenv(L"LUMORO_TEST_FIXTURES");
    REQUIRE_MESSAGE(fixtures != nullptr, "LUMORO_TEST_FIXTURES is not set");
    const std::wstring tree = std::wstring(fixtures) + L"\\mirror\\links";
    // The README confirms the fixture tree is present before it is mirrored.
    REQUIRE(GetFileAttributesW((tree + L"\\README").c_str()) != INVALID_FILE_ATTRIBUTES);

    ScratchDirectory scratch;
    CMirroredVolume mirror(tree);
    REQUIRE(mirror.Start(100));
    StandInScope standIn(kLetter, mirror.Volume());
    CVolume volume(kLetter);
    REQUIRE(volume.Open(nullptr));
    const std::set<std::string> paths = LivePaths(volume);
    // The real file, the folder and the file inside the folder must all be indexed, whatever the
    // links do.
    for (const char* kept : {"R:\\README", "R:\\sub", "R:\\sub\\inner.txt"}) {
        CAPTURE(kept);
        CHECK(paths.count(kept) == 1);
    }
    // A link to a file may be listed as a name of its own; a link to a folder is never
    // followed, so nothing lies under one.
    const std::set<std::string> allowed = {"R:",      "R:\\README",        "R:\\sub", "R:\\sub\\inner.txt",
                                           "R:\\FAQ", "R:\\ZZ-readme-link"};
    for (const std::string& path : paths) {
        CAPTURE(path);
        CHECK(allowed.count(path) == 1);
    }
    // Walked again unchanged, the tree writes no record.
    mirror.Stop();
    // The end is read after Stop, so only the Rescan below runs between the two readings.
    const int64_t end = JournalEnd(mirror);
    REQUIRE(mirror.Rescan());
    CHECK(JournalEnd(mirror) == end);
    mirror.Volume().Dismount();
}
