#include "Volume.h"

#include <algorithm>
#include <cstring>

#include "StorageHeadroom.h"
#include "VolumeDeviceApi.h"

namespace {

// Deeper than any real tree (NTFS paths stop at 32,767 characters, so at most ~16,000
// levels of one-letter names, but real trees stay far below this); a longer walk can only
// come from a corrupt cache whose parents form a loop that the repeat check did not catch.
constexpr size_t kMaxPathDepth = 512;

bool RecordLess(const IndexRecord& left, const IndexRecord& right)
{
    if (left.fileReference != right.fileReference)
        return left.fileReference < right.fileReference;
    return left.nameOffset < right.nameOffset;
}

// A copy of the items with room for `capacity` of them.
template <typename Vector>
Vector CopyWithCapacity(const Vector& items, size_t capacity)
{
    Vector copy;
    copy.reserve(capacity);
    copy.assign(items.begin(), items.end());
    return copy;
}

}  // namespace

CVolume::CVolume(char driveLetter)
    : m_driveLetter(driveLetter), m_journalData(), m_journalCreation(), m_volume(INVALID_HANDLE_VALUE),
      m_sortedCount(0), m_nameBuffer(std::make_shared<std::vector<char>>()), m_recordCount(0), m_nextUsn(0),
      m_owner(nullptr), m_dirty(false), m_stop(false), m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    InitializeCriticalSection(&m_lock);
}

CVolume::~CVolume()
{
    if (m_volume != INVALID_HANDLE_VALUE)
        GetVolumeDeviceApi().CloseHandle(m_volume);
    if (m_stopEvent)
        CloseHandle(m_stopEvent);
    DeleteCriticalSection(&m_lock);
}

void CVolume::RequestStop()
{
    m_stop = true;
    if (m_stopEvent)
        SetEvent(m_stopEvent);
}

uint32_t CVolume::AppendName(const std::string& utf8Name)
{
    const std::vector<char>& names = *m_nameBuffer;
    const size_t needed = names.size() + utf8Name.size() + 1;
    if (needed > names.capacity())
        ReplaceNameBuffer(std::max(needed, names.capacity() * 2));
    // Within the capacity: the names already there do not move.
    std::vector<char>& buffer = *m_nameBuffer;
    const uint32_t offset = static_cast<uint32_t>(buffer.size());
    buffer.insert(buffer.end(), utf8Name.begin(), utf8Name.end());
    buffer.push_back('\0');
    return offset;
}

size_t CVolume::AddRecord(uint64_t fileReference, uint64_t parentReference, const std::string& utf8Name)
{
    // A folder text found this reference missing, or it becomes a second record of a folder.
    if (m_folderTexts.Knows(fileReference))
        m_folderTexts.Clear();
    const uint32_t nameOffset = AppendName(utf8Name);
    m_records.push_back(IndexRecord{fileReference, parentReference, nameOffset, false});
    m_nameOwners.Added(m_records.size() - 1);
    return m_records.size() - 1;
}

void CVolume::SortRecords()
{
    const size_t sorted = std::min(m_sortedCount, m_records.size());
    const size_t added = m_records.size() - sorted;
    // A watcher batch adds a handful of records to an index of millions: sorting only those
    // and merging them in from the back costs one pass, not a sort of the whole vector, and
    // needs room for the new records only (std::inplace_merge would ask for far more).
    if (sorted == 0 || added > sorted / 8) {
        std::sort(m_records.begin(), m_records.end(), RecordLess);
        // Every index moved: the owners are made again here, on the indexing thread.
        m_nameOwners.Build(m_records, m_nameBuffer->size());
    } else if (added != 0) {
        // The new records in record order, by their place in the tail, so that the owners of
        // the names can learn where each went.
        std::vector<uint32_t> tailOrder(added);
        for (size_t k = 0; k < added; ++k)
            tailOrder[k] = static_cast<uint32_t>(k);
        std::sort(tailOrder.begin(), tailOrder.end(), [&](uint32_t left, uint32_t right) {
            return RecordLess(m_records[sorted + left], m_records[sorted + right]);
        });
        std::vector<IndexRecord> tail(added);
        for (size_t k = 0; k < added; ++k)
            tail[k] = m_records[sorted + tailOrder[k]];
        std::vector<uint32_t> finalPositions(added);
        size_t write = m_records.size();
        size_t fromIndex = sorted;
        size_t fromTail = tail.size();
        while (fromTail != 0) {
            if (fromIndex != 0 && RecordLess(tail[fromTail - 1], m_records[fromIndex - 1])) {
                m_records[--write] = m_records[--fromIndex];
            } else {
                m_records[--write] = tail[--fromTail];
                finalPositions[tailOrder[fromTail]] = static_cast<uint32_t>(write);
            }
        }
        m_nameOwners.Reindex(sorted, finalPositions);
    }
    m_sortedCount = m_records.size();
}

void CVolume::CompactStorage()
{
    const size_t records = WithHeadroom(m_records.size());
    if (m_records.capacity() > records)
        CopyWithCapacity(m_records, records).swap(m_records);
    const size_t names = WithHeadroom(m_nameBuffer->size());
    if (m_nameBuffer->capacity() > names)
        ReplaceNameBuffer(names);
}

void CVolume::ReplaceNameBuffer(size_t capacity)
{
    m_nameBuffer = std::make_shared<std::vector<char>>(CopyWithCapacity(*m_nameBuffer, capacity));
    // The folder texts' names lie in the old buffer, and would hold all of it: forgotten, they
    // leave it to the result lists that point into it, and it goes with the last of them.
    m_folderTexts.Clear();
}

ptrdiff_t CVolume::FindRecord(uint64_t fileReference) const
{
    const size_t sorted = std::min(m_sortedCount, m_records.size());
    if (sorted != 0 && fileReference >= m_records.front().fileReference &&
        fileReference <= m_records[sorted - 1].fileReference) {
        size_t low = 0;
        size_t high = sorted;  // the range still open is [low, high)
        while (low < high) {
            const size_t middle = low + (high - low - 1) / 2;
            const uint64_t found = m_records[middle].fileReference;
            if (found == fileReference)
                return static_cast<ptrdiff_t>(middle);
            if (found < fileReference) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
    }
    // Records pushed since the last sort: only a watcher batch in progress has any, and few.
    for (size_t index = sorted; index < m_records.size(); ++index) {
        if (m_records[index].fileReference == fileReference)
            return static_cast<ptrdiff_t>(index);
    }
    return -1;
}

std::string CVolume::BuildFullPath(size_t recordIndex) const
{
    // Collected leaf first and joined once, instead of prepending to the path at every level.
    std::vector<size_t> chain{recordIndex};
    for (uint64_t parent = m_records[recordIndex].parentReference; parent != 0 && chain.size() < kMaxPathDepth;) {
        const ptrdiff_t found = FindRecord(parent);
        if (found < 0)
            break;
        const size_t ancestor = static_cast<size_t>(found);
        if (std::find(chain.begin(), chain.end(), ancestor) != chain.end())
            break;
        chain.push_back(ancestor);
        parent = m_records[ancestor].parentReference;
    }
    std::string path;
    for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
        if (level != chain.rbegin())
            path += '\\';
        path += NameAt(*level);
    }
    return path;
}

void CVolume::AddOrUpdate(uint64_t fileReference, uint64_t parentReference, const std::string& utf8Name)
{
    const ptrdiff_t found = FindRecord(fileReference);
    if (found < 0) {
        AddRecord(fileReference, parentReference, utf8Name);
    } else {
        IndexRecord& record = m_records[static_cast<size_t>(found)];
        // A directory renamed or moved: the texts of its folder and of every folder below it.
        if ((record.parentReference != parentReference || utf8Name != NameAt(static_cast<size_t>(found))) &&
            m_folderTexts.Knows(fileReference)) {
            m_folderTexts.Clear();
        }
        record.parentReference = parentReference;
        m_nameOwners.Renaming(m_records, static_cast<size_t>(found));
        record.nameOffset = AppendName(utf8Name);
        record.deleted = false;
    }
    ++m_recordCount;
    m_dirty = true;
}

void CVolume::MarkDeleted(uint64_t fileReference)
{
    const ptrdiff_t found = FindRecord(fileReference);
    if (found < 0)
        return;
    m_records[static_cast<size_t>(found)].deleted = true;
    --m_recordCount;
    m_dirty = true;
}
