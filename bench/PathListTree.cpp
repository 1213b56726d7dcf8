#include "PathListTree.h"

#include <cstdio>
#include <string>
#include <unordered_map>

#include "EmulatedVolume.h"
#include "TextUtil.h"

bool BuildTreeFromPathList(CEmulatedVolume& volume, const std::wstring& listFile, size_t* entries)
{
    FILE* file = _wfopen(listFile.c_str(), L"rb");
    if (!file) {
        return false;
    }
    // Folder path (as listed, without the drive) to its reference.
    std::unordered_map<std::wstring, uint64_t> folders{{L"", CEmulatedVolume::kRootReference}};
    *entries = 0;
    char line[8192];
    while (std::fgets(line, sizeof(line), file)) {
        std::string utf8 = line;
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) {
            utf8.pop_back();
        }
        std::wstring path = Utf8ToWide(utf8);
        if (path.size() >= 2 && path[1] == L':') {
            path.erase(0, 2);
        }
        for (wchar_t& unit : path) {
            if (unit == L'/') {
                unit = L'\\';
            }
        }
        while (!path.empty() && path.back() == L'\\') {
            path.pop_back();
        }
        // Each component not known yet becomes an entry. A listing names a folder before
        // what it holds without saying it is one, so every entry may hold others (the index
        // does not look at the directory bit).
        size_t start = 0;
        uint64_t parent = CEmulatedVolume::kRootReference;
        while (start < path.size()) {
            if (path[start] == L'\\') {
                ++start;
                continue;
            }
            size_t end = path.find(L'\\', start);
            end = end == std::wstring::npos ? path.size() : end;
            const std::wstring prefix = path.substr(0, end);
            const auto known = folders.find(prefix);
            if (known != folders.end()) {
                parent = known->second;
            } else {
                const uint64_t reference = volume.AddEntryBeforeJournal(parent, path.substr(start, end - start), true);
                if (reference == 0) {
                    break;
                }
                ++*entries;
                folders.emplace(prefix, reference);
                parent = reference;
            }
            start = end + 1;
        }
    }
    std::fclose(file);
    return true;
}
