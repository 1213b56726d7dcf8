// Full paths for the hits of one scan of a volume, the same text CVolume::BuildFullPath
// gives, but each directory is resolved once: hits cluster in few folders, so after the first
// hit in a folder a path costs one lookup in a small table and one concatenation, instead of
// one binary search over all records per ancestor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

class CVolume;

class CHitPathBuilder {
public:
    // The volume's records must not change while the builder is in use (hold its lock).
    explicit CHitPathBuilder(const CVolume& volume);

    std::string FullPath(size_t recordIndex);

private:
    struct DirectoryPrefix {
        std::string text;  // the directory's full path and a backslash; empty when not found
        size_t depth;      // records that the text names
    };

    // The prefix for children of the directory with this reference; null when the walk met a
    // loop or an unusually deep tree, which BuildFullPath then handles on its own terms.
    const DirectoryPrefix* PrefixOf(uint64_t directoryReference);

    const CVolume& m_volume;
    std::unordered_map<uint64_t, DirectoryPrefix> m_prefixes;
};
