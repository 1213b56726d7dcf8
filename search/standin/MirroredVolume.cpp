#include "MirroredVolume.h"

#include <process.h>

#include <algorithm>
#include <unordered_set>

#include "FileTimeValue.h"

namespace {

// FNV-1a over the folder's id and the name: never 0, so it never reads as "no alias".
uint64_t AliasHash(uint64_t folderId, const std::wstring& name)
{
    uint64_t hash = 0xCBF29CE484222325ULL;
    auto mix = [&hash](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ULL;
        }
    };
    mix(folderId, 8);
    for (const wchar_t unit : name)
        mix(unit, 2);
    return hash == 0 ? 1 : hash;
}

// The pause between walks is at least this many times the last walk's duration.
const DWORD kRescanPauseFactor = 4;
const size_t kListingBufferSize = 64 * 1024;
// A directory written less than this long (in 100 ns units) before it was listed may have
// changed again within the same tick of the file system's clock: it is listed again.
const int64_t kUnsettledWriteTime = 2 * 10000000LL;

std::wstring LongPathOfFolder(const std::wstring& folder)
{
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    }
    full.resize(length);
    if (full.empty() || full.back() != L'\\')
        full += L'\\';
    return full.compare(0, 4, L"\\\\?\\") == 0 ? full : L"\\\\?\\" + full;
}

HANDLE OpenDirectory(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsDotEntry(const FILE_ID_BOTH_DIR_INFO& entry)
{
    const DWORD length = entry.FileNameLength / sizeof(WCHAR);
    return entry.FileName[0] == L'.' && (length == 1 || (length == 2 && entry.FileName[1] == L'.'));
}

}  // namespace

CMirroredVolume::CMirroredVolume(const std::wstring& rootFolder)
    : m_rootPath(LongPathOfFolder(rootFolder)), m_listingBuffer(kListingBufferSize)
{
}

CMirroredVolume::~CMirroredVolume()
{
    Stop();
}

bool CMirroredVolume::Start(DWORD rescanIntervalMs)
{
    if (m_thread)
        return true;
    // Before the journal exists the first walk only builds the tree.
    if (!Rescan() || !m_volume.CreateJournal())
        return false;
    m_rescanIntervalMs = rescanIntervalMs;
    m_stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, RescanThreadProc, this, 0, nullptr));
    return m_thread != nullptr;
}

void CMirroredVolume::Stop()
{
    if (m_thread) {
        SetEvent(m_stopEvent);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_stopEvent) {
        CloseHandle(m_stopEvent);
        m_stopEvent = nullptr;
    }
}

unsigned __stdcall CMirroredVolume::RescanThreadProc(void* mirror)
{
    static_cast<CMirroredVolume*>(mirror)->RescanLoop();
    return 0;
}

void CMirroredVolume::RescanLoop()
{
    DWORD pause = m_rescanIntervalMs;
    while (WaitForSingleObject(m_stopEvent, pause) == WAIT_TIMEOUT) {
        const ULONGLONG started = GetTickCount64();
        Rescan();
        const ULONGLONG took = GetTickCount64() - started;
        pause = static_cast<DWORD>(std::max<ULONGLONG>(m_rescanIntervalMs, took * kRescanPauseFactor));
    }
}

bool CMirroredVolume::Rescan()
{
    Snapshot newer;
    if (!TakeSnapshot(&newer))
        return false;
    ApplySnapshot(&newer);
    ++m_rescanCount;
    return true;
}

bool CMirroredVolume::TakeSnapshot(Snapshot* snapshot)
{
    HANDLE root = OpenDirectory(m_rootPath);
    if (root == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(root, &information) != FALSE;
    CloseHandle(root);
    if (!known)
        return false;
    snapshot->root = {(uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow, true, 0};

    // Directories still to visit, as node indexes, taken depth first.
    std::vector<size_t> directoriesToVisit;
    VisitDirectory(m_rootPath, snapshot->root, snapshot, &directoriesToVisit);
    while (!directoriesToVisit.empty()) {
        const size_t directory = directoriesToVisit.back();
        directoriesToVisit.pop_back();
        // Paths are rebuilt from the parent chain only for directories, which are few.
        std::vector<const Node*> chain;
        for (const Node* node = &snapshot->nodes[directory]; node;) {
            chain.push_back(node);
            const auto parent = snapshot->indexOf.find(node->parent);
            node = parent == snapshot->indexOf.end() ? nullptr : &snapshot->nodes[parent->second];
        }
        std::wstring path = m_rootPath;
        for (auto level = chain.rbegin(); level != chain.rend(); ++level)
            path += (*level)->name + L'\\';
        VisitDirectory(path, snapshot->nodes[directory].identity, snapshot, &directoriesToVisit);
    }
    return true;
}

// `directory` is taken by value: it often lies in the node vector that this call grows.
void CMirroredVolume::VisitDirectory(const std::wstring& path, Identity directory, Snapshot* snapshot,
                                     std::vector<size_t>* directoriesToVisit)
{
    // Opening a directory costs far more than asking its attributes (under Wine, about
    // 0.5 ms against 10 us), and a directory's last write time changes whenever an entry is
    // added to it, removed from it or renamed in it. So a directory is listed again only
    // when that time moved, or when it lay too close to the last listing to tell a later
    // change apart (file system clocks tick coarsely).
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes))
        return;  // vanished since its parent was listed: seen as empty
    Listing listing = {snapshot->nodes.size(), 0, FileTimeValue(attributes.ftLastWriteTime), 0};
    const auto previous = m_snapshot.listings.find(directory);
    if (previous != m_snapshot.listings.end() && previous->second.lastWrite == listing.lastWrite &&
        listing.lastWrite < previous->second.listedAt - kUnsettledWriteTime) {
        listing.listedAt = previous->second.listedAt;
        const size_t end = previous->second.firstChild + previous->second.childCount;
        for (size_t child = previous->second.firstChild; child < end; ++child)
            AddNode(m_snapshot.nodes[child], snapshot, directoriesToVisit);
    } else {
        listing.listedAt = CurrentFileTime();
        if (!ListDirectory(path, directory, snapshot, directoriesToVisit))
            return;  // unreadable: seen as empty, and listed again next time
    }
    listing.childCount = snapshot->nodes.size() - listing.firstChild;
    snapshot->listings[directory] = listing;
}

bool CMirroredVolume::ListDirectory(const std::wstring& path, Identity directory, Snapshot* snapshot,
                                    std::vector<size_t>* directoriesToVisit)
{
    // One call returns a whole buffer of entries with their ids; opening every file for its
    // id would cost a round trip to the file system per file.
    HANDLE handle = OpenDirectory(path);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle, request, m_listingBuffer.data(),
                                        static_cast<DWORD>(m_listingBuffer.size()))) {
        request = FileIdBothDirectoryInfo;
        for (size_t offset = 0;;) {
            const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(&m_listingBuffer[offset]);
            if (!IsDotEntry(entry) && !(entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                AddNode({{static_cast<uint64_t>(entry.FileId.QuadPart),
                          (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, 0},
                         directory,
                         std::wstring(entry.FileName, entry.FileNameLength / sizeof(WCHAR))},
                        snapshot, directoriesToVisit);
            }
            if (entry.NextEntryOffset == 0)
                break;
            offset += entry.NextEntryOffset;
        }
    }
    CloseHandle(handle);
    return true;
}

void CMirroredVolume::AddNode(const Node& node, Snapshot* snapshot, std::vector<size_t>* directoriesToVisit)
{
    if (node.identity == snapshot->root)
        return;
    Node added = node;
    if (!snapshot->indexOf.emplace(added.identity, snapshot->nodes.size()).second) {
        // A directory met twice moved during the walk (or is a loop): it is taken once. A
        // file met twice is a further name of it (a hard link, or a symbolic link that
        // Wine does not mark), which must not hide the name met first: whichever comes
        // first in the walk, both stay.
        if (added.identity.isDirectory || added.identity.alias != 0)
            return;
        added.identity.alias = AliasHash(node.parent.fileId, node.name);
        if (!snapshot->indexOf.emplace(added.identity, snapshot->nodes.size()).second)
            return;
    }
    if (added.identity.isDirectory)
        directoriesToVisit->push_back(snapshot->nodes.size());
    snapshot->nodes.push_back(added);
}

uint64_t CMirroredVolume::ReferenceOf(const Identity& identity) const
{
    if (identity == m_snapshot.root)
        return CEmulatedVolume::kRootReference;
    const auto found = m_references.find(identity);
    return found == m_references.end() ? 0 : found->second;
}

void CMirroredVolume::ApplySnapshot(Snapshot* newer)
{
    m_snapshot.root = newer->root;
    // Parents come before their entries, so a new or moved entry's parent is already in
    // its final place: creations and moves in one pass, in walk order.
    for (const Node& node : newer->nodes) {
        const uint64_t parentRef = ReferenceOf(node.parent);
        if (parentRef == 0)
            continue;  // its parent could not be created
        const uint64_t ref = ReferenceOf(node.identity);
        if (ref == 0) {
            const uint64_t created = m_volume.CreateEntry(parentRef, node.name, node.identity.isDirectory);
            if (created != 0)
                m_references[node.identity] = created;
            continue;
        }
        const auto before = m_snapshot.indexOf.find(node.identity);
        if (before == m_snapshot.indexOf.end())
            continue;
        const Node& old = m_snapshot.nodes[before->second];
        if (!(old.parent == node.parent) || old.name != node.name)
            m_volume.MoveAndRename(ref, parentRef, node.name);
    }
    // Deletions last, entries before their directories: whatever moved out is gone already.
    for (auto node = m_snapshot.nodes.rbegin(); node != m_snapshot.nodes.rend(); ++node) {
        if (newer->indexOf.count(node->identity))
            continue;
        const auto found = m_references.find(node->identity);
        if (found == m_references.end())
            continue;
        m_volume.Delete(found->second);
        m_references.erase(found);
    }
    m_snapshot = std::move(*newer);
}
