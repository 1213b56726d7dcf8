// Folders for the hits of one scan of a volume, giving the same full paths
// CVolume::BuildFullPath gives, but each directory is resolved once and its text stored once:
// hits cluster in few folders, so after the first hit in a folder a hit costs one probe of a
// small table and a copy of its name, instead of one binary search over all records per
// ancestor and a whole path of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SearchResult.h"
#include "Volume.h"

class CHitPathBuilder
{
public:
    // The volume's records must not change while the builder is in use (hold its lock).
    // Folder texts are stored in `texts`, which must outlive the builder's results; the results
    // of AppendResults must go to that same list.
    CHitPathBuilder(const CVolume& volume, SearchResultList* texts);

    std::string FullPath(size_t recordIndex);

    // Appends a result for every hit (record indexes) whose path contains `folder` (any path
    // when it is empty), scored by name length minus `keywordLength`, in the order given.
    // The owner, when there is one, is asked before every hit whether to stop; false when it
    // said so.
    bool AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                       CVolume::CancelSearchDelegate* owner);

private:
    // A resolved directory: its full path and a backslash, NUL-terminated, in the list's text.
    struct Prefix
    {
        const char* text;
        uint32_t length;
        uint32_t depth;      // records that the text names
        int8_t holdsFolder;  // for the current folder text: -1 not yet known, or one of the below
    };
    struct Slot
    {
        uint64_t reference;  // 0: empty (no directory has reference 0)
        uint32_t prefix;
    };
    // Whether a prefix's text holds the folder text, and if not, whether an occurrence may
    // begin in it and end in a name.
    static constexpr int8_t kHolds = 1;
    static constexpr int8_t kMayReach = 2;
    static constexpr int8_t kNeverReaches = 0;
    static constexpr uint32_t kOwnPath = 0xFFFFFFFF;
    static constexpr uint32_t kEmptyPrefix = 0;  // a record without parent, or whose parent is missing

    // The prefix for children of the directory with this reference; kOwnPath when the walk
    // met a loop or an unusually deep tree, which BuildFullPath then handles on its own terms.
    uint32_t PrefixOf(uint64_t directoryReference);
    uint32_t* FindSlot(uint64_t reference);
    // CVolume::FindRecord's answer, found faster in a sorted index.
    ptrdiff_t FindDirectory(uint64_t reference) const;
    void Remember(uint64_t reference, uint32_t prefix);
    uint32_t AddPrefix(uint32_t base, size_t recordIndex);
    // The prefix of a record's folder, or kOwnPath.
    uint32_t FolderOf(size_t recordIndex);
    bool HoldsFolder(Prefix& prefix, const char* name, size_t nameLength, const std::string& folder);

    const CVolume& m_volume;
    SearchResultList* m_texts;
    std::vector<Prefix> m_prefixes;
    std::vector<Slot> m_slots;  // open addressing, a power of two in size
    // The folders met last, by a few bits of their reference: hits of a volume come in index
    // order, in which a handful of folders take turns, and this answers them from the first
    // level cache where the table above would miss it.
    static constexpr size_t kRecentFolders = 512;
    Slot m_recent[kRecentFolders] = {};
    size_t m_used = 0;
    std::vector<std::pair<uint64_t, size_t>> m_walk;  // reused by PrefixOf: reference, record index
    std::string m_window;                             // reused by HoldsFolder
};
