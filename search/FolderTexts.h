// The full-path texts of a volume's directories, kept with its index from one search to the
// next: a keyword found in half the names meets tens of thousands of folders, and resolving
// each of them again (a binary search over all records per ancestor, then its text) was most
// of such a search. A folder's text is made the first time a search meets it; the journal
// forgets the texts when a batch renames or moves a directory the table knows (or adds a
// record under a reference it had found missing), and the next search makes them again.
//
// Results point into the texts. The texts live in blocks shared with every result list that
// points into them, so that forgetting the texts never pulls them from under a list the
// window still shows; texts once written never change or move.
//
// Used under the volume's lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CFolderTexts
{
public:
    // A directory's full path and a backslash, NUL-terminated.
    struct Prefix
    {
        const char* text;
        uint32_t length;
        uint16_t depth;      // records that the text names (the builder stops well below 65,536)
        int8_t holdsFolder;  // a search's note whether the text holds its folder filter; -1 not yet known
    };
    // The prefix of records without a parent, or whose parent is missing.
    static constexpr uint32_t kEmptyPrefix = 0;

    // Spreads references (MFT record numbers, mostly consecutive) over a table's slots.
    static size_t Hash(uint64_t reference) { return static_cast<size_t>((reference * 0x9E3779B97F4A7C15ULL) >> 32); }

    CFolderTexts();
    CFolderTexts(const CFolderTexts&) = delete;
    CFolderTexts& operator=(const CFolderTexts&) = delete;

    // What is remembered of a directory: its prefix, and that prefix's text when the
    // directory's children may take it (null when they are too deep for the table).
    struct Entry
    {
        uint32_t prefix;
        const char* text;
    };

    // What is remembered for the directory with this reference, or null.
    const Entry* Find(uint64_t reference) const;
    // Asks the processor to fetch the table's memory for this reference ahead of its Find: a
    // search looks up tens of thousands of folders in a table of megabytes, one cache miss
    // each, and independent lookups can then wait for memory together.
    void Prefetch(uint64_t reference) const { __builtin_prefetch(&m_slots[Hash(reference) & (m_slots.size() - 1)]); }
    // True when a text depends on the record with this reference: changing that record
    // calls for Clear.
    bool Knows(uint64_t reference) const { return m_used != 0 && Find(reference) != nullptr; }
    void Remember(uint64_t reference, uint32_t prefix, const char* textForChildren);
    // A new prefix: the text of `base`, the name and a backslash.
    uint32_t Add(uint32_t base, const char* name, size_t nameLength);
    Prefix& At(uint32_t prefix) { return m_prefixes[prefix]; }
    size_t PrefixCount() const { return m_prefixes.size(); }

    // Forgets every text; lists that share the old texts keep them.
    void Clear();
    // What a result list keeps to hold the texts it points into.
    std::shared_ptr<const void> SharedTexts() const { return m_store; }

    // Bytes the table and its texts hold.
    size_t MemoryBytes() const;

private:
    struct Slot
    {
        uint64_t reference;  // 0: empty (no directory has reference 0)
        Entry entry;
    };
    struct TextStore;

    std::shared_ptr<TextStore> m_store;
    std::vector<Prefix> m_prefixes;
    std::vector<Slot> m_slots;  // open addressing, a power of two in size
    size_t m_used = 0;
};
