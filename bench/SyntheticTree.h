// A made-up volume shaped like a Windows system volume, for the search benchmark: the usual
// top folders, a component store of long names, program and user trees of realistic depth, a
// mix of extensions and letter cases, and about one name in ten in Chinese.
#pragma once

#include <cstddef>
#include <cstdint>

class CEmulatedVolume;

struct SyntheticTreeFigures
{
    size_t entries = 0;
    size_t directories = 0;
    size_t cjkNames = 0;
    size_t depthSum = 0;  // over all entries, the root's children at depth 1
    size_t maxDepth = 0;
    size_t nameBytes = 0;  // UTF-8
};

// Adds `entryCount` entries below the root, before the volume's journal exists. The same
// seed gives the same tree.
SyntheticTreeFigures BuildSyntheticTree(CEmulatedVolume& volume, size_t entryCount, uint32_t seed);
