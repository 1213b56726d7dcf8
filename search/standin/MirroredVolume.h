// Mirror mode: an emulated NTFS volume that follows a real folder tree, for running the
// programs where volumes have no change journal (Wine).
//
// The tree is walked once into the volume before its journal exists; then a background
// thread walks it again every interval, matches entries by file id (under Wine the Unix
// inode) and turns what changed into the journal records NTFS writes: creations, renames
// and moves, permanent deletes. A walk reads again only the directories whose last write
// time moved, and the pause between walks grows to several times the last walk's
// duration, which bounds the CPU the mirror takes on a large tree.
//
// Reparse points (symbolic links to folders under Wine, which report their target's id) are
// left out, so a link to "/" or back up the tree is never followed. A symbolic link to a
// file carries no reparse flag under Wine: it is listed like a hard link, as an entry of
// its own beside the file it points to.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "EmulatedVolume.h"

class CMirroredVolume
{
public:
    static const DWORD kDefaultRescanIntervalMs = 1000;

    // `rootFolder`: a drive root such as "M:\" or any absolute folder.
    explicit CMirroredVolume(const std::wstring& rootFolder);
    ~CMirroredVolume();
    CMirroredVolume(const CMirroredVolume&) = delete;
    CMirroredVolume& operator=(const CMirroredVolume&) = delete;

    // Walks the folder into the volume, creates the journal and starts the rescan thread.
    // False when the folder cannot be listed.
    bool Start(DWORD rescanIntervalMs = kDefaultRescanIntervalMs);
    // Ends the rescan thread; the volume stays as it is.
    void Stop();
    // One walk and the records for what changed. The rescan thread calls it; call it
    // yourself only while that thread is not running. False when the root cannot be listed.
    bool Rescan();
    // Walks completed since Start.
    unsigned long RescanCount() const { return m_rescanCount; }

    CEmulatedVolume& Volume() { return m_volume; }

private:
    // A directory and a file with the same id are different entries: ids are reused. A file
    // met again under another name (a hard link, or under Wine a symbolic link to a file,
    // which is listed with its target's id and without the reparse flag) is an entry of its
    // own, told apart by an alias drawn from its folder and name; 0 for the name met first.
    struct Identity
    {
        uint64_t fileId;
        bool isDirectory;
        uint64_t alias;
        bool operator==(const Identity& other) const
        {
            return fileId == other.fileId && isDirectory == other.isDirectory && alias == other.alias;
        }
    };
    struct IdentityHash
    {
        size_t operator()(const Identity& identity) const
        {
            return std::hash<uint64_t>()((identity.fileId * 2 + identity.isDirectory) ^ identity.alias);
        }
    };
    struct Node
    {
        Identity identity;
        Identity parent;
        std::wstring name;
    };
    // Where a directory's entries lie in the snapshot's nodes, and when they were read.
    struct Listing
    {
        size_t firstChild;
        size_t childCount;
        int64_t lastWrite;  // the directory's last write time (FILETIME) then
        int64_t listedAt;   // when it was read from the file system
    };
    // Every entry under the root once, each directory before what it holds and what one
    // directory holds side by side.
    struct Snapshot
    {
        Identity root = {};
        std::vector<Node> nodes;
        std::unordered_map<Identity, size_t, IdentityHash> indexOf;
        std::unordered_map<Identity, Listing, IdentityHash> listings;
    };

    bool TakeSnapshot(Snapshot* snapshot);
    void VisitDirectory(const std::wstring& path, Identity directory, Snapshot* snapshot,
                        std::vector<size_t>* directoriesToVisit);
    bool ListDirectory(const std::wstring& path, Identity directory, Snapshot* snapshot,
                       std::vector<size_t>* directoriesToVisit);
    static void AddNode(const Node& node, Snapshot* snapshot, std::vector<size_t>* directoriesToVisit);
    void ApplySnapshot(Snapshot* newer);
    uint64_t ReferenceOf(const Identity& identity) const;
    static unsigned __stdcall RescanThreadProc(void* mirror);
    void RescanLoop();

    std::wstring m_rootPath;  // long-path form, ending in a backslash
    CEmulatedVolume m_volume;
    Snapshot m_snapshot;
    std::unordered_map<Identity, uint64_t, IdentityHash> m_references;
    std::vector<BYTE> m_listingBuffer;
    HANDLE m_thread = nullptr;
    HANDLE m_stopEvent = nullptr;
    DWORD m_rescanIntervalMs = kDefaultRescanIntervalMs;
    std::atomic<unsigned long> m_rescanCount{0};
};
