#include "MirroredVolume.h"

#include <process.h>

#include <algorithm>
#include <unordered_set>

#include "DebugTrace.h"

namespace {

// The pause between walks is at least this many times the last walk's duration.
const DWORD kRescanPauseFactor = 4;
const size_t kListingBufferSize = 64 * 1024;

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
    snapshot->root = {(uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow, true};

    // Directories still to list, as node indexes, taken depth first.
    std::vector<size_t> directoriesToList;
    ListDirectory(m_rootPath, snapshot->root, snapshot, &directoriesToList);
    while (!directoriesToList.empty()) {
        const size_t directory = directoriesToList.back();
        directoriesToList.pop_back();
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
        ListDirectory(path, snapshot->nodes[directory].identity, snapshot, &directoriesToList);
    }
    return true;
}

// `directory` is taken by value: it often lies in the node vector that this call grows.
void CMirroredVolume::ListDirectory(const std::wstring& path, Identity directory, Snapshot* snapshot,
                                    std::vector<size_t>* directoriesToList)
{
    // One call returns a whole buffer of entries with their ids; opening every file for its
    // id would cost a round trip to the file system per file.
    HANDLE handle = OpenDirectory(path);
    if (handle == INVALID_HANDLE_VALUE)
        return;  // vanished or unreadable since its parent was listed: seen as empty
    FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle, request, m_listingBuffer.data(),
                                        static_cast<DWORD>(m_listingBuffer.size()))) {
        request = FileIdBothDirectoryInfo;
        for (size_t offset = 0;;) {
            const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(&m_listingBuffer[offset]);
            if (!IsDotEntry(entry) && !(entry.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                const Node node = {{static_cast<uint64_t>(entry.FileId.QuadPart),
                                    (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0},
                                   directory,
                                   std::wstring(entry.FileName, entry.FileNameLength / sizeof(WCHAR))};
                // An id met twice is a hard link or an entry that moved during the walk.
                if (!(node.identity == snapshot->root) &&
                    snapshot->indexOf.emplace(node.identity, snapshot->nodes.size()).second) {
                    if (node.identity.isDirectory)
                        directoriesToList->push_back(snapshot->nodes.size());
                    snapshot->nodes.push_back(node);
                }
            }
            if (entry.NextEntryOffset == 0)
                break;
            offset += entry.NextEntryOffset;
        }
    }
    CloseHandle(handle);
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
