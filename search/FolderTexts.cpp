/*
 * Implements CFolderTexts with two parts: a growing list of prefixes whose folders come from a
 * block store held through m_store, and an open-addressing table mapping directory references to
 * prefixes. Clear swaps in a fresh store rather than emptying the old one, so result lists that
 * took the old store through SharedFolders keep their folders, and Add keeps each name buffer in
 * the store so the names those folders point to stay alive too.
 */
#include "FolderTexts.h"

#include <algorithm>

namespace {

// A power of two, so that "& mask" stands in for a modulo when picking a slot.
constexpr size_t kFirstSlots = 1024;
// Blocks start small (most volumes hold few folders) and double up to this size.
constexpr size_t kFirstBlock = 256;
constexpr size_t kLargestBlock = 32768;

}  // namespace

struct CFolderTexts::FolderStore
{
    // Each block is allocated once and never moved, so a folder's address stays valid while the
    // list of blocks grows.
    std::vector<std::unique_ptr<SearchFolder[]>> blocks;
    size_t lastBlockSize = 0;
    size_t used = 0;  // of the last block
    size_t totalFolders = 0;
    // The name buffers the folders' names lie in.
    std::vector<std::shared_ptr<const void>> names;

    SearchFolder* Allocate()
    {
        if (blocks.empty() || used == lastBlockSize) {
            // Sizes run 256, 512, 1024 and so on up to 32768, and stay at 32768 after that.
            lastBlockSize = blocks.empty() ? kFirstBlock : std::min(lastBlockSize * 2, kLargestBlock);
            blocks.emplace_back(new SearchFolder[lastBlockSize]);
            // Counts every allocated folder, used or not, so MemoryBytes counts whole blocks.
            totalFolders += lastBlockSize;
            used = 0;
        }
        return &blocks.back()[used++];
    }
};

CFolderTexts::CFolderTexts()
{
    Clear();
}

void CFolderTexts::Clear()
{
    m_store = std::make_shared<FolderStore>();
    m_prefixes.clear();
    // Prefix 0 is kEmptyPrefix: no folder, its own parent, depth 0.
    m_prefixes.push_back(Prefix{nullptr, kEmptyPrefix, 0, -1});
    m_slots.assign(kFirstSlots, Slot{0, Entry{0, nullptr}});
    m_used = 0;
}

const CFolderTexts::Entry* CFolderTexts::Find(uint64_t reference) const
{
    const size_t mask = m_slots.size() - 1;
    // The loop always ends, because Remember keeps at least a quarter of the slots empty.
    for (size_t at = Hash(reference) & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.reference == reference)
            return &slot.entry;
        if (slot.reference == 0)
            return nullptr;
    }
}

void CFolderTexts::Remember(uint64_t reference, uint32_t prefix, bool forChildren)
{
    // At most three quarters full: a probe then meets few other references on its way.
    if ((m_used + 1) * 4 > m_slots.size() * 3) {
        std::vector<Slot> old(m_slots.size() * 2, Slot{0, Entry{0, nullptr}});
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old) {
            // Every old entry is put back through Remember; the doubled table has room for them
            // all, so they cause no further growth.
            if (slot.reference != 0)
                Remember(slot.reference, slot.entry.prefix, slot.entry.ForChildren());
        }
    }
    const size_t mask = m_slots.size() - 1;
    size_t at = Hash(reference) & mask;
    while (m_slots[at].reference != 0)
        at = (at + 1) & mask;
    // When the children take no folder, it stores null; kEmptyPrefix still reports ForChildren
    // through its prefix number.
    m_slots[at] = Slot{reference, Entry{prefix, forChildren ? m_prefixes[prefix].folder : nullptr}};
    ++m_used;
}

uint32_t CFolderTexts::Add(uint32_t base, const char* name, const std::shared_ptr<const void>& names)
{
    // Only the most recent buffer is compared, so a run of names from one buffer stores it once.
    if (m_store->names.empty() || m_store->names.back() != names)
        m_store->names.push_back(names);
    // A copy, not a reference, because the push_back below may reallocate m_prefixes.
    const Prefix from = m_prefixes[base];
    SearchFolder* folder = m_store->Allocate();
    folder->parent = from.folder;
    folder->name = name;
    // One level deeper than its parent, and its folder-filter note is not yet known.
    m_prefixes.push_back(Prefix{folder, base, static_cast<uint16_t>(from.depth + 1), -1});
    return static_cast<uint32_t>(m_prefixes.size() - 1);
}

size_t CFolderTexts::MemoryBytes() const
{
    return m_store->totalFolders * sizeof(SearchFolder) + m_prefixes.capacity() * sizeof(Prefix) +
           m_slots.capacity() * sizeof(Slot);
}
