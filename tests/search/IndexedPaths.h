// Small volumes for engine tests, described by their full paths: every folder on the way is
// implied, and file references are handed out in the order the paths name things.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Volume.h"

inline CVolume* NewVolumeOfPaths(char letter, const std::vector<std::string>& paths)
{
    CVolume* volume = new CVolume(letter);
    const std::string root = std::string(1, letter) + ":";
    volume->AddRecord(kRootFileReference, 0, root);
    std::map<std::string, uint64_t> references{{root, kRootFileReference}};
    uint64_t nextReference = 0x1000;
    for (const std::string& path : paths) {
        size_t separator = path.find('\\');
        while (separator != std::string::npos) {
            const size_t next = path.find('\\', separator + 1);
            const std::string prefix = path.substr(0, next);
            if (!references.count(prefix)) {
                const uint64_t parent = references[path.substr(0, separator)];
                references[prefix] = nextReference;
                volume->AddRecord(nextReference++, parent, path.substr(separator + 1, next - separator - 1));
            }
            separator = next;
        }
    }
    volume->SortRecords();
    return volume;
}
