// The folders of a volume's directories as results show them (SearchFolder: the folder's
// name in the index and the folder above it), kept with its index from one search to the
// next: a keyword found in half the names meets tens of thousands of folders, and resolving
// each of them again (a binary search over all records per ancestor) was most of such a
// search. A folder is made the first time a search meets it; the journal forgets them when a
// batch renames or moves a directory the table knows (or adds a record under a reference it
// had found missing), the index when its name buffer is replaced, and the next search makes
// them again.
//
// Results point to the folders. The folders live in blocks shared with every result list
// that points to them, together with the name buffers their names lie in, so that forgetting
// them never pulls them from under a list the window still shows; a folder once made never
// changes or moves.
//
// Used under the volume's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "CompilerSupport.h"
#include "SearchResult.h"

class CFolderTexts
{
public:
    // A directory: its folder (null for kEmptyPrefix) and the prefix of the folder above it.
    struct Prefix
    {
        const SearchFolder* folder;
        uint32_t parent;
        uint16_t depth;      // records that the path names (the builder stops well below 65,536)
        int8_t holdsFolder;  // a search's note whether the path holds its folder filter; -1 not yet known
    };
    // The prefix of records without a parent, or whose parent is missing: no folder.
    static constexpr uint32_t kEmptyPrefix = 0;

    // Spreads references (MFT record numbers, mostly consecutive) over a table's slots.
    static size_t Hash(uint64_t reference) { return static_cast<size_t>((reference * 0x9E3779B97F4A7C15ULL) >> 32); }

    CFolderTexts();
    CFolderTexts(const CFolderTexts&) = delete;
    CFolderTexts& operator=(const CFolderTexts&) = delete;

    // What is remembered of a directory: its prefix, and the folder its children take (null
    // when they are too deep for the table, or for kEmptyPrefix, whose children have none).
    struct Entry
    {
        uint32_t prefix;
        const SearchFolder* folder;

        bool ForChildren() const { return folder != nullptr || prefix == kEmptyPrefix; }
    };

    // What is remembered for the directory with this reference, or null.
    const Entry* Find(uint64_t reference) const;
    // Asks the processor to fetch the table's memory for this reference ahead of its Find: a
    // search looks up tens of thousands of folders in a table of megabytes, one cache miss
    // each, and independent lookups can then wait for memory together.
    void Prefetch(uint64_t reference) const { PrefetchForRead(&m_slots[Hash(reference) & (m_slots.size() - 1)]); }
    // True when a text depends on the record with this reference: changing that record
    // calls for Clear.
    bool Knows(uint64_t reference) const { return m_used != 0 && Find(reference) != nullptr; }
    void Remember(uint64_t reference, uint32_t prefix, bool forChildren);
    // A new prefix below `base`, named by a name of the volume's name buffer, which `names`
    // holds (CVolume::SharedNames).
    uint32_t Add(uint32_t base, const char* name, const std::shared_ptr<const void>& names);
    Prefix& At(uint32_t prefix) { return m_prefixes[prefix]; }
    size_t PrefixCount() const { return m_prefixes.size(); }

    // Forgets every folder; lists that share the old ones keep them.
    void Clear();
    // What a result list keeps to hold the folders it points to.
    std::shared_ptr<const void> SharedFolders() const { return m_store; }

    // Bytes the table and its folders hold.
    size_t MemoryBytes() const;

private:
    struct Slot
    {
        uint64_t reference;  // 0: empty (no directory has reference 0)
        Entry entry;
    };
    struct FolderStore;

    std::shared_ptr<FolderStore> m_store;
    std::vector<Prefix> m_prefixes;
    std::vector<Slot> m_slots;  // open addressing, a power of two in size
    size_t m_used = 0;
};
