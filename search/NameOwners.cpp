#include "NameOwners.h"

#include <algorithm>

#include "StorageHeadroom.h"
#include "Volume.h"

namespace {

uint32_t KeyOf(const std::vector<IndexRecord>& records, uint32_t slot, uint32_t placeholder)
{
    return (slot & placeholder) ? slot & ~placeholder : records[slot].nameOffset;
}

}  // namespace

bool CNameOwners::Build(const std::vector<IndexRecord>& records, size_t nameBufferSize)
{
    Forget();
    if (nameBufferSize > kPlaceholder || records.size() >= kPlaceholder)
        return false;
    // Offset above index in one 64-bit key, sorted by the offset's two 16-bit halves: two
    // passes over the records where a comparison sort takes twenty.
    const size_t count = records.size();
    std::vector<uint64_t> keys(count);
    std::vector<uint64_t> sorted(count);
    uint32_t furthest = 0;
    for (size_t index = 0; index < count; ++index) {
        keys[index] = (uint64_t(records[index].nameOffset) << 32) | index;
        furthest = std::max(furthest, records[index].nameOffset);
    }
    for (const unsigned shift : {32u, 48u}) {
        if (shift == 48 && furthest < 0x10000)
            break;
        std::vector<uint32_t> starts(0x10001, 0);
        for (const uint64_t key : keys)
            ++starts[((key >> shift) & 0xFFFF) + 1];
        for (size_t bucket = 1; bucket < starts.size(); ++bucket)
            starts[bucket] += starts[bucket - 1];
        for (const uint64_t key : keys)
            sorted[starts[(key >> shift) & 0xFFFF]++] = key;
        keys.swap(sorted);
    }
    sorted = std::vector<uint64_t>();
    m_slots.reserve(WithHeadroom(count));
    for (const uint64_t key : keys)
        m_slots.push_back(static_cast<uint32_t>(key));
    m_placeholders = 0;
    m_built = true;
    return true;
}

void CNameOwners::Forget()
{
    std::vector<uint32_t>().swap(m_slots);
    m_placeholders = 0;
    m_built = false;
}

void CNameOwners::Push(uint32_t slot)
{
    if (m_slots.size() == m_slots.capacity())
        m_slots.reserve(WithHeadroom(m_slots.size()));
    m_slots.push_back(slot);
}

void CNameOwners::Added(size_t recordIndex)
{
    if (!m_built)
        return;
    if (recordIndex >= kPlaceholder) {
        Forget();
        return;
    }
    Push(static_cast<uint32_t>(recordIndex));
}

size_t CNameOwners::FirstSlotNotBelow(const std::vector<IndexRecord>& records, uint32_t nameOffset) const
{
    return static_cast<size_t>(std::partition_point(m_slots.begin(), m_slots.end(),
                                                    [&](uint32_t slot) {
                                                        return KeyOf(records, slot, kPlaceholder) < nameOffset;
                                                    }) -
                               m_slots.begin());
}

void CNameOwners::Renaming(const std::vector<IndexRecord>& records, size_t recordIndex)
{
    if (!m_built)
        return;
    const uint32_t oldOffset = records[recordIndex].nameOffset;
    size_t at = FirstSlotNotBelow(records, oldOffset);
    while (at < m_slots.size() && m_slots[at] != recordIndex && KeyOf(records, m_slots[at], kPlaceholder) == oldOffset)
        ++at;
    if (at == m_slots.size() || m_slots[at] != recordIndex || oldOffset >= kPlaceholder) {
        Forget();  // not where the order says: it is no longer to be trusted
        return;
    }
    m_slots[at] = oldOffset | kPlaceholder;
    ++m_placeholders;
    Push(static_cast<uint32_t>(recordIndex));
    // Renames without a sort between them (a cache's odd tail, a long batch) would otherwise
    // leave placeholders to pile up.
    if (m_placeholders > m_slots.size() / 8)
        DropPlaceholders();
}

void CNameOwners::DropPlaceholders()
{
    m_slots.erase(std::remove_if(m_slots.begin(), m_slots.end(), [](uint32_t slot) { return slot & kPlaceholder; }),
                  m_slots.end());
    m_placeholders = 0;
}

void CNameOwners::Reindex(size_t mergedFrom, const std::vector<uint32_t>& finalPositions)
{
    if (!m_built)
        return;
    // The records below mergedFrom kept their order and fill the places the merged ones left
    // free: before the k-th merged place (ascending) lie place - k of them, so a record at i
    // moved up by the number of merged places whose count of earlier records is at most i.
    std::vector<uint32_t> before(finalPositions);
    std::sort(before.begin(), before.end());
    for (size_t k = 0; k < before.size(); ++k)
        before[k] -= static_cast<uint32_t>(k);
    size_t write = 0;
    for (const uint32_t slot : m_slots) {
        if (slot & kPlaceholder)
            continue;
        uint32_t moved;
        if (slot >= mergedFrom) {
            moved = finalPositions[slot - mergedFrom];
        } else {
            moved = slot + static_cast<uint32_t>(std::upper_bound(before.begin(), before.end(), slot) - before.begin());
        }
        m_slots[write++] = moved;
    }
    m_slots.resize(write);
    m_placeholders = 0;
}

void CNameOwners::FindOwners(const std::vector<IndexRecord>& records, uint32_t nameOffset,
                             std::vector<uint32_t>* owners) const
{
    for (size_t at = FirstSlotNotBelow(records, nameOffset); at < m_slots.size(); ++at) {
        const uint32_t slot = m_slots[at];
        if (KeyOf(records, slot, kPlaceholder) != nameOffset)
            break;
        if (!(slot & kPlaceholder))
            owners->push_back(slot);
    }
}

bool CNameOwners::IsExactFor(const std::vector<IndexRecord>& records) const
{
    if (!m_built)
        return false;
    std::vector<bool> seen(records.size(), false);
    uint32_t previous = 0;
    size_t owners = 0;
    for (const uint32_t slot : m_slots) {
        if (!(slot & kPlaceholder)) {
            if (slot >= records.size() || seen[slot])
                return false;
            seen[slot] = true;
            ++owners;
        }
        const uint32_t key = KeyOf(records, slot, kPlaceholder);
        if (key < previous)
            return false;
        previous = key;
    }
    return owners == records.size();
}
