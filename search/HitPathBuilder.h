// Folders for the hits of one scan of a volume, giving the same full paths
// CVolume::BuildFullPath gives, but each directory is resolved once and its text stored once,
// in the volume's folder texts (CFolderTexts), which later searches reuse: hits cluster in few
// folders, so a hit costs one probe of a small table and a copy of its name, instead of one
// binary search over all records per ancestor and a whole path of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FolderTexts.h"
#include "SearchResult.h"
#include "Volume.h"

class CHitPathBuilder
{
public:
    // The volume's records must not change while the builder is in use (hold its lock).
    // The results of AppendResults go to `results`, which shares the folder texts they point
    // into; null for a builder that only gives FullPath.
    CHitPathBuilder(const CVolume& volume, SearchResultList* results);
    ~CHitPathBuilder();
    CHitPathBuilder(const CHitPathBuilder&) = delete;
    CHitPathBuilder& operator=(const CHitPathBuilder&) = delete;

    std::string FullPath(size_t recordIndex);

    // Appends a result for every hit (record indexes) whose path contains `folder` (any path
    // when it is empty), scored by name length minus `keywordLength`, in the order given;
    // without a folder the list is left sorted by score (SearchResultList::BeginPlacing).
    // The owner, when there is one, is asked before every hit whether to stop; false when it
    // said so.
    bool AppendResults(const std::vector<uint32_t>& hits, size_t keywordLength, const std::string& folder,
                       CVolume::CancelSearchDelegate* owner);

private:
    using Prefix = CFolderTexts::Prefix;
    struct Slot
    {
        uint64_t reference;  // 0: empty (no directory has reference 0)
        CFolderTexts::Entry entry;
    };
    // Whether a prefix's path holds the folder text.
    static constexpr int8_t kHolds = 1;
    static constexpr int8_t kNeverReaches = 0;
    static constexpr uint32_t kOwnPath = 0xFFFFFFFF;
    static constexpr uint32_t kEmptyPrefix = CFolderTexts::kEmptyPrefix;

    // The prefix for children of the directory with this reference; kOwnPath when the walk
    // met a loop, an unusually deep tree or a reference that two records share, which
    // BuildFullPath then handles on its own terms.
    uint32_t PrefixOf(uint64_t directoryReference);
    // CVolume::FindRecord's answer, found faster in a sorted index; -2 when two records share
    // the reference (which one counts may change with any record added).
    ptrdiff_t FindDirectory(uint64_t reference) const;
    // The prefix of a record's folder, or kOwnPath.
    uint32_t FolderOf(size_t recordIndex);
    // The same for a hit, through the folders met last; its text is null for kOwnPath.
    CFolderTexts::Entry FolderOfHit(size_t recordIndex);
    // Whether the path of a hit named `name` in the prefix's folder holds the folder text.
    bool HoldsFolder(uint32_t prefix, const char* name, size_t nameLength, const std::string& folder);
    // Answers the question for the prefix and those above it, keeping for each the last
    // bytes of its path that an occurrence ending below it may start in.
    void LearnFolderFilter(uint32_t prefix, const std::string& folder);

    const CVolume& m_volume;
    CFolderTexts& m_folders;
    SearchResultList* m_results;
    // The folders met last, by a few bits of their reference: hits of a volume come in index
    // order, in which a few hundred folders take turns, and this answers them from the
    // processor's near caches where the volume's table of megabytes would miss them (96 KiB:
    // with 512 folders a third of the hits of a half-hit keyword missed, with 4096 a fifth).
    static constexpr size_t kRecentFolders = 4096;
    Slot m_recent[kRecentFolders] = {};
    std::vector<std::pair<uint64_t, size_t>> m_walk;  // reused by PrefixOf: reference, record index
    std::string m_window;                             // reused by HoldsFolder
    std::vector<std::string> m_tails;                 // by prefix: the last bytes of its path
    std::vector<uint32_t> m_chain;                    // reused by LearnFolderFilter
};
