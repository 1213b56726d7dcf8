// Which record owns a name of the name buffer: a keyword that the pass over the names finds
// in a handful of names then costs that pass and its hits, not a second pass over every
// record to ask each one whether its name was among them.
//
// The records' indexes are kept in the order of their names' offsets, 4 bytes a record, and
// a name's owners are found by a binary search. Names are only ever appended, so a record
// added or renamed by the journal goes at the end of that order; the slot a renamed record
// leaves keeps its old offset as a placeholder (the high bit set), so the order holds without
// moving the slots behind it. The indexes change only when a sort merges new records in, and
// the sort hands over where each record went. Anything else that replaces the records (a
// cache load, a fresh enumeration, a full sort) makes the order again, on the indexing thread:
// a search only ever uses it. Making it takes about 20 bytes a record for a moment; when that
// memory cannot be had, or a change cannot grow the order, there is none until the records
// are next replaced, and searches ask every record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct IndexRecord;

class CNameOwners
{
public:
    bool IsBuilt() const { return m_built; }
    // From the records as they are now. False, with nothing kept, when offsets or indexes do
    // not fit in 31 bits (a name buffer of 2 GB) or the memory for it cannot be had: searches
    // then ask every record.
    bool Build(const std::vector<IndexRecord>& records, size_t nameBufferSize);
    void Forget();

    // The calls below keep a built order exact and do nothing otherwise; one that cannot get
    // the memory it needs drops the order.
    // A record pushed at the end of the records, whose name was the last one appended.
    void Added(size_t recordIndex);
    // Before the record's name offset changes to that of a name appended after every other.
    void Renaming(const std::vector<IndexRecord>& records, size_t recordIndex);
    // After a sort that merged the records from `mergedFrom` on into [0, mergedFrom):
    // finalPositions[k] is where the record that was at mergedFrom + k went.
    void Reindex(size_t mergedFrom, const std::vector<uint32_t>& finalPositions);

    // Appends the indexes of the records whose name starts at `nameOffset` (deleted ones too:
    // the caller decides), in no particular order. Only on a built order. Names looked up in
    // ascending order pass the returned place as `from` to the next lookup, which then starts
    // there.
    size_t FindOwners(const std::vector<IndexRecord>& records, uint32_t nameOffset, std::vector<uint32_t>* owners,
                      size_t from = 0) const;

    // True when the order holds exactly the records' indexes, sorted by name offset; for tests.
    bool IsExactFor(const std::vector<IndexRecord>& records) const;
    size_t Bytes() const { return m_slots.capacity() * sizeof(uint32_t); }

private:
    static constexpr uint32_t kPlaceholder = 0x80000000u;
    size_t FirstSlotNotBelow(const std::vector<IndexRecord>& records, uint32_t nameOffset, size_t from) const;
    bool BuildSorted(const std::vector<IndexRecord>& records);
    // False, with the order dropped, when the slots cannot grow.
    bool Push(uint32_t slot);
    void DropPlaceholders();

    std::vector<uint32_t> m_slots;  // record indexes, or placeholders of names renamed away
    size_t m_placeholders = 0;
    bool m_built = false;
};
