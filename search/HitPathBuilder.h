// Full paths for the hits of one scan of a volume, the same text CVolume::BuildFullPath
// gives, but each directory is resolved once: hits cluster in few folders, so after the first
// hit in a folder a path costs one probe of a small table and two copies, instead of one
// binary search over all records per ancestor and a string of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SearchResult.h"
#include "Volume.h"

class CHitPathBuilder
{
public:
    // The volume's records must not change while the builder is in use (hold its lock).
    explicit CHitPathBuilder(const CVolume& volume);

    std::string FullPath(size_t recordIndex);

    // Appends a result for every hit (record indexes) whose path contains `folder` (any path
    // when it is empty), scored by name length minus `keywordLength`, in the order given.
    // The paths of one call go into one block of the list. The owner, when there is one, is
    // asked before every hit whether to stop; false when it said so.
    bool AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                       CVolume::CancelSearchDelegate* owner, SearchResultList* results);

private:
    // A resolved directory: its full path and a backslash, in m_prefixText.
    struct Prefix
    {
        uint32_t offset;
        uint32_t length;
        uint32_t depth;      // records that the text names
        int8_t holdsFolder;  // for the current folder text: -1 not yet known, 0 no, 1 yes
    };
    struct Slot
    {
        uint64_t reference;  // 0: empty (no directory has reference 0)
        uint32_t prefix;
    };
    // Where a hit's path comes from: a prefix, or a path BuildFullPath made on its own.
    struct HitSource
    {
        uint32_t prefix;      // kOwnPath for the latter
        uint32_t nameLength;  // for kOwnPath, the index in m_ownPaths
    };
    static constexpr uint32_t kOwnPath = 0xFFFFFFFF;
    static constexpr uint32_t kEmptyPrefix = 0;  // a record without parent, or whose parent is missing

    // The prefix for children of the directory with this reference; kOwnPath when the walk
    // met a loop or an unusually deep tree, which BuildFullPath then handles on its own terms.
    uint32_t PrefixOf(uint64_t directoryReference);
    uint32_t* FindSlot(uint64_t reference);
    void Remember(uint64_t reference, uint32_t prefix);
    uint32_t AddPrefix(uint32_t base, size_t recordIndex);
    HitSource SourceOf(size_t recordIndex);
    bool HoldsFolder(Prefix& prefix, const char* path, size_t length, const std::string& folder) const;

    const CVolume& m_volume;
    std::vector<Prefix> m_prefixes;
    std::vector<char> m_prefixText;
    std::vector<Slot> m_slots;  // open addressing, a power of two in size
    size_t m_used = 0;
    std::vector<std::string> m_ownPaths;
};
