#include "NameOwners.h"

#include <algorithm>
#include <new>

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
    try {
        return BuildSorted(records);
    } catch (const std::bad_alloc&) {
        Forget();
        return false;
    }
}

bool CNameOwners::BuildSorted(const std::vector<IndexRecord>& records)
{
    // Offset above index in one 64-bit key, sorted by the offset's digits from the lowest:
    // a few passes over the records where a comparison sort takes twenty. Digits of at most
    // 11 bits keep the places a pass writes to few enough to stay in the cache.
    const size_t count = records.size();
    std::vector<uint64_t> keys(count);
    uint32_t furthest = 0;
    for (size_t index = 0; index < count; ++index) {
        keys[index] = (uint64_t(records[index].nameOffset) << 32) | index;
        furthest = std::max(furthest, records[index].nameOffset);
    }
    unsigned bits = 0;
    while (bits < 32 && (furthest >> bits) != 0)
        ++bits;
    const unsigned passes = (bits + 10) / 11;
    std::vector<uint64_t> sorted(passes ? count : 0);
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned digitBits = (bits + passes - 1) / passes;
        const unsigned shift = 32 + pass * digitBits;
        const uint64_t mask = (uint64_t(1) << digitBits) - 1;
        std::vector<uint32_t> starts(mask + 2, 0);
        for (const uint64_t key : keys)
            ++starts[((key >> shift) & mask) + 1];
        for (size_t digit = 1; digit < starts.size(); ++digit)
            starts[digit] += starts[digit - 1];
        for (const uint64_t key : keys)
            sorted[starts[(key >> shift) & mask]++] = key;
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

bool CNameOwners::Push(uint32_t slot)
{
    if (m_slots.size() == m_slots.capacity()) {
        try {
            m_slots.reserve(WithHeadroom(m_slots.size()));
        } catch (const std::bad_alloc&) {
            Forget();
            return false;
        }
    }
    m_slots.push_back(slot);
    return true;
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

size_t CNameOwners::FirstSlotNotBelow(const std::vector<IndexRecord>& records, uint32_t nameOffset, size_t from) const
{
    // Galloping from `from`: lookups of names in buffer order find each next one close by.
    size_t low = from;
    size_t step = 1;
    size_t high = from;
    while (high < m_slots.size() && KeyOf(records, m_slots[high], kPlaceholder) < nameOffset) {
        low = high + 1;
        high = from + step;
        step *= 2;
    }
    high = std::min(high, m_slots.size());
    return static_cast<size_t>(std::partition_point(m_slots.begin() + low, m_slots.begin() + high,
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
    size_t at = FirstSlotNotBelow(records, oldOffset, 0);
    while (at < m_slots.size() && m_slots[at] != recordIndex && KeyOf(records, m_slots[at], kPlaceholder) == oldOffset)
        ++at;
    if (at == m_slots.size() || m_slots[at] != recordIndex || oldOffset >= kPlaceholder) {
        Forget();  // not where the order says: it is no longer to be trusted
        return;
    }
    m_slots[at] = oldOffset | kPlaceholder;
    ++m_placeholders;
    if (!Push(static_cast<uint32_t>(recordIndex)))
        return;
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
    std::vector<uint32_t> before;
    try {
        before = finalPositions;
    } catch (const std::bad_alloc&) {
        Forget();
        return;
    }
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

size_t CNameOwners::FindOwners(const std::vector<IndexRecord>& records, uint32_t nameOffset,
                               std::vector<uint32_t>* owners, size_t from) const
{
    size_t at = FirstSlotNotBelow(records, nameOffset, std::min(from, m_slots.size()));
    for (; at < m_slots.size(); ++at) {
        const uint32_t slot = m_slots[at];
        if (KeyOf(records, slot, kPlaceholder) != nameOffset)
            break;
        if (!(slot & kPlaceholder))
            owners->push_back(slot);
    }
    return at;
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
